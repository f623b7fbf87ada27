#pragma once

#include "ZibExecutableInfo.h"

#include <QList>
#include <QObject>

namespace Nerot {

class ZibScheduler;

// Starts the programs of one due trigger detached, with checks and up to three retries, on its own thread.
class ZibExecuter : public QObject
{
    Q_OBJECT
public:
    ZibExecuter(const QList<ZibExecutableInfo> &actions, ZibScheduler *scheduler);
    ~ZibExecuter() override;

    // A program named without a folder is looked up on PATH, as a shell would; empty when not found there.
    [[nodiscard]] static QString resolveProgram(const QString &program);
    // The argument list the action's program is started with.
    [[nodiscard]] static QStringList programArguments(const ZibExecutableInfo &action);

public slots:
    void start();

signals:
    void finished();

private slots:
    void work();

private:
    QList<ZibExecutableInfo> m_pending;
    ZibScheduler *m_scheduler = nullptr;
    int m_attemptCount = 0;
};

} // namespace Nerot
