#pragma once

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariantList>

class QQmlEngine;

// Helpers for the Quick tests of the schedule viewer and its pickers, as the QML singleton
// TestTools of "VistrelaTest" 1.0: schedule files written with SQL, the default locale, and a
// count of live name objects handed out by the settings back end.
class ScheduleTestTools : public QObject
{
    Q_OBJECT
public:
    explicit ScheduleTestTools(QQmlEngine *engine, QObject *parent = nullptr);

    // Path of a file in a temp folder of this run.
    Q_INVOKABLE [[nodiscard]] QString tempPath(const QString &fileName) const;
    // rows: maps with date, dateType, name, start, end, type, url, extra. Empty on success, else the error.
    Q_INVOKABLE QString createScheduleFile(const QString &path, const QVariantList &rows) const;
    // Writes a file that is no SQLite database.
    Q_INVOKABLE bool writeTextFile(const QString &path, const QString &text) const;

    Q_INVOKABLE void setDefaultLocale(const QString &name) const;
    Q_INVOKABLE [[nodiscard]] QString defaultLocaleName() const;

    // The engine's "configManager" as published by the set-up.
    Q_INVOKABLE [[nodiscard]] QObject *realConfigManager() const;
    // Follows the objects of a name list until they are deleted.
    Q_INVOKABLE void watchObjects(const QVariant &list);
    Q_INVOKABLE [[nodiscard]] int liveWatchedObjects() const { return m_live; }
    Q_INVOKABLE [[nodiscard]] int watchedObjects() const { return m_watched; }
    Q_INVOKABLE void resetWatch();

private:
    QPointer<QQmlEngine> m_engine;
    QTemporaryDir m_dir;
    int m_live = 0;
    int m_watched = 0;
};
