/*
 * Keeps the process-wide settings in one object behind static functions, and adds two text helpers
 * that use no stored state. The object is created at first use and never deleted. Its strings have
 * no lock, so set them before other threads read them.
 */
#include "JovCom.h"

#include "JovDefs.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Pyra {

JovCom::JovCom(QObject *parent) : QObject(parent) { }

JovCom *JovCom::instance()
{
    static JovCom *const singleton = new JovCom;
    return singleton;
}

QString JovCom::configDirectoryPath()
{
    const QString path = instance()->m_configDirectoryPath;
    if (!path.isEmpty())
        return path;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + JovDefs::ApplicationId;
}

void JovCom::setConfigDirectoryPath(const QString &path)
{
    instance()->m_configDirectoryPath = path;
}

QString JovCom::wid()
{
    return instance()->m_wid;
}

void JovCom::setWid(const QString &wid)
{
    instance()->m_wid = wid;
}

// Compares text only, with regard to case: "a/../b" and "b" do not match.
bool JovCom::isMatchPath(const QString &a, const QString &b)
{
    return QDir::fromNativeSeparators(a) == QDir::fromNativeSeparators(b);
}

QString JovCom::expandEnvironmentVariables(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((%([^%]+)%|\$([A-Za-z_][A-Za-z0-9_]*)|\$\{([^}]+)\}))"));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(result, from);
        if (!match.hasMatch())
            return result;
        // Group 2 holds the name from %NAME%, group 3 from $NAME, group 4 from ${NAME}.
        QString name = match.captured(2);
        if (name.isEmpty())
            name = match.captured(3);
        if (name.isEmpty())
            name = match.captured(4);
        const QString value = environment.value(name);
        result.replace(match.capturedStart(), match.capturedLength(), value);
        // Continues after the inserted value, so variables inside it are not expanded and the loop
        // ends. An unset variable is replaced by nothing.
        from = match.capturedStart() + value.size();
    }
}

} // namespace Pyra
