#include "JovCommon.h"
#include "JovLog.h"

#include <MediaInfoDLL/MediaInfoDLL.h>

#include <QCollator>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QRegularExpression>
#include <QRegion>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace Pyra {

namespace {

const QString ColourPrimaries = QStringLiteral("colour_primaries");
const QString TransferCharacteristics = QStringLiteral("transfer_characteristics");
const QString MatrixCoefficients = QStringLiteral("matrix_coefficients");

// 7 transport-stream packets
constexpr qint64 ColourReadBlockSize = 7 * 188;
// a parser asking to seek again and again never ends the read otherwise
constexpr int ColourReadMaxSeeks = 1024;
// what a look for a file's streams reads at most
constexpr qint64 MediaProbeMaxBytes = 8 * 1024 * 1024;

QCollator naturalOrderCollator()
{
    // The C locale's collator compares code points and ignores numeric mode.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

bool JovCommon::attachObjectToQmlEngine(QQmlApplicationEngine *engine, QObject *object, const QString &name)
{
    if (!engine || !object || !engine->rootContext())
        return false;
    engine->rootContext()->setContextProperty(name, object);
    return true;
}

bool JovCommon::attachObjectToQmlEngine(QQmlApplicationEngine *engine, QVariant value, const QString &name)
{
    if (!engine || !engine->rootContext())
        return false;
    engine->rootContext()->setContextProperty(name, value);
    return true;
}

QQuickItem *JovCommon::getItem(QQmlApplicationEngine *engine, const QString &objectName)
{
    if (!engine)
        return nullptr;
    const QList<QObject *> roots = engine->rootObjects();
    if (roots.isEmpty() || !roots.first())
        return nullptr;
    return roots.first()->findChild<QQuickItem *>(objectName, Qt::FindChildrenRecursively);
}

QString JovCommon::getQmlIdFromItem(QQuickItem *item)
{
    if (!item)
        return {};
    QQmlContext *context = QQmlEngine::contextForObject(item);
    if (!context)
        return {};
    return context->nameForObject(item);
}

JovDefs::MediaType JovCommon::getMediaTypeByName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toUpper();
    return JovDefs::MediaType(mediaTypeExtensionMap().value(suffix, JovDefs::MediaType_Unknown));
}

const QMultiMap<int, QString> &JovCommon::extensionMediaTypeMap()
{
    static const QMultiMap<int, QString> map = [] {
        const QList<QPair<int, QStringList>> rows = {
            { JovDefs::MediaType_Image,
                { QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("GIF"),
                    QStringLiteral("PNG"), QStringLiteral("SVG") } },
            { JovDefs::MediaType_Video,
                { QStringLiteral("AVI"), QStringLiteral("MPG"), QStringLiteral("MPEG"), QStringLiteral("MP4"),
                    QStringLiteral("MPEG4"), QStringLiteral("M4P"), QStringLiteral("MOV"),
                    QStringLiteral("WEBM"), QStringLiteral("MKV"), QStringLiteral("ASF"),
                    QStringLiteral("WMV") } },
            { JovDefs::MediaType_Web,
                { QStringLiteral("WEBSITE"), QStringLiteral("URL"), QStringLiteral("HTM"),
                    QStringLiteral("HTML"), QStringLiteral("DESKTOP"), QStringLiteral("WEBLOC"),
                    QStringLiteral("FILELOC") } },
            { JovDefs::MediaType_PDF, { QStringLiteral("PDF") } },
        };
        QMultiMap<int, QString> result;
        // a multi-map puts the newest value of a key first: insert backwards to keep table order
        for (const auto &row : rows) {
            for (auto it = row.second.crbegin(); it != row.second.crend(); ++it)
                result.insert(row.first, *it);
        }
        return result;
    }();
    return map;
}

const QMap<QString, int> &JovCommon::mediaTypeExtensionMap()
{
    static const QMap<QString, int> map = [] {
        QMap<QString, int> result;
        const QMultiMap<int, QString> &types = extensionMediaTypeMap();
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            result.insert(it.value(), it.key());
        return result;
    }();
    return map;
}

const QStringList &JovCommon::extensionExceptFolder()
{
    static const QStringList list = {
        QStringLiteral("APP"),
        QStringLiteral("BAK"),
        QStringLiteral("GIT"),
        QStringLiteral("EXCEPT"),
        QStringLiteral("WEB"),
        QStringLiteral("WITHOUT"),
        QStringLiteral("PHOTOSLIBRARY"),
    };
    return list;
}

QFileInfoList JovCommon::getSortedEntryList(
    const QString &folder, QDir::Filters filters, bool skipExcludedFolders)
{
    const QDir dir(QDir::fromNativeSeparators(folder));
    QFileInfoList entries;
    const QFileInfoList listed = dir.entryInfoList(filters, QDir::NoSort);
    for (const QFileInfo &entry : listed) {
        const QString suffix = entry.suffix().toUpper();
        if (skipExcludedFolders && entry.isDir()) {
            if (!extensionExceptFolder().contains(suffix))
                entries.append(entry);
            continue;
        }
        const int type = mediaTypeExtensionMap().value(suffix, JovDefs::MediaType_Unknown);
        if (type == JovDefs::MediaType_Unknown || type == JovDefs::MediaType_Text
            || type == JovDefs::MediaType_Extra)
            continue;
        entries.append(entry);
    }

    const QCollator collator = naturalOrderCollator();
    std::sort(entries.begin(), entries.end(), [&collator](const QFileInfo &a, const QFileInfo &b) {
        const QString nameA = a.fileName();
        const QString nameB = b.fileName();
        const int order = collator.compare(nameA, nameB);
        if (order != 0)
            return order < 0;
        // names the collator finds equal (img02, img2) still get one fixed order
        return nameA < nameB;
    });
    return entries;
}

QFileInfoList JovCommon::getFileInfoListForFile(const QString &folder)
{
    return getSortedEntryList(folder, QDir::Files | QDir::NoDotAndDotDot, false);
}

QFileInfoList JovCommon::getFileInfoListForDir(const QString &folder)
{
    return getSortedEntryList(folder, QDir::Dirs | QDir::NoDotAndDotDot, false);
}

QFileInfoList JovCommon::getFileInfoListForBoth(const QString &folder)
{
    return getFileInfoListForFile(folder) + getFileInfoListForDir(folder);
}

QString JovCommon::normalizeToFilePath(const QString &pathOrUrl)
{
    const QString text = QDir::fromNativeSeparators(pathOrUrl);
    const QUrl url = text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
        ? QUrl(text, QUrl::TolerantMode)
        : QUrl::fromLocalFile(text);
    return url.toLocalFile();
}

QString JovCommon::getReverseDomainString(const QString &dottedName, bool trailingDot)
{
    const QStringList parts = dottedName.split(QLatin1Char('.'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString result;
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        result += *it + QLatin1Char('.');
    if (trailingDot) {
        if (!result.endsWith(QLatin1Char('.')))
            result += QLatin1Char('.');
    } else if (result.endsWith(QLatin1Char('.'))) {
        result.chop(1);
    }
    return result;
}

QRect JovCommon::getPrimaryScreenRect()
{
    if (!qGuiApp)
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect JovCommon::getScreenRectByPoint(const QPoint &point)
{
    if (!qGuiApp)
        return {};
    const QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen->geometry() : QRect();
}

QRect JovCommon::boundToScreens(const QRect &rect, const QSize &minimum)
{
    if (!qGuiApp)
        return rect;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    return boundToScreens(rect, screens, minimum);
}

QRect JovCommon::boundToScreens(const QRect &rect, const QList<QRect> &screenList, const QSize &minimum)
{
    QList<QRect> screens;
    QRect desktop;
    for (const QRect &screen : screenList) {
        if (screen.isEmpty())
            continue;
        screens << screen;
        desktop |= screen;
    }
    if (screens.isEmpty())
        return rect;
    // the edges as given, in 64 bits: a rectangle from outside may span the whole int range
    const qint64 askedWidth = qint64(rect.right()) - rect.left() + 1;
    const qint64 askedHeight = qint64(rect.bottom()) - rect.top() + 1;
    // the smallest size gives way to screens smaller than it
    const qint64 smallestWidth = qMax(1, minimum.width());
    const qint64 smallestHeight = qMax(1, minimum.height());
    const qint64 width = qBound(qMin(smallestWidth, qint64(desktop.width())), askedWidth, qint64(desktop.width()));
    const qint64 height
        = qBound(qMin(smallestHeight, qint64(desktop.height())), askedHeight, qint64(desktop.height()));
    // a span of the window that lies on the span of a screen, in one direction
    const auto overlap = [](qint64 start, qint64 length, qint64 screenStart, qint64 screenLength) {
        return qMin(start + length, screenStart + screenLength) - qMax(start, screenStart);
    };
    const bool resized = width != askedWidth || height != askedHeight;
    if (!resized) {
        // as asked, while it lies wholly on the screens
        QRegion off(rect);
        for (const QRect &screen : std::as_const(screens))
            off -= screen;
        if (off.isEmpty())
            return rect;
    }
    // Otherwise moved the shortest way to where it lies wholly on the screens: onto one screen when it
    // fits on one (the smallest size giving way to a screen smaller than it), else onto screens that
    // together hold it without a gap, else, larger than every arrangement, into the rectangle round
    // them all.
    const auto placed = [](qint64 start, qint64 length, qint64 areaStart, qint64 areaLength) {
        return qBound(areaStart, start, areaStart + areaLength - length);
    };
    QRect best;
    qint64 bestMove = -1;
    const auto tryArea = [&](qint64 left, qint64 top, qint64 areaWidth, qint64 areaHeight, qint64 w, qint64 h) {
        if (w > areaWidth || h > areaHeight)
            return;
        const qint64 x = placed(rect.left(), w, left, areaWidth);
        const qint64 y = placed(rect.top(), h, top, areaHeight);
        const qint64 move = qAbs(x - rect.left()) + qAbs(y - rect.top());
        if (bestMove < 0 || move < bestMove) {
            best = QRect(int(x), int(y), int(w), int(h));
            bestMove = move;
        }
    };
    for (const QRect &screen : std::as_const(screens)) {
        const qint64 w = qBound(qMin(smallestWidth, qint64(screen.width())), askedWidth, qint64(desktop.width()));
        const qint64 h = qBound(qMin(smallestHeight, qint64(screen.height())), askedHeight, qint64(desktop.height()));
        tryArea(screen.left(), screen.top(), screen.width(), screen.height(), w, h);
    }
    if (bestMove >= 0)
        return best;

    // the screens' edges cut the plane into cells, each wholly on a screen or on none; a rectangle of
    // cells is on the screens when all its cells are
    QList<qint64> xs;
    QList<qint64> ys;
    for (const QRect &screen : std::as_const(screens)) {
        xs << screen.left() << qint64(screen.right()) + 1;
        ys << screen.top() << qint64(screen.bottom()) + 1;
    }
    const auto sortUnique = [](QList<qint64> &edges) {
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    };
    sortUnique(xs);
    sortUnique(ys);
    const qsizetype columns = xs.size() - 1;
    const qsizetype rows = ys.size() - 1;
    // covered(i, j): the number of cells on a screen among the first i columns and j rows
    QList<int> covered((columns + 1) * (rows + 1), 0);
    const auto at = [&covered, columns](qsizetype i, qsizetype j) -> int & { return covered[j * (columns + 1) + i]; };
    for (qsizetype j = 0; j < rows; ++j) {
        for (qsizetype i = 0; i < columns; ++i) {
            const QPoint cell(int(xs.at(i)), int(ys.at(j)));
            const bool onScreen = std::any_of(screens.cbegin(), screens.cend(),
                                              [&cell](const QRect &screen) { return screen.contains(cell); });
            at(i + 1, j + 1) = int(onScreen) + at(i, j + 1) + at(i + 1, j) - at(i, j);
        }
    }
    for (qsizetype left = 0; left < columns; ++left) {
        for (qsizetype right = left + 1; right <= columns; ++right) {
            if (xs.at(right) - xs.at(left) < width)
                continue;
            for (qsizetype top = 0; top < rows; ++top) {
                for (qsizetype bottom = top + 1; bottom <= rows; ++bottom) {
                    const int cells = at(right, bottom) - at(left, bottom) - at(right, top) + at(left, top);
                    if (cells != (right - left) * (bottom - top))
                        break; // a taller one holds the same gap
                    tryArea(xs.at(left), ys.at(top), xs.at(right) - xs.at(left), ys.at(bottom) - ys.at(top),
                            width, height);
                }
            }
        }
    }
    if (bestMove >= 0)
        return best;
    tryArea(desktop.left(), desktop.top(), desktop.width(), desktop.height(), width, height);
    return best;
}

QString JovCommon::getScreenManagerQmlName(int screenId)
{
    return QStringLiteral("screen_%1").arg(screenId);
}

qint64 JovCommon::extractDurationFromName(const QString &path)
{
    return extractDurationFromName(QFileInfo(path));
}

qint64 JovCommon::extractDurationFromName(const QFileInfo &file)
{
    static const QRegularExpression pattern(
        QStringLiteral("t([\\+\\-])?(\\d+)*([a-z]+)*"), QRegularExpression::CaseInsensitiveOption);

    // The time is only read after an "@": the text before the first one is the plain name.
    QStringList segments = file.baseName().split(QLatin1Char('@'), Qt::KeepEmptyParts);
    segments.removeFirst();
    for (const QString &segment : std::as_const(segments)) {
        if (segment.isEmpty())
            continue;
        const QRegularExpressionMatch match = pattern.match(segment);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 n = (match.captured(1) + match.captured(2)).toLongLong(&ok, 10);
        if (!ok)
            continue;
        if (n >= 1) {
            qint64 ms = n;
            if (match.captured(3).compare(QLatin1String("ms"), Qt::CaseInsensitive) != 0) {
                constexpr qint64 maximum = std::numeric_limits<qint64>::max();
                ms = n > maximum / 1000 ? maximum : n * 1000;
            }
            if (ms < 1000)
                ms += 1000;
            return ms;
        }
        if (n == 0)
            return 0;
        if (n == -2)
            return -2;
        return -1;
    }
    return -1;
}

namespace {
// MediaInfoLib is loaded at its first use, not with the program (its own libraries are many and
// would lengthen every start); once, whichever thread comes first.
bool mediaInfoLoaded()
{
    static const bool loaded = [] {
        if (MediaInfoDLL_Load() == 1)
            return true;
        JovLog::warn(QStringLiteral("MediaInfoLib cannot be loaded (%1): video colours are not read")
                         .arg(QString::fromLatin1(MEDIAINFODLL_NAME)));
        return false;
    }();
    return loaded;
}
} // namespace

namespace {
// Feeds the file to MediaInfoLib until the parser has what it needs, going where it asks, reading at
// most maxBytes (-1: no bound). False when the file cannot be opened; whether the parser came to
// an end of its own (finished, or the whole file read) goes to complete.
bool feedFile(MediaInfoDLL::MediaInfo &info, const QString &path, qint64 maxBytes, bool *complete = nullptr)
{
    QFile file(JovCommon::normalizeToFilePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        info.Open_Buffer_Init();
        info.Open_Buffer_Finalize();
        return false;
    }
    const auto fileSize = MediaInfo_int64u(file.size());
    info.Open_Buffer_Init(fileSize, 0);
    QByteArray block(ColourReadBlockSize, Qt::Uninitialized);
    int seeks = 0;
    qint64 total = 0;
    bool done = false;
    for (;;) {
        if (maxBytes >= 0 && total >= maxBytes)
            break;
        const qint64 read = file.read(block.data(), block.size());
        if (read <= 0) {
            done = file.atEnd();
            break;
        }
        total += read;
        const size_t status = info.Open_Buffer_Continue(reinterpret_cast<MediaInfo_int8u *>(block.data()), size_t(read));
        // bit 3: the parser needs no more data; 0 only means not recognised yet (a transport
        // stream needs several blocks)
        if (status & 0x08) {
            done = true;
            break;
        }
        // headers may sit anywhere (a MOV/MP4 index at the end): go where the parser asks
        const MediaInfo_int64u target = info.Open_Buffer_Continue_GoTo_Get();
        if (target == MediaInfo_int64u(-1))
            continue;
        if (target >= fileSize) {
            done = true;
            break;
        }
        if (++seeks > ColourReadMaxSeeks || !file.seek(qint64(target)))
            break;
        info.Open_Buffer_Init(fileSize, target);
    }
    file.close();
    info.Open_Buffer_Finalize();
    if (complete)
        *complete = done;
    return true;
}

// The named fields of the first video stream (empty when MediaInfoLib is missing or says nothing).
QMap<QString, QString> videoFields(const QString &path, const QStringList &keys)
{
    QMap<QString, QString> result;
    for (const QString &key : keys)
        result.insert(key, QString());
    if (!mediaInfoLoaded())
        return result;
    MediaInfoDLL::MediaInfo info;
    feedFile(info, path, -1);
    for (const QString &key : keys) {
        const MediaInfoDLL::String value
            = info.Get(MediaInfoDLL::Stream_Video, 0, key.toStdWString(), MediaInfoDLL::Info_Text);
        result.insert(key, QString::fromStdWString(value));
    }
    return result;
}
} // namespace

bool JovCommon::mayHoldMediaStreams(const QString &path)
{
    if (!mediaInfoLoaded())
        return QFileInfo(normalizeToFilePath(path)).isReadable();
    MediaInfoDLL::MediaInfo info;
    bool complete = false;
    if (!feedFile(info, path, MediaProbeMaxBytes, &complete))
        return false;
    if (info.Count_Get(MediaInfoDLL::Stream_Video) > 0 || info.Count_Get(MediaInfoDLL::Stream_Audio) > 0)
        return true;
    // a parser cut short may not have come to the streams yet
    return !complete;
}

QMap<QString, QString> JovCommon::getVideoColorFormats(const QString &path)
{
    return videoFields(path, { ColourPrimaries, TransferCharacteristics, MatrixCoefficients });
}

int JovCommon::getVideoRotation(const QString &path)
{
    const QString rotation = QStringLiteral("Rotation");
    bool number = false;
    const double degrees = videoFields(path, { rotation }).value(rotation).toDouble(&number);
    if (!number)
        return 0;
    // a quarter turn, clockwise, in 0 .. 270
    return ((qRound(degrees / 90.0) % 4 + 4) % 4) * 90;
}

} // namespace Pyra
