/*
 * Gives QML pages path checks, file and folder choosers, localized date names, a schedule look-up
 * and a preview of the configured transition. Path checks that touch the disk run in the global
 * thread pool and answer through signals, while choosers block and then hand the chosen path to a
 * function of the asking item. Settings come from the JovConfig instance, and each use allows for
 * there being none. The preview records its two items and its button in members: the item look-ups
 * search around the recorded master item, and the transition's signals switch the recorded button.
 * The destructor waits for the checks it still has on record.
 */
#include "JovConfigManager.h"

#include "JovCommon.h"
#include "JovConfig.h"
#include "JovFragShaderTransition.h"
#include "JovTransition.h"
#include "ZibDataInfo.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcJovConfigManager, "vistrela.shell.configmanager")

namespace Pyra {

JovConfigManager::JovConfigManager(QObject *parent)
    : QObject(parent)
{
    // The validation signals can be emitted from a pool thread and then reach receivers of another
    // thread through a queued connection, which needs argument types known to the meta-type
    // system.
    qRegisterMetaType<const QObject *>("const QObject*");
    qRegisterMetaType<QList<Pyra::JovNameWithValue *>>("QList<Pyra::JovNameWithValue*>");
}

JovConfigManager::~JovConfigManager()
{
    // a check still running emits from its pool thread: let it end before this object goes
    QList<QFuture<void>> checks;
    {
        // The list is swapped out under the lock and waited for outside it. Waiting with the lock
        // held could deadlock if a slot run directly by a check's signal called runCheck, which
        // takes the same lock.
        QMutexLocker locker(&m_checksMutex);
        checks.swap(m_checks);
    }
    for (QFuture<void> &check : checks)
        check.waitForFinished();
}

// ---- Path checks ----

bool JovConfigManager::isAbsoluteForm(const QString &path)
{
    // a drive path, a network path or an absolute POSIX path
    static const QRegularExpression absolute(QStringLiteral(R"((^[a-z]\:\\.+)|(^\\\\.+\\.+)|(^/.+))"),
        QRegularExpression::CaseInsensitiveOption);
    return absolute.match(path).hasMatch();
}

// Starts the task in the global pool and keeps its future, so that the destructor can wait for it.
// The task may therefore use this object for as long as it runs. Finished futures are dropped
// first, which keeps the list from growing with every check.
void JovConfigManager::runCheck(const std::function<void()> &task)
{
    QMutexLocker locker(&m_checksMutex);
    m_checks.erase(std::remove_if(m_checks.begin(), m_checks.end(),
                       [](const QFuture<void> &check) { return check.isFinished(); }),
        m_checks.end());
    m_checks.append(QtConcurrent::run(QThreadPool::globalInstance(), task));
}

// Answers through directoryPathValidated in every case, but not always at the same moment: an
// empty or non-absolute path is refused before this call returns, on the caller's thread, while
// other paths are answered later from a pool thread. The target is only handed back with the
// answer and never dereferenced here, so a receiver can tell whose request it was.
void JovConfigManager::validateDirectoryPathAsync(const QString &path, const QObject *target)
{
    if (path.isEmpty() || !isAbsoluteForm(path)) {
        emit directoryPathValidated(path, false, target);
        return;
    }
    runCheck([this, path, target]() {
        // without a settings record the answer is still given, so that a page never waits for it
        const JovConfig *config = JovConfig::instance();
        const bool valid = config && config->validateFolderPath(path);
        emit directoryPathValidated(path, valid, target);
    });
}

void JovConfigManager::validateFilePathAsync(const QString &path, const QObject *target)
{
    if (path.isEmpty() || !isAbsoluteForm(path)) {
        emit filePathValidated(path, false, target);
        return;
    }
    runCheck([this, path, target]() {
        // Separators are converted only for the look-up; the signal carries the path as it was
        // given, so it can be compared with the input. The isRelative test matters where the
        // platform disagrees with the pattern: on a POSIX system C:\a passes isAbsoluteForm but is
        // a relative name, which would be looked up in the working directory.
        const QFileInfo info(QDir::fromNativeSeparators(path));
        const bool valid = info.exists() && info.isFile() && !info.isRelative();
        emit filePathValidated(path, valid, target);
    });
}

bool JovConfigManager::isDirectory(const QString &url) const
{
    // Only file URLs are looked up. A plain path gives false even if the directory exists.
    if (!url.startsWith(QLatin1String("file:")))
        return false;
    return QFileInfo(QUrl(url).toLocalFile()).isDir();
}

bool JovConfigManager::isFile(const QString &url) const
{
    if (!url.startsWith(QLatin1String("file:")))
        return false;
    return QFileInfo(QUrl(url).toLocalFile()).isFile();
}

QString JovConfigManager::getLocalPathFromUrl(const QString &text) const
{
    // Text that is not a file URL comes back unchanged, so a plain path may be passed as well. The
    // scheme is compared in lower case, which lets FILE: through too.
    if (!text.toLower().startsWith(QLatin1String("file:")))
        return text;
    return QDir::toNativeSeparators(QUrl(text).toLocalFile());
}

QString JovConfigManager::toNativeSeparators(const QString &path) const
{
    return QDir::toNativeSeparators(path);
}

QString JovConfigManager::fromNativeSeparators(const QString &path) const
{
    return QDir::fromNativeSeparators(path);
}

// ---- Choosers ----

bool JovConfigManager::invokeWithPath(QQuickItem *item, const char *function, const QString &path)
{
    // the QML function may declare its argument as a string or leave it untyped (a variant)
    const QMetaObject *meta = item->metaObject();
    // The search starts at methodOffset, so it covers the methods added by the item's own most
    // derived type and not those it inherits. The first method with the right name and exactly one
    // parameter decides the result.
    for (int i = meta->methodOffset(); i >= 0 && i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != function || method.parameterCount() != 1)
            continue;
        // The argument has to be wrapped in the type the method declares, because invoke fails on
        // a mismatch. The direct connection runs the function before this call returns.
        const bool invoked = method.parameterMetaType(0) == QMetaType::fromType<QString>()
            ? method.invoke(item, Qt::DirectConnection, Q_ARG(QString, path))
            : method.invoke(item, Qt::DirectConnection, Q_ARG(QVariant, QVariant(path)));
        if (!invoked)
            qCWarning(lcJovConfigManager) << "cannot call" << function << "of" << item;
        return invoked;
    }
    qCWarning(lcJovConfigManager) << item << "has no function" << function;
    return false;
}

void JovConfigManager::openDirectoryChooser(QQuickItem *item, const QString &defaultPath)
{
    if (!item)
        return;
    // The dialog runs an event loop of its own, during which the item can be destroyed. The guard
    // then turns null and the choice is dropped, as it is for an empty result, which means the
    // dialog was cancelled.
    QPointer<QQuickItem> guard(item);
    const QString folder = QFileDialog::getExistingDirectory(nullptr, QString(), defaultPath,
        QFileDialog::ReadOnly);
    if (folder.isEmpty() || !guard)
        return;
    invokeWithPath(guard, "setDataFolderPath", QDir::toNativeSeparators(folder));
}

// Picks the folder the schedule chooser opens in: the folder of the given file, or the given
// folder itself. An empty path, one that no longer exists, or the default schedule leads to the
// documents folder instead.
QString JovConfigManager::scheduleChooserFolder(const QString &defaultPath)
{
    const JovConfig *config = JovConfig::instance();
    const QString defaultSchedule = config ? config->getDefaultSchedulePath() : QString();
    if (!defaultPath.isEmpty() && QString::compare(defaultPath, defaultSchedule, Qt::CaseInsensitive) != 0) {
        const QFileInfo info(defaultPath);
        if (info.isFile())
            return info.absolutePath();
        if (info.isDir())
            return defaultPath;
    }
    // A cd that fails leaves the directory as it was, so the result is the deepest of the nested
    // folders that exists, and at least the documents folder.
    QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (documents.cd(QStringLiteral("Vistrela")))
        documents.cd(QStringLiteral("schedule"));
    return documents.absolutePath();
}

void JovConfigManager::openScheduleFileChooser(QQuickItem *item, const QString &defaultPath)
{
    if (!item)
        return;
    openFileChooser(item, tr("Schdule File (*.qxscd);; Others (*.*)"), scheduleChooserFolder(defaultPath));
}

void JovConfigManager::openFileChooser(QQuickItem *item, const QString &filter, const QString &defaultPath)
{
    if (!item)
        return;
    // Guarded for the same reason as in openDirectoryChooser: the item may go while the dialog is
    // open.
    QPointer<QQuickItem> guard(item);
    const QString file
        = QFileDialog::getOpenFileName(nullptr, tr("Open Schedule File"), defaultPath, filter, nullptr, {});
    if (file.isEmpty() || !guard)
        return;
    invokeWithPath(guard, "setFilePath", QDir::toNativeSeparators(file));
}

// ---- Date parts and names ----

QStringList JovConfigManager::datePartsOrder(const QLocale &locale) const
{
    // Reduces the locale's short date format to the initials of its parts in order: M/d/yy gives
    // M, D, Y and yyyy/MM/dd gives Y, M, D.
    QStringList order;
    const QStringList parts = locale.dateFormat(QLocale::ShortFormat).split(QLatin1Char('/'));
    for (const QString &part : parts)
        order << part.left(1).toUpper();
    return order;
}

QStringList JovConfigManager::monthFullNames(const QLocale &locale) const
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << locale.monthName(month, QLocale::LongFormat);
    return names;
}

// Both end years are included, so 2023 to 2025 gives three entries, and a range that runs
// backwards gives an empty list. The entries are created without a parent; removeAll deletes them.
QList<JovNameWithValue *> JovConfigManager::yearFullNames(
    const QDate &fromDate, const QDate &toDate, const QLocale &locale) const
{
    const bool japanese = locale.language() == QLocale::Japanese;
    QList<JovNameWithValue *> names;
    for (int year = fromDate.year(); year <= toDate.year(); ++year) {
        const QString name = japanese ? QStringLiteral("%1年").arg(year) : QString::number(year);
        names << new JovNameWithValue(name, year);
    }
    return names;
}

QList<JovNameWithValue *> JovConfigManager::dayOfMonthFullNames(const QDate &date, const QLocale &locale) const
{
    const bool japanese = locale.language() == QLocale::Japanese;
    QList<JovNameWithValue *> names;
    for (int day = 1; day <= 31; ++day) {
        // The first day the month does not have ends the list: February 2023 stops after 28. An
        // invalid date has no valid day at all and gives an empty list.
        if (!QDate(date.year(), date.month(), day).isValid())
            break;
        const QString name = japanese ? QStringLiteral("%1日").arg(day) : QString::number(day);
        names << new JovNameWithValue(name, day);
    }
    return names;
}

// Deletes the entries made by yearFullNames and dayOfMonthFullNames. The list itself keeps its now
// dangling pointers, so it must not be read or passed here again.
void JovConfigManager::removeAll(const QList<JovNameWithValue *> &list) const
{
    for (JovNameWithValue *object : list)
        delete object;
}

// ---- Schedule look-up ----

QVariantMap JovConfigManager::getScheduleInfo(const QDateTime &dateTime) const
{
    const QLocale defaultLocale;
    const QLocale locale(defaultLocale.name());
    const JovConfig *config = JovConfig::instance();
    const QString schedulePath = config ? config->schedulePath() : QString();
    const bool holidays = config ? config->holidayInSchedule() : true;

    // Failure is reported through this record and not through the result, so it has to be tested
    // before the result is used.
    Nerot::ZibDataInfo::ErrorInfo error;
    const auto result
        = Nerot::ZibDataInfo::getTimeInfoBySpecifyTime(dateTime, schedulePath, locale, holidays, &error);

    // Five past nine reads 9時05分 for a Japanese locale and 09:05 for the others.
    const QString timeFormat = locale.name().startsWith(QLatin1String("ja_")) ? QStringLiteral("H時mm分")
                                                                             : QStringLiteral("hh:mm");
    const QString dateTimeString = locale.toString(dateTime.date(), QLocale::LongFormat)
        + QStringLiteral(" - %1").arg(dateTime.time().toString(timeFormat));

    QVariantMap map;
    if (error.hasError) {
        map.insert(QStringLiteral("error"), error.message);
    } else {
        map = Nerot::ZibDataInfo::toVariantMap(result, locale);
    }
    // Added after both branches, so the caller can show the moment asked about even when the
    // look-up failed and the map otherwise holds only the error.
    map.insert(QStringLiteral("dateTimeString"), dateTimeString);
    return map;
}

// ---- Transition preview ----

QQuickItem *JovConfigManager::getItemFromRootContentByName(const QString &name) const
{
    // Searches the direct children of the master item's parent, which include the master item
    // itself. There is nothing to search without a master item, which startPreviewTransition
    // records. An object name takes precedence; the QML id is tried only when no name matches.
    if (!m_masterItem || !m_masterItem->parentItem())
        return nullptr;
    const QList<QQuickItem *> children = m_masterItem->parentItem()->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            return child;
    }
    return getItemFromRootContentById(name);
}

QQuickItem *JovConfigManager::getItemFromRootContentById(const QString &id) const
{
    if (!m_masterItem || !m_masterItem->parentItem())
        return nullptr;
    const QList<QQuickItem *> children = m_masterItem->parentItem()->childItems();
    for (QQuickItem *child : children) {
        if (JovCommon::getQmlIdFromItem(child) == id)
            return child;
    }
    return nullptr;
}

// Runs the configured transition between two items lying under itemA's parent. Nothing happens if
// an item, that parent or the settings are missing, or if the configured type is neither random
// nor within the range from fade to page curl.
void JovConfigManager::startPreviewTransition(QQuickItem *itemA, QQuickItem *itemB, QQuickItem *previewButton)
{
    JovConfig *config = JovConfig::instance();
    if (!itemA || !itemB || !config || !itemA->parentItem())
        return;
    m_previewButton = previewButton;
    // the lower item is shown after the transition
    QQuickItem *target = itemA->z() < itemB->z() ? itemA : itemB;
    QQuickItem *previous = target == itemA ? itemB : itemA;
    m_masterItem = target;
    m_slaveItem = previous;

    JovTransition transition;
    transition.setTypeNumber(config->transTypeNumber());
    transition.setDirections(config->transDirections());
    transition.setDuration(config->transDuration());
    transition.setColor(config->transColor());
    transition.setAngle(config->transAngle());
    const int type = transition.typeNumber();
    if (type != JovDefs::TransitionType_Random
        && (type < JovDefs::TransitionType_Fade || type > JovDefs::TransitionType_PageCurl))
        return;

    auto *preview = new JovFragShaderTransition;
    preview->setScreenId(0);
    preview->setEngine(qmlEngine(itemA->parentItem()));
    preview->setTransition(transition);
    preview->setParentItem(itemA->parentItem());
    preview->setTargetVisualItem(target);
    preview->setTargetVisualItemId(JovCommon::getQmlIdFromItem(target));
    preview->setPreviousVisualItem(previous);
    preview->setPreviousVisualItemId(JovCommon::getQmlIdFromItem(previous));
    // The target is raised above the previous item. Since the lower item is taken as the target,
    // the next call with the same pair finds the roles exchanged, and repeated previews go back
    // and forth between the two.
    previous->setZ(6);
    target->setZ(7);
    if (!preview->createItem()) {
        qCDebug(lcJovConfigManager) << "no view for the transition preview";
        delete preview;
        return;
    }
    // the button stays disabled from the start of the run to its end
    connect(preview, &JovAbstractTransitionItem::started, this,
            [this](JovAbstractTransitionItem *t) { onTransitionStarted(t->baseItemId(), t->side()); });
    const auto enableButton = [this](JovAbstractTransitionItem *t) {
        onTransitionStopped(t->baseItemId(), t->side());
    };
    connect(preview, &JovAbstractTransitionItem::stopped, this, enableButton);
    connect(preview, &JovAbstractTransitionItem::finished, this, enableButton);
    // Connected after the slot that enables the button, and slots run in the order of their
    // connection, so the button is back before the transition is scheduled for deletion.
    connect(preview, &JovAbstractTransitionItem::finished, this, &JovConfigManager::onPreviewTransitionFinished);
    preview->start();
}

void JovConfigManager::onPreviewTransitionFinished()
{
    // The transition is still inside its own signal here, so it is deleted later from the event
    // loop and not at once. Called other than through a signal, sender is null and nothing is
    // deleted.
    if (QObject *transition = sender())
        transition->deleteLater();
}

// Disables the recorded button whichever transition reports, since the id and side are ignored.
// While disabled, the button takes no clicks that could start a second preview. A preview without
// a button is allowed.
void JovConfigManager::onTransitionStarted(const QString &transitionId, JovDefs::TransitionSide side)
{
    Q_UNUSED(transitionId)
    Q_UNUSED(side)
    if (m_previewButton)
        m_previewButton->setEnabled(false);
}

void JovConfigManager::onTransitionStopped(const QString &transitionId, JovDefs::TransitionSide side)
{
    Q_UNUSED(transitionId)
    Q_UNUSED(side)
    if (m_previewButton)
        m_previewButton->setEnabled(true);
}

// ---- Clipboard and cursor ----

void JovConfigManager::clearClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->clear(QClipboard::Clipboard);
}

void JovConfigManager::changeCursorShape(Qt::CursorShape shape)
{
    // Qt keeps override cursors on a stack. Changing the top one instead of pushing another means
    // that repeated calls add at most one entry, which a single restoreOverrideCursor takes off.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

} // namespace Pyra
