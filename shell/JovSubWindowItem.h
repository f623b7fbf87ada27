/*
 * Declares the record of one sub window as a QObject with properties for QML that can also be
 * copied like a value. The fields are private and change one by one through setters that signal,
 * or all at once through copyFrom(), which does not signal. id and wid are one value under two
 * names, as are name and windowName.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QString>

namespace Pyra {

// One sub-window row of the settings table. Copyable, so that copies travel in queued signals,
// lists and maps; the list model and QML use heap instances.
class JovSubWindowItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool initialEdit READ initialEdit WRITE setInitialEdit NOTIFY initialEditChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString windowName READ windowName WRITE setWindowName NOTIFY windowNameChanged)
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString wid READ wid WRITE setWid NOTIFY widChanged)
    Q_PROPERTY(QRect windowRect READ windowRect WRITE setWindowRect NOTIFY windowRectChanged)
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY autoStartChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QDateTime lastUpdated READ lastUpdated WRITE setLastUpdated NOTIFY lastUpdatedChanged)
    Q_PROPERTY(int windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)
    Q_PROPERTY(bool windowPinning READ windowPinning WRITE setWindowPinning NOTIFY windowPinningChanged)

public:
    explicit JovSubWindowItem(QObject *parent = nullptr);
    // Takes over the source's parent too if that lives on the copy's thread; the parent then
    // deletes a copy still alive when it goes itself.
    JovSubWindowItem(const JovSubWindowItem &other);
    JovSubWindowItem &operator=(const JovSubWindowItem &other);
    ~JovSubWindowItem() override = default;

    // Copies all fields, initialEdit included; connections stay with their own objects.
    void copyFrom(const JovSubWindowItem &other);

    [[nodiscard]] bool initialEdit() const { return m_initialEdit; }
    void setInitialEdit(bool value);
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &value);
    // Same field as name(), so a write through either shows in both.
    [[nodiscard]] QString windowName() const { return m_name; }
    void setWindowName(const QString &value);
    [[nodiscard]] QString id() const { return m_wid; }
    void setId(const QString &value);
    [[nodiscard]] QString wid() const { return m_wid; }
    void setWid(const QString &value);
    [[nodiscard]] QRect windowRect() const { return m_windowRect; }
    void setWindowRect(const QRect &value);
    [[nodiscard]] bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool value);
    [[nodiscard]] bool running() const { return m_running; }
    void setRunning(bool value);
    [[nodiscard]] QDateTime lastUpdated() const { return m_lastUpdated; }
    void setLastUpdated(const QDateTime &value);
    [[nodiscard]] int windowState() const { return m_windowState; }
    void setWindowState(int value);
    [[nodiscard]] bool windowPinning() const { return m_windowPinning; }
    void setWindowPinning(bool value);

signals:
    // The signals carry no value: a receiver reads the property, which a setter has already stored
    // by the time it emits.
    void idChanged();
    void widChanged();
    void nameChanged();
    void windowNameChanged();
    void windowRectChanged();
    void autoStartChanged();
    void configChanged();
    void initialEditChanged();
    void runningChanged();
    void lastUpdatedChanged();
    void windowStateChanged();
    void windowPinningChanged();

private slots:
    void onNameChanged();
    void onIdChanged();
    void onWidChanged();
    void onWindowRectChanged();
    void onAutoStartChanged();

private:
    // stores the id; false when unchanged
    bool storeWid(const QString &value);
    // Stores the name without signalling; false when unchanged, which tells the setters to emit
    // nothing.
    bool storeName(const QString &value);

    // JovSubWindowItemModel finds and sorts its rows by this value.
    QString m_wid;
    QString m_name;
    QRect m_windowRect;
    bool m_autoStart = false;
    QDateTime m_lastUpdated;
    bool m_running = false;
    int m_windowState = 0;
    bool m_windowPinning = false;
    bool m_initialEdit = false;
};

} // namespace Pyra

// QVariant and queued signals need the type to be default constructible and copyable, so both
// constructors must stay public.
Q_DECLARE_METATYPE(Pyra::JovSubWindowItem)
