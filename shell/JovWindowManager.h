#pragma once

#include "JovSubWindowItem.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QQmlApplicationEngine;
class QThread;

namespace Pyra {

class JovConfig;
class JovScreenItemModel;
class JovSubWindowItemModel;
class JovWindowMonitor;

// The sub windows of one player process for the QML: lists them from the settings database,
// watches and commands them through the window monitor on its worker thread, and writes their rows.
class JovWindowManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Pyra::JovSubWindowItemModel *subWindowItemModel READ subWindowItemModel WRITE
            setSubWindowItemModel NOTIFY subWindowItemModelChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    // Rounds of 100 ms that a delete waits for its sub window to stop before giving up.
    static constexpr int DeleteAfterStoppingMaxRounds = 100;

    JovWindowManager(QQmlApplicationEngine *engine, JovConfig *config, QObject *parent = nullptr);
    ~JovWindowManager() override;

    [[nodiscard]] JovSubWindowItemModel *subWindowItemModel() const;
    void setSubWindowItemModel(JovSubWindowItemModel *model);
    [[nodiscard]] JovScreenItemModel *screenItemModel() const;
    [[nodiscard]] bool loading() const;
    [[nodiscard]] JovConfig *config() const;
    void setConfig(JovConfig *config);

    Q_INVOKABLE void loadSubWindowConfigs();
    Q_INVOKABLE void pauseSubWindowMonitor();
    Q_INVOKABLE void startWindowProcess(const QString &wid);
    Q_INVOKABLE void stopWindowProcess(const QString &wid);
    Q_INVOKABLE void deleteSubWindowItemAfterStopping(const QString &id);
    Q_INVOKABLE void applySubWindowRect(const QString &id);
    Q_INVOKABLE void applySubWindowState(const QString &id);
    Q_INVOKABLE void applySubWindowPinning(const QString &id);
    Q_INVOKABLE void forceEmitPropertyChanged(const QString &wid, const QString &propertyName);

    // Rows of the settings table.
    Q_INVOKABLE Pyra::JovSubWindowItem *addNewSubWindowItem(bool initialEdit = true);
    Q_INVOKABLE bool deleteSubWindowItem(const QString &id);
    Q_INVOKABLE bool deleteSubWindowItem(Pyra::JovSubWindowItem *item);
    Q_INVOKABLE bool saveSubWindowName(const QString &id);
    Q_INVOKABLE bool saveSubWindowAutoStart(const QString &id);
    Q_INVOKABLE bool saveSubWindowRect(const QString &id);
    Q_INVOKABLE bool saveSubWindowState(const QString &id);
    Q_INVOKABLE bool saveSubWindowPinning(const QString &id);
    // 0 no error, 1 empty name, 2 name used by another enabled row, 3 the name could not be saved.
    Q_INVOKABLE int validateWindowName(const QString &name, const QString &id, bool toSave = false);
    Q_INVOKABLE QString getMessage(int code) const;

    // Writes the given columns of one row; keys must be columns of the table (the Id excepted).
    bool updateDataBaseByMapValues(const QString &id, QMap<QString, QVariant> &values);

    // The program the monitor starts for a sub window; the player's own executable unless set.
    void setSubWindowProgram(const QString &program);

signals:
    void subWindowItemModelChanged();
    void subWindowConfigUpdated(Pyra::JovSubWindowItem item);
    void subWindowItemAppended(int index);
    void windowProcessConnectionSucceed(QString wid);
    void windowProcessConnectionFailed(QString wid);
    void failedToStartWindowProcess(QString wid);
    void failedToStopWindowProcess(QString wid);
    void stopWindowProcessAccepted(QString wid);
    void loadingChanged();
    void requestToStartWindowProcess(QString wid);
    void requestToStopWindowProcess(QString wid);
    void finished();
    void sendCommandSetRect(QRect rect, QString wid);
    void sendCommandMoveToScreen(QPoint pos, QString wid);
    void sendCommandSetWindowState(int state, QString wid);
    void sendCommandSetWindowPinning(bool pinning, QString wid);
    void monitorDatabase();

public slots:
    void moveToScreen(QPoint pos, QString wid);
    void onMonitorDatabase();
    void startSubWindowProcesses();
    void quit();

private slots:
    void onWindowProcessRunningChanged(QString wid, bool isRunning);
    void onWindowProcessConnectionFailed(QString wid);
    void onWindowProcessConnectionSucceed(QString wid);
    void onFailedToStartWindowProcess(QString wid, QString message);
    void onFailedToStopWindowProcess(QString wid, QString message);
    void onStopWindowProcessAccepted(QString wid);
    void onWindowNameUpdated(QString wid, QString name);
    void onWindowRectUpdated(QString wid, QRect rect);
    void onAutoStartUpdated(QString wid, bool autoStart);
    void onWindowStateUpdated(QString wid, int state);
    void onWindowPinningUpdated(QString wid, bool pinning);
    void onItemAppended(QList<Pyra::JovSubWindowItem> items);
    void onItemRemoved(QStringList ids);
    void onFaildToSendCommandSetRect(QRect rect, QString id, QString message);
    void onFaildToSendCommandSetWindowState(int state, QString id, QString message);
    void onFaildToSendCommandSetWindowPinning(bool pinning, QString id, QString message);
    void onSubWindowConfigUpdated(Pyra::JovSubWindowItem item);
    void onWindowMonitorThreadFinished();

private:
    void setLoading(bool loading);
    void startMonitor(const QMap<QString, JovSubWindowItem> &items);
    void deleteAfterStoppingRound(const QString &id, int round);
    // One value of the row's Windows group, written only when it differs.
    bool saveWindowsValue(const QString &id, const QString &key, const QVariant &value);

    QQmlApplicationEngine *m_engine = nullptr;
    JovConfig *m_config = nullptr;
    JovSubWindowItemModel *m_subWindowItemModel = nullptr;
    JovScreenItemModel *m_screenItemModel = nullptr;
    bool m_loading = false;
    // cleared when the monitor is destroyed on its thread
    QPointer<JovWindowMonitor> m_monitor;
    QThread *m_monitorThread = nullptr;
    QString m_pendingNewWid;
    bool m_pendingInitialEdit = false;
    QString m_subWindowProgram;
};

} // namespace Pyra
