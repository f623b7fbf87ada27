#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class QQmlEngine;

namespace Pyra {
class JovConfig;
class JovConfigManager;
class JovDirectionModel;
class JovManager;
class JovTransitionModel;
class JovVersionInfo;
} // namespace Pyra

// The program's own objects behind the settings screens, published on the engine's root
// context under their program names: "appconfig" (the main window's settings record on a new
// settings database in a temp folder), "configManager", "transTypeModel", "directionModel" and
// "versionInfo"; on request also the application controller "manager".
class SettingsTestObjects : public QObject
{
    Q_OBJECT
public:
    explicit SettingsTestObjects(QQmlEngine *engine, QObject *parent = nullptr);
    ~SettingsTestObjects() override;

    // Fresh objects on a new database each time; false (and a warning) when the record fails to load.
    Q_INVOKABLE bool publish();
    // The application controller as "manager" (no engine, no screens); needs publish() first.
    Q_INVOKABLE bool publishManager();
    // Sets the names back to null and deletes the objects.
    Q_INVOKABLE void unpublish();

    Q_INVOKABLE [[nodiscard]] QString settingsFolder() const;
    // Every writable property of a second record loaded from the database as stored now;
    // empty (and a warning) when nothing is published or the load fails.
    Q_INVOKABLE [[nodiscard]] QVariantMap storedRecord() const;
    // Rewrites the published record's row as another window process would (a second record given
    // these property values and saved), then reloads the record as the controller does when the
    // database file changes; false (and a warning) when a step fails.
    Q_INVOKABLE bool rewriteStoredRow(const QVariantMap &values);
    // Makes the folder (and its parents); true when it exists afterwards.
    Q_INVOKABLE bool makeFolder(const QString &path) const;
    // Writes a small executable file (owner only), making its folders; true on success.
    Q_INVOKABLE bool writeExecutable(const QString &path, const QString &text) const;
    Q_INVOKABLE [[nodiscard]] QString homePath() const;
    // The file's text; empty when it cannot be read.
    Q_INVOKABLE [[nodiscard]] QString readTextFile(const QString &path) const;
    Q_INVOKABLE bool removeFolder(const QString &path) const;
    // Rows written through the settings database connection so far (SQLite's total_changes()).
    Q_INVOKABLE [[nodiscard]] int databaseWrites() const;
    // The player's compiled translation ("ja"), or none for an empty language; retranslates.
    Q_INVOKABLE bool installTranslation(const QString &language);
    // Catches what the program would open with the system's handler for this URL scheme
    // (until unpublish) instead of handing it to a browser.
    Q_INVOKABLE void catchUrls(const QString &scheme);
    Q_INVOKABLE [[nodiscard]] QStringList caughtUrls() const { return m_caughtUrls; }
    // Where screenshots and other test artefacts go (kept after the run).
    Q_INVOKABLE [[nodiscard]] QString artefactPath(const QString &fileName) const;

public slots:
    void catchUrl(const QUrl &url);

private:
    bool loadStoredRecord(Pyra::JovConfig &record) const;
    void setAll(QObject *config, QObject *manager, QObject *transitions, QObject *directions);

    QQmlEngine *m_engine = nullptr;
    QPointer<Pyra::JovConfig> m_config;
    QPointer<Pyra::JovConfigManager> m_manager;
    QPointer<Pyra::JovTransitionModel> m_transitions;
    QPointer<Pyra::JovDirectionModel> m_directions;
    QPointer<Pyra::JovVersionInfo> m_versionInfo;
    QPointer<Pyra::JovManager> m_controller;
    QStringList m_caughtSchemes;
    QStringList m_caughtUrls;
};
