/*
 * Keeps a playback tree in step with the directories and PDF documents behind it, and picks the
 * node to play next, in order or by shuffle. A walk asks a parent for the successor of its current
 * child; the parent refreshes its list first, then goes down into folders and pages, or climbs
 * when the list is used up. Refreshing reuses nodes by path, and the shuffle round relies on that
 * because it remembers drawn nodes by address. Sequence numbers, given on attachment, locate the
 * current node in its list and form the position path.
 */
#include "JovMediaInfo.h"

#include "JovCommon.h"
#include "JovConfig.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace Pyra {

namespace {
Q_LOGGING_CATEGORY(lcContentTree, "vistrela.playback.tree")

// a folder changed less than this before its listing is listed again at the next look
constexpr qint64 ListingTrustMs = 2000;
// the longest life of a kept listing, whatever the folder's times say
constexpr qint64 ListingLifeMs = 5000;

qint64 msOf(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}
}

// Adds the entry count and the name hashes with wrap-around, so the order in which the directory
// returns the names does not matter and sorting can be skipped. An empty or missing folder gives
// 0.
quint64 JovMediaInfo::namesOf(const QString &path)
{
    // a link whose target is missing is not listed: its target appearing changes the names
    const QStringList names = QDir(path).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    quint64 sum = quint64(names.size());
    for (const QString &name : names)
        sum += quint64(qHash(name));
    return sum;
}

// stat follows symbolic links, so the inode is that of the target. When the call fails the stamp
// stays all zero and equals that of another failed call.
JovMediaInfo::FolderStamp JovMediaInfo::folderStampOf(const QString &path)
{
    FolderStamp stamp;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.modified = msOf(status.st_mtim);
    stamp.statusChanged = msOf(status.st_ctim);
    stamp.inode = quint64(status.st_ino);
    stamp.device = quint64(status.st_dev);
    return stamp;
}

JovMediaInfo::JovMediaInfo(QObject *parent)
    : QObject(parent)
{
}

JovMediaInfo::~JovMediaInfo()
{
    qCDebug(lcContentTree) << "Destroyed:" << this << m_uri;
}

// The node holds only a weak link to itself, set right after construction. Without it,
// addMediaInfoChild would hand the children an empty parent.
QSharedPointer<JovMediaInfo> JovMediaInfo::createNode()
{
    QSharedPointer<JovMediaInfo> node(new JovMediaInfo(nullptr));
    node->setSelfPointer(node);
    return node;
}

void JovMediaInfo::setUri(const QString &uri)
{
    m_uri = uri;
}

void JovMediaInfo::setType(JovDefs::MediaType type)
{
    m_type = type;
}

void JovMediaInfo::setDuration(qint64 duration)
{
    m_duration = duration;
}

void JovMediaInfo::setOnlyOnce(bool onlyOnce)
{
    m_onlyOnce = onlyOnce;
}

void JovMediaInfo::setWebUrl(const QString &url)
{
    m_webUrl = url;
}

void JovMediaInfo::setMediaSelfDuration(qint64 duration)
{
    m_mediaSelfDuration.store(duration);
}

void JovMediaInfo::setMediaInfoParent(const QSharedPointer<JovMediaInfo> &parent)
{
    m_parent = parent;
}

void JovMediaInfo::setSelfPointer(const QSharedPointer<JovMediaInfo> &self)
{
    m_self = self;
}

void JovMediaInfo::setConfig(JovConfig *config)
{
    // Children take their parent's config when they are attached, so an equal pointer has been
    // passed down already and the descent can end here.
    if (m_config == config)
        return;
    m_config = config;
    for (const QSharedPointer<JovMediaInfo> &child : std::as_const(m_children))
        child->setConfig(config);
}

void JovMediaInfo::addMediaInfoChild(QSharedPointer<JovMediaInfo> &child)
{
    if (!child)
        return;
    // Depth 0 marks a node not placed yet; a node that has a depth keeps it when a relisting
    // attaches it again.
    if (child->m_depth == 0)
        child->m_depth = m_depth + 1;
    m_children.append(child);
    child->setMediaInfoParent(selfPointer());
    // Read after the append, so places count from 1: the node numbered 2 stands at index 1 and its
    // successor at index 2. nextMediaInfoChild depends on this.
    child->m_sequenceNumber = int(m_children.size());
    child->setConfig(m_config);
}

bool JovMediaInfo::showsAllPdfPages() const
{
    return m_config && !m_config->pdfOnlyFirstPage();
}

int JovMediaInfo::folderDepth() const
{
    return m_config ? m_config->directoryHierarchyDepth() : 1;
}

bool JovMediaInfo::isPicked(const JovMediaInfo *node) const
{
    return m_picked.contains(node);
}

void JovMediaInfo::updateChildren()
{
    if (m_type == JovDefs::MediaType_PDF) {
        updatePdfChildren();
        return;
    }
    const QFileInfo folder(m_uri);
    if (!folder.isDir()) {
        // a folder whose directory has gone keeps its last children
        if (m_type != JovDefs::MediaType_Folder) {
            m_type = JovCommon::getMediaTypeByName(m_uri);
            m_children.clear();
        }
        // A directory that comes back is listed at the next call, even if its stamp and names
        // match the old ones.
        m_relist = true;
        return;
    }
    // Stamp and names are read before the entries, so a change that slips in during the listing
    // can still differ at a later comparison instead of counting as seen.
    const FolderStamp stamp = folderStampOf(m_uri);
    const bool allPages = showsAllPdfPages();
    const bool unchanged = !m_relist && stamp == m_listed && allPages == m_listedAllPages;
    // With an unchanged stamp and a listing 3000 ms old, the directory is not read at all. At 6000
    // ms the names are compared below, and if they match the clock starts anew.
    if (unchanged && m_listedClock.isValid() && !m_listedClock.hasExpired(ListingLifeMs))
        return;
    // past its life the listing is checked against the folder's names, which costs no sort
    const quint64 names = namesOf(m_uri);
    if (unchanged && names == m_listedNames) {
        m_listedClock.start();
        return;
    }
    m_listedNames = names;
    // a change made in the moment of the listing may leave the folder's times as they are; times
    // ahead of the clock prove nothing either way and are left to the listing's life
    const qint64 sinceChange = QDateTime::currentMSecsSinceEpoch() - qMax(stamp.modified, stamp.statusChanged);
    // After a change 500 ms ago the next call lists again; after one 3000 ms ago the stamp is
    // relied on.
    m_relist = sinceChange >= 0 && sinceChange < ListingTrustMs;
    m_listed = stamp;
    m_listedClock.start();
    m_listedAllPages = allPages;

    // Unplayed only-once nodes are kept by place, other nodes by path. A used only-once node goes
    // into neither map, and that is how it leaves the tree.
    QMap<int, QSharedPointer<JovMediaInfo>> keptOnlyOnce;
    QHash<QString, QSharedPointer<JovMediaInfo>> keptByUri;
    for (const QSharedPointer<JovMediaInfo> &child : std::as_const(m_children)) {
        if (child->m_onlyOnce) {
            if (!child->m_used)
                keptOnlyOnce.insert(child->m_sequenceNumber, child);
            continue;
        }
        keptByUri.insert(child->m_uri, child);
    }
    m_children.clear();

    const QFileInfoList entries = JovCommon::getSortedEntryList(
        m_uri, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, true);
    const bool isRoot = m_depth == 0;
    if (isRoot)
        m_shufflePool.clear();

    int counter = 1;
    for (const QFileInfo &entry : entries) {
        // The counter follows the place the next node will get. With an only-once node at place 1
        // and files a and b, the first pass attaches it as 1 and a as 2, and the second pass
        // attaches b as 3.
        QSharedPointer<JovMediaInfo> onlyOnce = keptOnlyOnce.take(counter);
        if (onlyOnce) {
            addMediaInfoChild(onlyOnce);
            ++counter;
        }

        const QString path = entry.absoluteFilePath();
        const JovDefs::MediaType type
            = entry.isDir() ? JovDefs::MediaType_Folder : JovCommon::getMediaTypeByName(path);
        // A known path gets its old node back, children included. A fresh node would have a new
        // address and count as not yet drawn in the shuffle round.
        QSharedPointer<JovMediaInfo> node = keptByUri.value(path);
        if (node) {
            if (node->m_pageNumber != 0)
                node->m_pageNumber = 0;
        } else {
            node = createNode();
            if (type == JovDefs::MediaType_PDF && allPages) {
                QString pdfPath = path;
                // The clamp comes before the conversion, because a negative count would turn into
                // a huge unsigned one.
                node->m_pageCount.store(uint(qMax(0, JovCommon::getPdfPageCount(pdfPath))));
            }
            node->m_uri = path;
            node->m_type = type;
            node->m_depth = m_depth + 1;
        }
        addMediaInfoChild(node);

        // The pool holds the root's own files and their PDF pages, not the contents of subfolders.
        // Nodes already drawn are left out, so a relisting in mid-round does not bring them back.
        if (isRoot && node->m_type != JovDefs::MediaType_Folder) {
            if (!isPicked(node.data()))
                m_shufflePool.append(node);
            if (node->m_type == JovDefs::MediaType_PDF) {
                node->updatePdfChildren();
                for (const QSharedPointer<JovMediaInfo> &page : std::as_const(node->m_children)) {
                    if (!isPicked(page.data()))
                        m_shufflePool.append(page);
                }
            }
        }
        ++counter;
    }
    // the start-up node of a root whose folder is empty still plays once
    QSharedPointer<JovMediaInfo> onlyOnce = keptOnlyOnce.take(counter);
    if (onlyOnce)
        addMediaInfoChild(onlyOnce);
}

void JovMediaInfo::updatePdfChildren()
{
    // page nodes share the document's type but never have pages of their own
    if (m_type != JovDefs::MediaType_PDF || m_pageNumber != 0 || !showsAllPdfPages())
        return;
    QString path = m_uri;
    const uint count = uint(qMax(0, JovCommon::getPdfPageCount(path)));
    m_pageCount.store(count);
    if (count < 2) {
        m_children.clear();
        return;
    }

    // Old page nodes are reused by number for the same reason as files: the shuffle round knows
    // them by address.
    QHash<uint, QSharedPointer<JovMediaInfo>> oldPages;
    for (const QSharedPointer<JovMediaInfo> &page : std::as_const(m_children))
        oldPages.insert(page->m_pageNumber, page);
    m_children.clear();

    // The document node itself stands for page 0. A count of 3 therefore gives two children,
    // numbered 1 and 2, whose sequence numbers equal their page numbers.
    for (uint number = 1; number < count; ++number) {
        QSharedPointer<JovMediaInfo> page = oldPages.value(number);
        if (!page) {
            page = createNode();
            page->m_uri = m_uri;
            page->m_type = m_type;
            page->m_duration = m_duration;
            page->m_onlyOnce = m_onlyOnce;
            page->m_config = m_config;
            page->m_webUrl = m_webUrl;
            page->m_mediaSelfDuration.store(m_mediaSelfDuration.load());
            page->m_pageNumber = number;
            page->m_depth = m_depth + 1;
        }
        page->m_pageCount.store(count);
        addMediaInfoChild(page);
    }
}

QSharedPointer<JovMediaInfo> JovMediaInfo::firstMediaInfoChild()
{
    if (m_type == JovDefs::MediaType_Folder) {
        updateChildren();
        if (m_children.isEmpty())
            return {};
        QSharedPointer<JovMediaInfo> first = m_children.first();
        if (first->m_onlyOnce) {
            // Marking the node used before the forced relisting removes it from the list at once,
            // while the local pointer keeps it alive for the caller. It keeps its old number 1,
            // which nextMediaInfoChild allows for.
            first->m_used = true;
            m_relist = true;
            updateChildren();
            return first;
        }
        const int maxDepth = folderDepth();
        const QList<QSharedPointer<JovMediaInfo>> children = m_children;
        for (const QSharedPointer<JovMediaInfo> &child : children) {
            if (child->m_type != JovDefs::MediaType_Folder)
                return child;
            // With a depth limit of 1 the root's folders, at depth 1, are not entered. With 2 they
            // are, but the folders inside them are not.
            if (child->m_depth < maxDepth) {
                QSharedPointer<JovMediaInfo> found = child->firstMediaInfoChild();
                if (found)
                    return found;
            }
        }
        return {};
    }
    if (m_type == JovDefs::MediaType_PDF && m_pageNumber == 0 && showsAllPdfPages() && pageCount() != 0) {
        updatePdfChildren();
        if (!m_children.isEmpty())
            return m_children.first();
    }
    return {};
}

// Called on the parent of the current node. fromPdf is true when the walk climbs back from a
// document's last page; otherwise the document would start its pages over again.
QSharedPointer<JovMediaInfo> JovMediaInfo::nextMediaInfoChild(
    const QSharedPointer<JovMediaInfo> &current, bool fromPdf)
{
    updateChildren();
    if (!current)
        return {};
    if (m_config && m_config->shufflePlayback())
        return nextShuffledMediaInfo(current);

    if (current->m_type == JovDefs::MediaType_PDF && current->m_pageNumber == 0 && !fromPdf
        && current->showsAllPdfPages()) {
        // a document rewritten in place gets its pages now, whatever the folder's listing keeps
        current->updatePdfChildren();
        if (current->pageCount() > 1) {
            QSharedPointer<JovMediaInfo> page = current->firstMediaInfoChild();
            if (page)
                return page;
        }
    }

    // The number doubles as the index of the successor. If b leaves the list a, b, c, then c
    // stands at index 1 while b still has number 2; the paths differ, n drops to 1 and c is next.
    int n = current->m_sequenceNumber;
    // the current node has left the list: what now stands at its old place comes next
    if (n >= 1 && m_children.size() >= n && m_children.at(n - 1)->m_uri != current->m_uri)
        n -= 1;

    if (n >= 0 && n < m_children.size()) {
        const QSharedPointer<JovMediaInfo> candidate = m_children.at(n);
        if (!candidate)
            return {};
        if (candidate->m_onlyOnce) {
            candidate->m_used = true;
            m_relist = true;
        }
        if (candidate->m_type != JovDefs::MediaType_Folder)
            return candidate;
        if (m_config && candidate->m_depth < folderDepth()) {
            QSharedPointer<JovMediaInfo> first = candidate->firstMediaInfoChild();
            if (first)
                return first;
        }
        // a folder beyond the depth, or one with nothing to play, is passed over
        return nextMediaInfoChild(candidate, false);
    }

    // At the end of the root's list the walk starts again from the front. Deeper down, the parent
    // is asked for what follows this node.
    if (current->m_depth == 1)
        return firstMediaInfoChild();
    const QSharedPointer<JovMediaInfo> parent = mediaInfoParent();
    if (!parent)
        return {};
    return parent->nextMediaInfoChild(selfPointer(), m_type == JovDefs::MediaType_PDF);
}

// Masks random bits to the smallest range of all ones that covers count - 1 and redraws values
// that are too large, which keeps the choice even. A count of 5 gives mask 7, and 5, 6 and 7 are
// drawn again. A count of 0 also returns 0, so callers check for an empty list first.
int JovMediaInfo::drawIndex(int count)
{
    if (count <= 1)
        return 0;
    const quint64 limit = quint64(count);
    quint64 mask = quint64(count - 1);
    mask |= mask >> 1;
    mask |= mask >> 2;
    mask |= mask >> 4;
    mask |= mask >> 8;
    mask |= mask >> 16;
    mask |= mask >> 32;
    QRandomGenerator generator = QRandomGenerator::securelySeeded();
    for (;;) {
        const quint64 value = generator.generate64() & mask;
        if (value < limit)
            return int(value);
    }
}

// Climbs from a page or nested node to its ancestor at depth 1, whose parent is the root holding
// the pool. A broken parent link on the way gives null.
QSharedPointer<JovMediaInfo> JovMediaInfo::nextShuffledMediaInfo(const QSharedPointer<JovMediaInfo> &current)
{
    QSharedPointer<JovMediaInfo> topLevel = current;
    while (topLevel && topLevel->m_depth >= 2)
        topLevel = topLevel->mediaInfoParent();
    if (!topLevel)
        return {};
    const QSharedPointer<JovMediaInfo> root = topLevel->mediaInfoParent();
    if (!root)
        return {};
    return root->takeShuffled(current);
}

QSharedPointer<JovMediaInfo> JovMediaInfo::takeShuffled(const QSharedPointer<JovMediaInfo> &shown)
{
    if (m_shufflePool.isEmpty()) {
        // A new round begins: the drawn nodes must be forgotten before the forced relisting, or it
        // would leave them out of the pool again.
        m_picked.clear();
        m_relist = true;
        updateChildren();
        if (m_shufflePool.isEmpty())
            return {};
    }

    const int a = drawIndex(int(m_shufflePool.size()));
    QSharedPointer<JovMediaInfo> result = m_shufflePool.takeAt(a);
    // the node just shown (a page too) never comes again at once
    if (result == shown && !m_shufflePool.isEmpty()) {
        const int c = drawIndex(int(m_shufflePool.size()));
        const QSharedPointer<JovMediaInfo> again = result;
        result = m_shufflePool.takeAt(c);
        // The second draw shortens the pool, so the old index may lie past its end: with three
        // nodes and a = 2, one is left and the node goes back at 1. A sole node is not redrawn and
        // does repeat.
        m_shufflePool.insert(qMin(a, int(m_shufflePool.size())), again);
    }
    // The strong pointer keeps a drawn node alive for the round, so its address cannot pass to a
    // new node that would then seem drawn.
    m_picked.insert(result.data(), result);
    return result;
}

// Puts the ancestors' numbers in front, stopping before the root. Page 2 of the document at place
// 3 gives "3_2".
QString JovMediaInfo::computeRelationId() const
{
    QString id = QString::number(m_sequenceNumber);
    for (QSharedPointer<JovMediaInfo> node = mediaInfoParent(); node && node->m_depth > 0;
         node = node->mediaInfoParent())
        id = QString::number(node->m_sequenceNumber) + QLatin1Char('_') + id;
    return id;
}

QString JovMediaInfo::relationId() const
{
    {
        QMutexLocker locker(&m_relationLock);
        if (!m_relationId.isEmpty())
            return m_relationId;
    }
    // Reached with the lock released, since the walk up the tree is not covered by it.
    return computeRelationId();
}

void JovMediaInfo::updateRelationId()
{
    const QString id = computeRelationId();
    QMutexLocker locker(&m_relationLock);
    m_relationId = id;
}

// The names are translated, so they suit display and not comparison or storage.
QString JovMediaInfo::typeToString(JovDefs::MediaType type)
{
    switch (type) {
    case JovDefs::MediaType_Image:
        return tr("Image");
    case JovDefs::MediaType_Video:
        return tr("Video");
    case JovDefs::MediaType_Text:
        return tr("Text");
    case JovDefs::MediaType_Web:
        return tr("Web");
    case JovDefs::MediaType_Folder:
        return tr("Folder");
    case JovDefs::MediaType_Extra:
        return tr("Extra");
    case JovDefs::MediaType_PDF:
        return tr("PDF");
    default:
        return tr("Unknown");
    }
}

QString JovMediaInfo::typeAsString() const
{
    return typeToString(m_type);
}

QString JovMediaInfo::uriAsNativePath() const
{
    return QDir::toNativeSeparators(m_uri);
}

} // namespace Pyra
