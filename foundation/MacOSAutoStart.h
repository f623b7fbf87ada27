#pragma once

#include "JovDefs.h"

#include <QString>
#include <QStringList>

// One per-user launch agent: a property list in ~/Library/LaunchAgents named after its label.
class MacOSAutoStart
{
public:
    // Label of the player's own agent.
    inline static const QString DefaultLabel = Pyra::JovDefs::ApplicationId;

    explicit MacOSAutoStart(const QString &label);

    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    [[nodiscard]] QString programPath() const { return m_programPath; }
    void setProgramPath(const QString &path) { m_programPath = path; }
    [[nodiscard]] QStringList arguments() const { return m_arguments; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    [[nodiscard]] bool autoStrart() const { return m_autoStart; }
    void setAutoStrart(bool enabled) { m_autoStart = enabled; }

    // <home>/Library/LaunchAgents/<label>.plist; empty when the label is empty.
    [[nodiscard]] QString getPListPath() const;
    // Writes the whole file or nothing; the folder is never created.
    bool save();
    bool read();
    bool remove();

private:
    QString m_label;
    QString m_programPath;
    QStringList m_arguments;
    bool m_autoStart = false;
};
