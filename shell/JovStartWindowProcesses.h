#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Pyra {

class JovConfig;

// Starts, once and on a thread of its own, every enabled auto-start sub window whose process does
// not answer on its local server; then emits finished.
class JovStartWindowProcesses : public QObject
{
    Q_OBJECT
public:
    explicit JovStartWindowProcesses(JovConfig *config, QObject *parent = nullptr);

    // The program started for a sub window; the player's own executable unless set.
    [[nodiscard]] QString program() const;
    void setProgram(const QString &program);

    // Starts `program --id wid` detached, without a shell; false (logged) when it cannot start.
    static bool launchWindowProcess(const QString &program, const QString &wid);

signals:
    void finished();

public slots:
    void start();

private slots:
    void startProcess(QString wid);

private:
    void done(const QString &wid);

    JovConfig *m_config = nullptr;
    QStringList m_wids;
    QString m_program;
};

} // namespace Pyra
