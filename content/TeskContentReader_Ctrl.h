/*
 * Declares the link between the reader and one worker: two request signals point inward to the
 * worker, the others repeat its reports outward. Callers send requests through read() and abort()
 * and listen to the outward signals.
 */
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>

#include <functional>

namespace Lumo {

class TeskContentCache;
class TeskContentReader_Thr;

// The reader of one content: owns the worker thread and relays the worker's reports.
class TeskContentReader_Ctrl : public QObject
{
    Q_OBJECT
public:
    explicit TeskContentReader_Ctrl(const QString &uri, QObject *parent = nullptr);
    ~TeskContentReader_Ctrl() override;

    void read(int pageIndex, const QSize &size);
    void abort();

    [[nodiscard]] QString uri() const { return m_uri; }
    static TeskContentCache *globalContentCache();

signals:
    void s_read(int pageIndex = 0, const QSize &size = QSize());
    void s_abort();
    void readyContent(const QString &uri, int pageIndex, const QSize &requestedSize = QSize());
    void failedToRead(
        const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize = QSize());
    void aborted(const QString &uri, int pageIndex, const QSize &requestedSize = QSize());
    // Follows each readyContent, failedToRead or aborted report for the same request.
    void finished(const QString &uri, int pageIndex, const QSize &requestedSize = QSize());
    // Comes when the worker finds its queue empty after a read; it may come more than once for a
    // burst of requests.
    void allFinished(const QString &uri);
    void gotContentPageCount(const QString &uri, int pageCount);

private slots:
    void on_readyContent(const QString &uri, int pageIndex, const QSize &requestedSize);
    void on_failedToRead(
        const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize);
    void on_aborted(const QString &uri, int pageIndex, const QSize &requestedSize);
    void on_finished(const QString &uri, int pageIndex, const QSize &requestedSize);
    void on_allFinished();
    void on_gotContentPageCount(const QString &uri, int pageCount);

private:
    void setReader();
    // Hands a request to the worker once its thread runs, retrying every millisecond until then.
    void whenRunning(const std::function<void()> &request);

    const QString m_uri;
    // Joined in the destructor before this member is destroyed.
    QThread m_thread;
    bool m_destroying = false;
    // Deleted by way of its thread's finished() signal, so the destructor does not delete it.
    TeskContentReader_Thr *m_worker = nullptr;
};

} // namespace Lumo
