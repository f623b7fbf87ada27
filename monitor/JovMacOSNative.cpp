/*
 * Keeps the launch-at-login switch as a property list file in the user's agents folder, so the
 * file's presence is the whole setting and nothing is cached. Switching on fills the built-in
 * template with the running executable's path and writes it; switching off deletes the file. The
 * display-sleep assertion is an id in a static list, and the remaining services append their call
 * text to another. These lists have no lock.
 */
#include "JovMacOSNative.h"

#include "JovDefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSentrelNative, "sentrel.native", QtInfoMsg)

namespace {

const QString ProgramPlaceholder = QStringLiteral("$SENTREL_PATH$");

} // namespace

void JovMacOSNative::record(const QString &call)
{
    s_recordedCalls.append(call);
    qCDebug(lcSentrelNative) << call;
}

void JovMacOSNative::toggleDockIcon(bool show)
{
    record(QStringLiteral("toggleDockIcon(%1)").arg(show ? QStringLiteral("true") : QStringLiteral("false")));
}

void JovMacOSNative::setActivationPolicyRegular()
{
    record(QStringLiteral("setActivationPolicyRegular()"));
}

void JovMacOSNative::setActivationPolicyAccessory()
{
    record(QStringLiteral("setActivationPolicyAccessory()"));
}

void JovMacOSNative::setActivationPolicyProhibited()
{
    record(QStringLiteral("setActivationPolicyProhibited()"));
}

void JovMacOSNative::setDockIcon(const QString &path)
{
    record(QStringLiteral("setDockIcon(%1)").arg(path));
}

void JovMacOSNative::registerLogoutNotification()
{
    record(QStringLiteral("registerLogoutNotification()"));
}

void JovMacOSNative::preventMonitorPowerOff()
{
    // Keeps the list at one id or none: a second call while 1 is held changes nothing, and after a
    // release the next call takes 2.
    if (!pmAssertionIds.isEmpty())
        return;
    pmAssertionIds.append(s_nextAssertionId++);
}

void JovMacOSNative::resetPreventMonitorPowerOff()
{
    if (pmAssertionIds.isEmpty())
        return;
    pmAssertionIds.removeLast();
}

QString JovMacOSNative::agentLabel()
{
    return Pyra::JovDefs::ApplicationId + QStringLiteral(".Sentrel");
}

QString JovMacOSNative::agentFileName()
{
    return agentLabel() + QStringLiteral(".plist");
}

QString JovMacOSNative::playerAgentFileName()
{
    return Pyra::JovDefs::ApplicationId + QStringLiteral(".plist");
}

QString JovMacOSNative::launchAgentsFolderPath()
{
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents");
}

QString JovMacOSNative::agentText(const QString &programPath)
{
    // The template in the Qt resources bears the installed file's name, so a change of the label
    // needs the resource renamed too.
    QFile templateFile(QStringLiteral(":/plist/%1").arg(agentFileName()));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        qCWarning(lcSentrelNative) << "launch agent template missing:" << templateFile.fileName();
        return {};
    }
    QString text = QString::fromUtf8(templateFile.readAll());
    // escaped, or a path holding "&" or "<" would break the property list
    text.replace(ProgramPlaceholder, programPath.toHtmlEscaped(), Qt::CaseSensitive);
    return text;
}

void JovMacOSNative::setStartingAtLogin(bool on)
{
    const QDir folder(launchAgentsFolderPath());
    if (!folder.exists()) {
        qCDebug(lcSentrelNative) << "no launch agents folder" << folder.path();
        return;
    }
    const QString agentPath = folder.filePath(agentFileName());

    if (!on) {
        if (QFile::exists(agentPath) && !QFile::remove(agentPath))
            qCWarning(lcSentrelNative) << "cannot delete" << agentPath;
        return;
    }

    // Comes before the check for an existing agent, so the player's agent is removed even when the
    // monitor's own is already in place.
    const QString playerAgentPath = folder.filePath(playerAgentFileName());
    if (QFile::exists(playerAgentPath) && !QFile::remove(playerAgentPath))
        qCWarning(lcSentrelNative) << "cannot delete" << playerAgentPath;
    // An existing agent is left untouched; the path in it changes after switching off and on
    // again.
    if (QFile::exists(agentPath))
        return;

    const QString text
        = agentText(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    // Opening the file first would leave an empty one behind, and isStartingAtLogin() would report
    // that as switched on.
    if (text.isEmpty())
        return;
    QFile agent(agentPath);
    if (!agent.open(QIODevice::ReadWrite)) {
        qCWarning(lcSentrelNative) << "cannot write" << agentPath << agent.errorString();
        return;
    }
    agent.write(text.toUtf8());
    agent.flush();
    agent.close();
}

bool JovMacOSNative::isStartingAtLogin()
{
    return QFile::exists(QDir(launchAgentsFolderPath()).filePath(agentFileName()));
}
