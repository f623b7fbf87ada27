#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

class QQuickItem;
class QSettings;
class QTimer;

namespace Pyra {

// Auto-login script of one web item: the built-in login script or a script file named by the
// link file, with the delay, confirmation address and field ids it runs with.
class JovWebLoginScript : public QObject
{
    Q_OBJECT
public:
    enum Type {
        Type_None = 0,
        Type_Internal = 1,
        Type_File = 2,
    };

    explicit JovWebLoginScript(QObject *parent = nullptr);

    // Configures the script from an opened link file (group "Lumo").
    void setProperties(QSettings &settings);
    void initProperties();

    Q_INVOKABLE QString script() const;
    Q_INVOKABLE void lazyRun(QQuickItem *item, const QString &funcName, int delay = 0);
    Q_INVOKABLE void setResult(const QVariant &result);
    // True when the script may run after a load of this address: exactly the confirmation
    // address when one is set, else only pages of the link's own origin.
    Q_INVOKABLE bool runsOn(const QString &loadedUrl) const;

    [[nodiscard]] QString scriptPlace() const { return m_scriptPlace; }
    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] int delay() const { return m_delay; }
    [[nodiscard]] QString confirmUrl() const { return m_confirmUrl; }
    [[nodiscard]] QString user() const { return m_user; }
    [[nodiscard]] QString password() const { return m_password; }
    [[nodiscard]] QString userElementId() const { return m_userElementId; }
    [[nodiscard]] QString passwordElementId() const { return m_passwordElementId; }
    [[nodiscard]] QString buttonElementId() const { return m_buttonElementId; }
    [[nodiscard]] QVariant result() const { return m_result; }

    // Address of the link the script belongs to; its origin limits where the script runs.
    [[nodiscard]] QUrl siteUrl() const { return m_siteUrl; }
    void setSiteUrl(const QUrl &url) { m_siteUrl = url; }

    // The text as the content of a single-quoted script string.
    [[nodiscard]] static QString escapeForScriptString(const QString &text);
    [[nodiscard]] static bool isSameOrigin(const QUrl &a, const QUrl &b);

signals:
    void resultChanged(const QVariant &result);

private:
    [[nodiscard]] QString scriptFilePath(const QString &linkFile) const;
    void fillPlaceholders();
    void refuseScriptFile() const;

    QString m_scriptPlace;
    QString m_script;
    int m_type = Type_None;
    int m_delay = 0;
    QString m_confirmUrl;
    QString m_user;
    QString m_password;
    QString m_userElementId;
    QString m_passwordElementId;
    QString m_buttonElementId;
    QVariant m_result;
    QUrl m_siteUrl;
    QTimer *m_timer = nullptr;
};

} // namespace Pyra
