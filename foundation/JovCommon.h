#pragma once

#include "JovDefs.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QQmlApplicationEngine;
class QQuickItem;

namespace Pyra {

// Static helpers shared by every part of the player; never instantiated.
class JovCommon : public QObject
{
    Q_OBJECT
public:
    // Code carried by the error signals of the playback managers; the values are log levels.
    enum ErrorCode {
        ErrorCode_Information = 2,
        ErrorCode_Warning = 4,
        ErrorCode_Critical = 5,
    };

    static bool attachObjectToQmlEngine(QQmlApplicationEngine *engine, QObject *object, const QString &name);
    static bool attachObjectToQmlEngine(QQmlApplicationEngine *engine, QVariant value, const QString &name);
    [[nodiscard]] static QQuickItem *getItem(QQmlApplicationEngine *engine, const QString &objectName);
    [[nodiscard]] static QString getQmlIdFromItem(QQuickItem *item);

    [[nodiscard]] static JovDefs::MediaType getMediaTypeByName(const QString &name);
    [[nodiscard]] static const QMultiMap<int, QString> &extensionMediaTypeMap();
    [[nodiscard]] static const QMap<QString, int> &mediaTypeExtensionMap();
    [[nodiscard]] static const QStringList &extensionExceptFolder();

    [[nodiscard]] static QFileInfoList getSortedEntryList(
        const QString &folder, QDir::Filters filters, bool skipExcludedFolders);
    [[nodiscard]] static QFileInfoList getFileInfoListForFile(const QString &folder);
    [[nodiscard]] static QFileInfoList getFileInfoListForDir(const QString &folder);
    [[nodiscard]] static QFileInfoList getFileInfoListForBoth(const QString &folder);

    [[nodiscard]] static QString normalizeToFilePath(const QString &pathOrUrl);
    [[nodiscard]] static QString getReverseDomainString(const QString &dottedName, bool trailingDot);

    [[nodiscard]] static QRect getPrimaryScreenRect();
    [[nodiscard]] static QRect getScreenRectByPoint(const QPoint &point);
    // A window rectangle that the screens can show: at least the minimum size (or as large as the
    // screen it goes to where that is smaller) and at most as large as the rectangle that holds every
    // screen. Kept where it is while at least its minimum size (or as much of a smaller screen) lies
    // on one screen; otherwise, and when its size had to change, moved the shortest way to lie wholly
    // on the nearest screen that holds it, else on neighbouring screens that hold it together, else
    // (larger than every arrangement of the screens) within the rectangle round them all.
    // Unchanged without screens.
    [[nodiscard]] static QRect boundToScreens(const QRect &rect, const QSize &minimum = QSize(1, 1));
    // The same on the screens given (their geometries).
    [[nodiscard]] static QRect boundToScreens(const QRect &rect, const QList<QRect> &screens, const QSize &minimum);
    [[nodiscard]] static QString getScreenManagerQmlName(int screenId);

    // Milliseconds (at least 1000), 0, -2 (the video's own length) or -1 (no time in the name).
    [[nodiscard]] static qint64 extractDurationFromName(const QString &path);
    [[nodiscard]] static qint64 extractDurationFromName(const QFileInfo &file);

    // Always the keys "colour_primaries", "transfer_characteristics" and "matrix_coefficients".
    [[nodiscard]] static QMap<QString, QString> getVideoColorFormats(const QString &path);
    // Degrees (0, 90, 180 or 270) the video's picture is turned clockwise when shown, as its stream
    // says; 0 when it says nothing.
    [[nodiscard]] static int getVideoRotation(const QString &path);
    // False when the media file surely holds nothing to play: it cannot be read, or MediaInfoLib
    // has read it through and found neither a video nor an audio stream. Reads at most a few MB.
    [[nodiscard]] static bool mayHoldMediaStreams(const QString &path);

    // Pages of a local PDF file, answered through the process-wide page-count cache while the file
    // is unchanged; 0 when it cannot be counted. Defined by the content library (vistrela_content).
    [[nodiscard]] static int getPdfPageCount(QString &path);

private:
    JovCommon() = delete;
};

} // namespace Pyra
