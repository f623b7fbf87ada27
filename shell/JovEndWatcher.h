#pragma once

#include <QObject>
#include <QString>

namespace Pyra {

class JovQuitSignals;
class JovSharedBlock;

// Ends of a window process that come from outside. SIGTERM, SIGINT and SIGHUP ask for the quit
// chain (quitRequested, on the GUI thread), so that the settings are stored and the process-id block
// and the local socket are released as on QUIT. A lost display cannot wait for the chain: the
// process releases the block and the socket file and ends at once with code 1, before the
// libraries' exit handlers could pull things from under threads that still draw.
// One per process, made after the process-id block is held; it forgets the block when it goes.
class JovEndWatcher : public QObject
{
    Q_OBJECT
public:
    JovEndWatcher(JovSharedBlock *processIdBlock, const QString &socketPath, QObject *parent = nullptr);
    ~JovEndWatcher() override;

    // Whether the signals reach quitRequested (false when their pipe could not be made).
    [[nodiscard]] bool watchingSignals() const;

    // Ends the process at once when the display connection is broken; cheap, any thread. The message
    // handler calls it, since the platform plugin reports a broken connection just before it exits.
    static void checkDisplay();

signals:
    void quitRequested(int signal);

private:
    void onSignalled(int signal);

    JovQuitSignals *m_signals = nullptr;
};

} // namespace Pyra
