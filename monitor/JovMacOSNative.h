#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The monitor's platform services, as static functions: Dock icon, activation policy,
// display-sleep assertion, launch-at-login agent and the power-off notification.
// The Dock, activation policy and notification calls have nothing to act on here; they are
// recorded so that callers can be checked.
class JovMacOSNative
{
public:
    static void toggleDockIcon(bool show);
    static void setActivationPolicyRegular();
    static void setActivationPolicyAccessory();
    static void setActivationPolicyProhibited();
    static void setDockIcon(const QString &path);

    // Takes the display-sleep assertion unless one is held already.
    static void preventMonitorPowerOff();
    // Releases the held assertion, if any.
    static void resetPreventMonitorPowerOff();

    // Writes or removes the monitor's agent in ~/Library/LaunchAgents; switching on also
    // removes the player's own agent. The folder is never created.
    static void setStartingAtLogin(bool on);
    [[nodiscard]] static bool isStartingAtLogin();

    static void registerLogoutNotification();

    // "<identifier>.Sentrel", its agent file name and the player's agent file name.
    [[nodiscard]] static QString agentLabel();
    [[nodiscard]] static QString agentFileName();
    [[nodiscard]] static QString playerAgentFileName();
    [[nodiscard]] static QString launchAgentsFolderPath();
    // The agent text for the given executable path, or empty when the template is missing.
    [[nodiscard]] static QString agentText(const QString &programPath);

    [[nodiscard]] static QList<uint> heldAssertionIds() { return pmAssertionIds; }
    // Calls of the recorded no-op services, e.g. "toggleDockIcon(false)", oldest first.
    [[nodiscard]] static QStringList recordedCalls() { return s_recordedCalls; }
    static void clearRecordedCalls() { s_recordedCalls.clear(); }

private:
    JovMacOSNative() = delete;

    static void record(const QString &call);

    inline static QList<uint> pmAssertionIds;
    inline static uint s_nextAssertionId = 1;
    inline static QStringList s_recordedCalls;
};
