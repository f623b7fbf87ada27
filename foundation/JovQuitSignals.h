#pragma once

#include <QObject>

class QSocketNotifier;

namespace Pyra {

// The signals that ask a process to end (SIGTERM, SIGINT and SIGHUP: kill, Ctrl+C, the end of the
// session or its terminal) turned into quitRequested on the thread that made the object, so that the
// program takes the way out of its own Quit and stores what it must. One per process; the signals
// get their default actions back when it goes.
class JovQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit JovQuitSignals(QObject *parent = nullptr);
    ~JovQuitSignals() override;

    // Whether the signals reach quitRequested (false when their pipe could not be made).
    [[nodiscard]] bool watching() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signal);

private:
    void onSignalled();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Pyra
