/*
 * Declares one QObject whose Q_INVOKABLE methods QML can call directly, beside slots and signals
 * for work that ends later. The two Async path checks return nothing: their answer comes by
 * directoryPathValidated or filePathValidated, which carry the path and the target along with the
 * verdict. Plain path tests, name lists and look-ups answer by return value instead. The
 * transition preview holds its two items and its button as members between calls, and the list of
 * futures has a mutex beside it.
 */
#pragma once

#include "JovDefs.h"
#include "JovNameWithValue.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Pyra {

class JovConfig;

// Back end of the settings pages: path checks, choosers, date names, schedule look-up,
// transition preview, clipboard and cursor.
class JovConfigManager : public QObject
{
    Q_OBJECT
public:
    explicit JovConfigManager(QObject *parent = nullptr);
    ~JovConfigManager() override;

    // The target, null by default, comes back in the signal, so that a page with several path
    // fields can tell whose answer it gets.
    Q_INVOKABLE void validateDirectoryPathAsync(const QString &path, const QObject *target = nullptr);
    Q_INVOKABLE void validateFilePathAsync(const QString &path, const QObject *target = nullptr);
    Q_INVOKABLE [[nodiscard]] bool isDirectory(const QString &url) const;
    Q_INVOKABLE [[nodiscard]] bool isFile(const QString &url) const;
    Q_INVOKABLE [[nodiscard]] QString getLocalPathFromUrl(const QString &text) const;
    Q_INVOKABLE [[nodiscard]] QString toNativeSeparators(const QString &path) const;
    Q_INVOKABLE [[nodiscard]] QString fromNativeSeparators(const QString &path) const;

    Q_INVOKABLE void openDirectoryChooser(QQuickItem *item, const QString &defaultPath = QString());
    Q_INVOKABLE void openScheduleFileChooser(QQuickItem *item, const QString &defaultPath = QString());
    Q_INVOKABLE void openFileChooser(QQuickItem *item, const QString &filter, const QString &defaultPath = QString());

    Q_INVOKABLE [[nodiscard]] QStringList datePartsOrder(const QLocale &locale = QLocale()) const;
    Q_INVOKABLE [[nodiscard]] QStringList monthFullNames(const QLocale &locale = QLocale()) const;
    // The list holds bare pointers, and a QList of pointers deletes none of its elements when it
    // goes, so dropping the list frees nothing.
    Q_INVOKABLE [[nodiscard]] QList<Pyra::JovNameWithValue *> yearFullNames(
        const QDate &fromDate, const QDate &toDate, const QLocale &locale = QLocale()) const;
    Q_INVOKABLE [[nodiscard]] QList<Pyra::JovNameWithValue *> dayOfMonthFullNames(
        const QDate &date, const QLocale &locale = QLocale()) const;
    Q_INVOKABLE void removeAll(const QList<Pyra::JovNameWithValue *> &list) const;

    Q_INVOKABLE [[nodiscard]] QVariantMap getScheduleInfo(const QDateTime &dateTime) const;

    Q_INVOKABLE [[nodiscard]] QQuickItem *getItemFromRootContentByName(const QString &name) const;
    Q_INVOKABLE [[nodiscard]] QQuickItem *getItemFromRootContentById(const QString &id) const;

    Q_INVOKABLE void clearClipboard();
    Q_INVOKABLE void changeCursorShape(Qt::CursorShape shape);

    // Starting folder of the schedule-file chooser for the given path.
    [[nodiscard]] static QString scheduleChooserFolder(const QString &defaultPath);

public slots:
    void startPreviewTransition(QQuickItem *itemA, QQuickItem *itemB, QQuickItem *previewButton = nullptr);
    void onTransitionStarted(const QString &transitionId, Pyra::JovDefs::TransitionSide side);
    void onTransitionStopped(const QString &transitionId, Pyra::JovDefs::TransitionSide side);

signals:
    void directoryPathTaken(QString path);
    void directoryPathValidated(QString path, bool isValid, const QObject *target);
    void filePathValidated(QString path, bool isValid, const QObject *target);

private slots:
    void onPreviewTransitionFinished();

private:
    [[nodiscard]] static bool isAbsoluteForm(const QString &path);
    void runCheck(const std::function<void()> &task);
    static bool invokeWithPath(QQuickItem *item, const char *function, const QString &path);

    // A QPointer turns null when its item is destroyed, for instance when a page closes during a
    // preview, so test it before use. The button may also be null from the start, as
    // startPreviewTransition takes it as optional.
    QPointer<QQuickItem> m_masterItem;
    QPointer<QQuickItem> m_slaveItem;
    QPointer<QQuickItem> m_previewButton;

    // QList has no locking of its own: code that touches m_checks from more than one thread must
    // hold this mutex.
    QMutex m_checksMutex;
    QList<QFuture<void>> m_checks;
};

} // namespace Pyra
