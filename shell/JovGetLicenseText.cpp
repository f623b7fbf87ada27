/*
 * Reads a fixed list of notice files and hands their text out by signal. start does the whole run
 * in one call: it finds the folder, picks a language variant for each name, sends the first notice
 * alone, sleeps, then gathers the rest in m_text and sends that. Each way out of start emits
 * licenseTextGotten and then finished. The sleep blocks the calling thread, so start must not run
 * on the GUI thread.
 */
#include "JovGetLicenseText.h"

#include "JovTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcLicense, "vistrela.shell.license")

namespace Pyra {

JovGetLicenseText::JovGetLicenseText(QObject *parent) : QObject(parent) {}

QStringList JovGetLicenseText::baseNames()
{
    return { QStringLiteral("License.txt"),     QStringLiteral("License_Coverage.txt"),
             QStringLiteral("LICENSE-LGPL-3"),  QStringLiteral("LICENSE_BOTAN"),
             QStringLiteral("LICENSE_ICU"),     QStringLiteral("LICENSE_MEDIAINFO"),
             QStringLiteral("LICENSE_ZLIB"),    QStringLiteral("LICENSE_Qt"),
             QStringLiteral("LICENSE.Chromium"), QStringLiteral("LICENSE_PDFium"),
             QStringLiteral("LICENSE_TinyEXIF"), QStringLiteral("LICENSE_FFmpeg") };
}

QString JovGetLicenseText::getFileNameByLocale(const QString &fileName, const QString &locale) const
{
    // The locale goes in before the first dot: "LICENSE.Chromium" with "ja" gives
    // "LICENSE_ja.Chromium".
    const int dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName;
    return QStringLiteral("%1_%2%3").arg(fileName.left(dot), locale, fileName.mid(dot));
}

QString JovGetLicenseText::folderPath() const
{
    if (!m_folderPath.isEmpty())
        return m_folderPath;
    QDir dir(QCoreApplication::applicationDirPath());
    // cd fails on a missing folder, so an incomplete bundle gives an empty path, which start
    // treats as nothing to read.
    if (!dir.cdUp() || !dir.cd(QStringLiteral("Resources")) || !dir.cd(QStringLiteral("LICENSE")))
        return QString();
    return dir.absolutePath();
}

void JovGetLicenseText::start()
{
    m_text.clear();
    const QString folder = folderPath();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        qCDebug(lcLicense) << "no licence folder";
        emit licenseTextGotten(m_text);
        emit finished();
        return;
    }
    const QDir dir(folder);
    const QString language = JovTranslator::currentLocale();
    const QStringList names = baseNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        QString path = dir.filePath(getFileNameByLocale(name, language));
        // Current language first, then English, then the bare name. For a name without a dot all
        // three are the same path.
        if (!QFile::exists(path))
            path = dir.filePath(getFileNameByLocale(name, QStringLiteral("en")));
        if (!QFile::exists(path))
            path = dir.filePath(name);
        if (!QFile::exists(path))
            continue;
        QFile file(path);
        // A missing file is only skipped, but one that exists and cannot be opened ends the run
        // with the text gathered so far.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCDebug(lcLicense) << "cannot read" << path << file.errorString();
            emit licenseTextGotten(m_text);
            emit finished();
            return;
        }
        const QString content = QString::fromUtf8(file.readAll());
        file.close();
        if (content.isEmpty())
            continue;
        // The first text of a batch gets no heading, since m_text is empty then, as it is again
        // once the first notice was sent.
        if (!m_text.isEmpty())
            m_text += QStringLiteral("\n\n\n===== %1 %2\n").arg(name, QString(80, QLatin1Char('=')));
        m_text += content;
        // Reached with i at 0 only when the first file exists and has text; otherwise there is no
        // early signal and no pause.
        if (i == 0) {
            emit licenseTextGotten(m_text);
            m_text.clear();
            QThread::msleep(m_pauseMs);
        }
    }
    emit licenseTextGotten(m_text);
    emit finished();
}

} // namespace Pyra
