#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>

namespace Lumo {

// Process-wide memory of PDF page counts, each kept with the file size and modification time it
// was counted from. pageCountChanged is emitted with the cache's mutex held: a slot that runs
// directly must not call back into the cache.
class TeskPdfCache : public QObject
{
    Q_OBJECT
public:
    struct Info
    {
        unsigned int count = 0;
        qint64 size = 0;
        QDateTime modified;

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

signals:
    void pageCountChanged(const QString &key, unsigned int count);

private:
    QHash<QString, Info> m_entries;
    QMutex m_lock;
};

} // namespace Lumo
