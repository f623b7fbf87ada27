#pragma once

#include "JovDefs.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include <atomic>

namespace Pyra {

class JovConfig;

// One node of the content tree: a folder, a file, a page of a PDF document, or the start-up and
// blank nodes. Always owned through QSharedPointer; a parent holds its children strongly and a
// child its parent weakly. Folder nodes look at their directory whenever the walk asks them for a
// child, and list it again when it has changed. Built and walked on the content manager's thread only; the GUI thread reads the fields
// that are fixed when the node is made, plus mediaSelfDuration, pageCount and the position path
// taken by updateRelationId before the node is handed over.
class JovMediaInfo : public QObject
{
    Q_OBJECT
public:
    explicit JovMediaInfo(QObject *parent = nullptr);
    ~JovMediaInfo() override;

    // A new parentless node whose self link is set.
    [[nodiscard]] static QSharedPointer<JovMediaInfo> createNode();

    void setUri(const QString &uri);
    void setType(JovDefs::MediaType type);
    void setDuration(qint64 duration);
    void setOnlyOnce(bool onlyOnce);
    void setWebUrl(const QString &url);
    void setMediaSelfDuration(qint64 duration);
    void setMediaInfoParent(const QSharedPointer<JovMediaInfo> &parent);
    void setSelfPointer(const QSharedPointer<JovMediaInfo> &self);
    void setConfig(JovConfig *config);

    [[nodiscard]] QString uri() const { return m_uri; }
    [[nodiscard]] JovDefs::MediaType type() const { return m_type; }
    [[nodiscard]] qint64 duration() const { return m_duration; }
    [[nodiscard]] int depth() const { return m_depth; }
    [[nodiscard]] int sequenceNumber() const { return m_sequenceNumber; }
    [[nodiscard]] uint pageNumber() const { return m_pageNumber; }
    [[nodiscard]] uint pageCount() const { return m_pageCount.load(); }
    [[nodiscard]] bool onlyOnce() const { return m_onlyOnce; }
    [[nodiscard]] bool used() const { return m_used; }
    [[nodiscard]] QString webUrl() const { return m_webUrl; }
    [[nodiscard]] qint64 mediaSelfDuration() const { return m_mediaSelfDuration.load(); }
    [[nodiscard]] JovConfig *config() const { return m_config; }
    [[nodiscard]] QList<QSharedPointer<JovMediaInfo>> children() const { return m_children; }
    [[nodiscard]] bool hasMediaInfoChild() const { return !m_children.isEmpty(); }

    [[nodiscard]] QSharedPointer<JovMediaInfo> mediaInfoParent() const { return m_parent.toStrongRef(); }
    [[nodiscard]] QSharedPointer<JovMediaInfo> selfPointer() const { return m_self.toStrongRef(); }

    void addMediaInfoChild(QSharedPointer<JovMediaInfo> &child);
    void updateChildren();
    void updatePdfChildren();

    [[nodiscard]] QSharedPointer<JovMediaInfo> firstMediaInfoChild();
    [[nodiscard]] QSharedPointer<JovMediaInfo> nextMediaInfoChild(
        const QSharedPointer<JovMediaInfo> &current, bool fromPdf);
    [[nodiscard]] QSharedPointer<JovMediaInfo> nextShuffledMediaInfo(const QSharedPointer<JovMediaInfo> &current);

    // Position path such as "3_5". Returns the path taken by the last updateRelationId (safe on any
    // thread); a node never handed over computes it from the live tree (content thread only).
    [[nodiscard]] QString relationId() const;
    // Takes the position path from the live tree; called on the content thread before hand-over.
    void updateRelationId();

    [[nodiscard]] static QString typeToString(JovDefs::MediaType type);
    [[nodiscard]] QString typeAsString() const;
    [[nodiscard]] QString uriAsNativePath() const;

private:
    [[nodiscard]] QString computeRelationId() const;
    [[nodiscard]] bool showsAllPdfPages() const;
    [[nodiscard]] int folderDepth() const;
    [[nodiscard]] bool isPicked(const JovMediaInfo *node) const;
    [[nodiscard]] static int drawIndex(int count);
    // root only: one draw of the current shuffle round
    [[nodiscard]] QSharedPointer<JovMediaInfo> takeShuffled(const QSharedPointer<JovMediaInfo> &shown);

    QString m_uri;
    JovDefs::MediaType m_type = JovDefs::MediaType_Unknown;
    qint64 m_duration = -1;
    int m_depth = 0;
    int m_sequenceNumber = 0;
    uint m_pageNumber = 0;
    std::atomic<uint> m_pageCount { 1 };
    bool m_onlyOnce = false;
    bool m_used = false;
    QString m_webUrl;
    std::atomic<qint64> m_mediaSelfDuration { 0 };
    JovConfig *m_config = nullptr;
    QList<QSharedPointer<JovMediaInfo>> m_children;
    QWeakPointer<JovMediaInfo> m_parent;
    QWeakPointer<JovMediaInfo> m_self;

    // What a folder looked like when it was last listed: entries added, removed or renamed change
    // its times; a symbolic link switched to another folder changes its inode. A listing is kept
    // while they stay as they were, and for ListingLifeMs at most whatever they say (a share whose
    // times never change, a link whose target appears later): then the folder's names are read
    // again, and the listing is taken anew when they differ.
    struct FolderStamp
    {
        qint64 modified = 0;
        qint64 statusChanged = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const FolderStamp &other) const
        {
            return modified == other.modified && statusChanged == other.statusChanged && inode == other.inode
                && device == other.device;
        }
    };
    [[nodiscard]] static FolderStamp folderStampOf(const QString &path);
    // an order-free sum of the names in the folder
    [[nodiscard]] static quint64 namesOf(const QString &path);
    FolderStamp m_listed;
    quint64 m_listedNames = 0;
    QElapsedTimer m_listedClock;
    bool m_listedAllPages = false;
    // the next refresh lists the folder whatever its times say
    bool m_relist = true;

    // root only: the current shuffle round
    QList<QSharedPointer<JovMediaInfo>> m_shufflePool;
    QHash<const JovMediaInfo *, QSharedPointer<JovMediaInfo>> m_picked;

    mutable QMutex m_relationLock;
    QString m_relationId;
};

} // namespace Pyra

Q_DECLARE_METATYPE(QSharedPointer<Pyra::JovMediaInfo>)
