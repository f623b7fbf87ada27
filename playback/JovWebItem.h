#pragma once

#include "JovAbstractMediaItem.h"
#include "JovDefs.h"

#include <QString>
#include <QUrl>

class QQuickItem;
class QTimer;

namespace Pyra {

class JovWebLink;
class JovWebLoginScript;

// Media item of a web page named by a link file; its view holds one web engine view.
class JovWebItem : public JovAbstractMediaItem
{
    Q_OBJECT
public:
    static constexpr int FirstDrawTimeoutMs = 10000;

    explicit JovWebItem(QObject *parent = nullptr);
    ~JovWebItem() override;

    QQuickItem *createVisualItem() override;
    [[nodiscard]] QString mainItemId() const override;

    [[nodiscard]] JovDefs::PlayingState state() const { return m_webState; }
    [[nodiscard]] bool loadOnStart() const { return m_loadOnStart; }
    void setLoadOnStart(bool loadOnStart) { m_loadOnStart = loadOnStart; }
    [[nodiscard]] bool muted() const { return m_muted; }
    [[nodiscard]] QString webUrl() const { return m_webUrl; }
    [[nodiscard]] JovWebLoginScript *loginScript() const { return m_loginScript; }
    // On screen from its start, drawn or not: a page still loading shows the background.
    // Hidden, the view turns transparent: it stays visible to the web engine.
    [[nodiscard]] bool isVisible() const override;
    void setVisible(bool visible) override;
    [[nodiscard]] bool isContentShown() const override { return m_webState == JovDefs::PlayingState_Started; }

    [[nodiscard]] static QString getUrlLow(const QString &path, const QString &defaultUrl);

    // The view answers a page's password request with the link's credentials only for these.
    Q_INVOKABLE bool isLinkOrigin(const QUrl &url) const;
    // The address a loaded page has for the link file and its login script: a local page's file
    // address rather than the one the engine loads it by.
    Q_INVOKABLE QString linkAddress(const QUrl &loaded) const;
    // The view cannot show the page: the item fails, and the walk goes on without it.
    Q_INVOKABLE void failLater(const QString &reason);

signals:
    void stateChanged(Pyra::JovDefs::PlayingState oldState, Pyra::JovDefs::PlayingState newState);

public slots:
    void setup() override;
    void start() override;
    void pause() override;
    void stop() override;
    void releaseResources() override;
    void setMuted(bool muted);
    void onRecentlyAudiableChanged(bool audiable);
    void onLoadStarted();
    void onLoadStopped();
    void onLoadSucceeded();
    void onLoadFailed();
    void onFirstDraw();

protected slots:
    void applyValuesToVisualItem(QQuickItem *item = nullptr);
    void connectConfigSignals();
    void updateBackgroundColor(QQuickItem *item = nullptr);
    void setState(Pyra::JovDefs::PlayingState state);

protected:
    [[nodiscard]] QString itemQmlDeclaration() const override;

private:
    [[nodiscard]] QString nodePath() const;
    void takeProfile(QQuickItem *view, const JovWebLink &link);

    bool m_loadOnStart = false;
    bool m_muted = true;
    JovDefs::PlayingState m_webState = JovDefs::PlayingState(0);
    bool m_audibilityGuard = false;
    QString m_webUrl;
    QString m_documentPath;
    JovWebLoginScript *m_loginScript = nullptr;
    QTimer *m_firstDrawTimer = nullptr;
};

} // namespace Pyra
