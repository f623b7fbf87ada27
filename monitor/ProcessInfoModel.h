#pragma once

#include "JovPmDefs.h"
#include "Manager.h"
#include "ProcessInfo.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

class QThread;
class QTimer;

// The player's windows as read from its settings database, with their monitoring state; owns
// the supervisor and its thread.
class ProcessInfoModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Columns { Column_WindowId = 0, Column_Name = 1, Column_AutoStart = 2, Column_Update = 3, ColumnCount = 4 };

    static constexpr int BusyTimeoutMs = 5000;
    static constexpr int ReadAgainMs = 1000;

    explicit ProcessInfoModel(const QString &appDataFolderPath, QObject *parent = nullptr);
    ~ProcessInfoModel() override;

    bool initialize();
    bool initDatabase();
    bool updateInfoList();
    [[nodiscard]] QSqlDatabase getDatabase() const;
    [[nodiscard]] static QString getDatabaseConnectionName();
    // This thread's read-only connection to the player's database at path (not opened yet).
    [[nodiscard]] static QSqlDatabase databaseConnection(const QString &path);
    [[nodiscard]] QString databasePath() const { return m_databasePath; }
    // Whether the last check of the player's database passed.
    [[nodiscard]] bool initialized() const { return m_initialized; }
    // Whether the window list was read from the database at least once: only such a list may be
    // saved as the monitored windows.
    [[nodiscard]] bool listRead() const { return m_listRead; }

    // Starts monitoring; while the database check has failed, it checks and lists the windows again
    // first, since the player may have made its settings since.
    void startManager();
    void stopManager();

    void addMonitoringTarget(const QString &wid);
    void removeMonitoringTarget(const QString &wid);
    void addMonitoringAllTargets();
    void removeMonitoringAllTargets();

    [[nodiscard]] QMap<QString, ProcessInfo> getMonitoringInfoList() const;
    bool setProcessState(const QString &wid, JovPmDefs::ProcessStates state);
    [[nodiscard]] ProcessInfo getProcessInfo(const QString &wid, qint64 *row) const;

    [[nodiscard]] QList<ProcessInfo> infoList() const;
    void startProcess(const QString &wid);
    void stopProcess(const QString &wid);
    void setProcessMonitoring(const QString &wid, bool monitoring);

    // The supervisor and its thread while they exist.
    [[nodiscard]] Manager *manager() const { return m_manager; }
    [[nodiscard]] QThread *managerThread() const { return m_managerThread; }

    [[nodiscard]] static QString stateText(int state);
    [[nodiscard]] static QString stateIconPath(int state);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void sendMessage(const QString &msg, JovPmDefs::MessageTypes type);
    void requestToStartManager();
    void requestToStopManager();
    void requestToQuitManager();
    void requestToStartProcess(QString wid);
    void requestToStopProcess(QString wid, bool preCheck = true);
    void requestToAddMonitoringTarget(QString wid);
    void requestToAddMonitoringTargets(QList<QString> wids);
    void requestToRemoveMonitoringTarget(QString wid);
    void requestToRemoveMonitoringTargets(QList<QString> wids);
    void allThreadFinished();
    void managerStateChanged(Manager::States state);
    void allTargetsMonitored();
    void allTargetsUnmonitored();
    void partialTargetsMonitored();

public slots:
    void quitManager();

private slots:
    void onFailedToStartProcess(const QString &wid, const QString &msg);
    void onSucceededToStartProcess(const QString &wid);
    void onFailedToStopProcess(const QString &wid, const QString &msg);
    void onSucceededToStopProcess(const QString &wid);
    void onFaildToFindProcessWorking(QString wid);
    void onSucceededToFindProcessWorking(QString wid);
    void onMonitoringTargetAdded(QString wid);
    void onMonitoringTargetsAdded(QList<QString> wids);
    void onMonitoringTargetRemoved(QString wid);
    void onMonitoringTargetsRemoved(QList<QString> wids);
    void onManagerStateChanged(Manager::States state);
    void onManagerThreadDestroyed();
    void sendMonitoringTargetsToManager();
    void onProcessUnmonitored(QString wid);
    void onProcessNotAnswering(QString wid);
    void onProcessAnsweringAgain(QString wid);

private:
    // Marks the rows of the ids as monitored (or not) with the given state, then reports the
    // resulting all/partial/none signal.
    void applyMonitoring(const QList<QString> &wids, bool monitoring);
    [[nodiscard]] QList<QString> widsWithMonitoring(bool monitoring) const;
    void setMonitoredRowsReady();
    // While the database cannot be read, it is looked at again every second; once the list is
    // read, the monitored windows go to the supervisor, which starts if it was to start then.
    void readListLater();
    void readListAgain();

    QList<ProcessInfo> m_rows;
    mutable QMutex m_listMutex;
    QString m_appDataFolderPath;
    QString m_databasePath;
    QPointer<Manager> m_manager;
    bool m_initialized = true;
    bool m_listRead = false;
    bool m_startWhenRead = false; // monitoring was to start when the list could not be read
    bool m_quietChecks = false; // a check that is repeated says its failure only once
    QTimer *m_readAgainTimer = nullptr;
    QPointer<QThread> m_managerThread;
};
