#pragma once

#include <QMutex>
#include <QObject>
#include <QSharedPointer>

namespace Pyra {

class JovMediaInfo;
class JovAbstractMediaItem;

// Swaps a waiting live-update file ("<file>._qxu") in place of the media file it names, on a
// thread of its own, after the items on screen have let go of the file. The front object, the
// worker and the thread delete themselves after one run.
class JovLiveUpdater : public QObject
{
    Q_OBJECT
public:
    JovLiveUpdater(const QSharedPointer<JovMediaInfo> &mediaInfo, QSharedPointer<JovAbstractMediaItem> &currentItem,
                   QSharedPointer<JovAbstractMediaItem> &previousItem, QObject *parent = nullptr);
    ~JovLiveUpdater() override;

    // Renames to -> to._qxutmp, from -> to, then removes the temporary file. The old content is
    // put back when the second rename fails, so no attempt loses it.
    static bool moveFile(const QString &from, const QString &to);

    // Longest wait for a playing video on screen to stop before the swap is tried anyway.
    static constexpr int MaxVideoWaitMs = 5000;
    static constexpr int MaxRetryMs = 3000;

signals:
    void finished(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool noSignal = false, bool skipCheckUpdate = false);
    void exited();
    void requestAbort();
    void requestReleaseResources();

public slots:
    void start();
    void startAsync();
    void onFinished(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void abort();

private:
    [[nodiscard]] bool isAbortRequested();
    void replaceFile();

    QSharedPointer<JovMediaInfo> m_node;
    QSharedPointer<JovAbstractMediaItem> m_current;
    QSharedPointer<JovAbstractMediaItem> m_previous;
    JovLiveUpdater *m_worker = nullptr;
    QMutex m_abortLock;
    bool m_abort = false;
};

} // namespace Pyra
