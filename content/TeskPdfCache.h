#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>

namespace Lumo {

// Process-wide owner of what is known of PDF files: each page count is kept with the stamp of the
// file it was counted from (size, times, inode), and every reader asks here, so no copy goes stale.
// A count holds while the file's stamp stays the same; a file whose stamp changed is counted again
// once it has kept still for SettleMs (by its modification time, or by two looks of this process),
// and at the latest RecountMs after its last count while it keeps changing, so a file being copied
// in costs about one read. pageCountChanged is emitted with the cache's mutex held: a slot that
// runs directly must not call back into the cache.
class TeskPdfCache : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 SettleMs = 1000;
    static constexpr qint64 RecountMs = 30000;
    // the engine finds the header within this many bytes of the start (a byte-order mark, CR LF)
    static constexpr int HeaderWindow = 1024;

    // What a file looks like; any change counts.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 statusChanged = 0;
        quint64 inode = 0;
        quint64 device = 0;

        [[nodiscard]] bool exists() const { return size >= 0; }
        bool operator==(const Stamp &other) const
        {
            return size == other.size && modified == other.modified && statusChanged == other.statusChanged
                && inode == other.inode && device == other.device;
        }
        bool operator!=(const Stamp &other) const { return !(*this == other); }
    };

    struct Info
    {
        unsigned int count = 0;
        qint64 size = 0;
        QDateTime modified;
        // the file the count was taken from; a record without one proves nothing about a file
        Stamp stamp;

        [[nodiscard]] bool isNull() const { return count == 0 || size == 0; }
        [[nodiscard]] bool isMatch(const Info &other) const
        {
            return count == other.count && size == other.size && modified == other.modified;
        }
        [[nodiscard]] bool isMatch(qint64 otherSize, const QDateTime &otherModified) const
        {
            return size == otherSize && modified == otherModified;
        }
    };

    explicit TeskPdfCache(QObject *parent = nullptr);
    ~TeskPdfCache() override;

    static TeskPdfCache *instance();

    [[nodiscard]] static Info getInfo(const QString &key);
    static void insertInfo(const QString &key, const Info &info);
    static void removeInfo(const QString &key);
    [[nodiscard]] static QString getKeyFromUrl(const QUrl &url);

    [[nodiscard]] static Stamp stampOf(const QString &path);
    // The page count of the local file at path as it is now (0 when it has none or is gone).
    [[nodiscard]] static int pageCount(const QString &path);
    // The count known for the file as it is now, or -1.
    [[nodiscard]] static int knownCount(const QString &path);
    // Records a count read from the file while it had the stamp before; a file changed during the
    // read is not recorded.
    static void noteCount(const QString &path, const Stamp &before, int count);
    // Offset of "%PDF-" within the header window of bytes, or -1.
    [[nodiscard]] static qsizetype headerOffset(const QByteArray &head);

signals:
    void pageCountChanged(const QString &key, unsigned int count);

private:
    struct Entry
    {
        Info info;
        Stamp seen; // the stamp of the last look
        qint64 seenSince = 0; // when the last look first saw it, on the monotonic clock
        qint64 countedAt = -1; // monotonic; -1 never counted
    };
    [[nodiscard]] static int countPages(const QString &path);
    void storeLocked(const QString &key, Entry &entry, const Info &info);
    [[nodiscard]] qint64 elapsed() const { return m_clock.elapsed(); }

    QHash<QString, Entry> m_entries;
    QMutex m_lock;
    QElapsedTimer m_clock;
};

} // namespace Lumo
