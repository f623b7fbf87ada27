/*
 * Gathers the folders that may hold translations once, in the constructor, then searches them by
 * language and installs what loads. Installed translators are owned through m_translators until
 * unload() withdraws and deletes them, which the destructor also does. A second load() adds to the
 * first, so the old language stays installed until unload() is called.
 */
#include "JovTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcJovTranslator, "vistrela.shell.translator")

namespace Pyra {

JovTranslator::JovTranslator(QCoreApplication *application, QObject *parent)
    : QObject(parent)
    , m_application(application)
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    m_folders << QFileInfo(appDir.filePath(QStringLiteral("translations"))).absoluteFilePath();

    // inside the bundle: Contents/MacOS/../Resources/translations
    QDir bundleDir(appDir);
    // QDir::cd() fails on a folder that does not exist, so this entry is added only when present;
    // the other two are listed unchecked and simply yield no files.
    if (bundleDir.cdUp() && bundleDir.cd(QStringLiteral("Resources"))
        && bundleDir.cd(QStringLiteral("translations")))
        m_folders << bundleDir.absolutePath();

    m_folders << QStringLiteral(":/translations");
}

JovTranslator::~JovTranslator()
{
    unload();
}

bool JovTranslator::loadByCurrentLocale()
{
    return load(currentLocale());
}

bool JovTranslator::load(const QString &language)
{
    if (!m_application)
        return false;
    // For "ja" this matches names such as "app_ja.qm".
    const QStringList filter { QStringLiteral("*_%1.qm").arg(language) };
    bool installed = false;
    for (const QString &folder : qAsConst(m_folders)) {
        const QFileInfoList files
            = QDir(folder).entryInfoList(filter, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo &file : files) {
            auto *translator = new QTranslator;
            if (!translator->load(file.absoluteFilePath())) {
                qCDebug(lcJovTranslator) << "not a translation file:" << file.absoluteFilePath();
                delete translator;
                continue;
            }
            // Qt asks the newest translator first, so for a text found twice a later folder wins
            // over an earlier one, and the resources win over both.
            m_application->installTranslator(translator);
            m_translators.append(translator);
            installed = true;
            qCDebug(lcJovTranslator) << "installed" << file.absoluteFilePath();
        }
    }
    return installed;
}

void JovTranslator::unload()
{
    for (QTranslator *translator : qAsConst(m_translators)) {
        if (m_application)
            m_application->removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
}

QString JovTranslator::currentLocale()
{
    const QString name = QLocale().name();
    // "zh_CN" has its last underscore at 2 and gives "zh"; the "C" locale has none.
    const int last = name.lastIndexOf(QLatin1Char('_'));
    return last < 0 ? QString() : name.left(last);
}

} // namespace Pyra
