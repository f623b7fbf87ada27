#pragma once

#include <QDateTime>
#include <QObject>
#include <QRecursiveMutex>
#include <QSize>
#include <QStringList>
#include <QTimer>

namespace Lumo {

// Keeps the content cache within limits: every interval it drops contents whose files changed or
// went and evicts least-recently-used images down to the maximum count; when the byte total
// reaches the budget it evicts down below it, keeping at least the minimum count.
class TeskContentCacheCorrector : public QObject
{
    Q_OBJECT
public:
    explicit TeskContentCacheCorrector(QObject *parent = nullptr);
    ~TeskContentCacheCorrector() override;

    [[nodiscard]] bool enabled() const;
    [[nodiscard]] int interval() const;
    // May be called from any thread; the timer takes the value on its own thread.
    void setInterval(int milliseconds);
    [[nodiscard]] quint64 maximumCacheSize() const;
    void setMaximumCacheSize(quint64 bytes);
    [[nodiscard]] int maximumImageCount() const;
    void setMaximumImageCount(int count);
    [[nodiscard]] int minimumImageCount() const;
    // Values below 1 are ignored.
    void setMinimumImageCount(int count);

    void correctByHash();
    void correctByCount();
    void correctByBytes();
    void removeOldestImage();
    void sleepWithEvent(int milliseconds);

signals:
    void s_getImageCount(int *count);
    void s_getTotalBytes(qulonglong *bytes);
    void s_getOldestTime(
        QDateTime *usedTime, QString *uri, int *pageIndex, QSize *requestedSize, bool *valid);
    void s_removeImage(QString uri, int pageIndex, QSize requestSize);
    void s_clearAll();
    void s_getUriList(QStringList *list);
    void s_removeUriIfNotMatchHash(QString uri, QString hash);

public slots:
    // start() and stop() may be called from any thread.
    void start();
    void correct();
    void stop();
    void setEnabled(bool enabled);
    void onCacheTotalBytesChanged(qulonglong bytes);

private:
    void trimBytes();

    bool m_correctingBytes = false; // used on the corrector's thread only
    mutable QRecursiveMutex m_lock; // enabled flag and limits
    bool m_enabled = false;
    QAtomicInt m_interval { 10000 };
    int m_maximumImageCount = 20;
    int m_minimumImageCount = 1;
    quint64 m_maximumCacheSize = 104857600;
    QTimer m_timer { this };
};

} // namespace Lumo
