/*
 * Declares the record of a pinned window's place, with Qt properties for the geometry and JSON
 * conversion for storing it. The window state stands apart: it has no property, no signal and no
 * place in the JSON, but it is copied and compared with the rest.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QRect>

namespace Pyra {

// Where a window is pinned: its rectangle, the monitor's rectangle and dpi, and a window state.
// A QObject used as a copyable value.
class JovPinnedWindowInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRect monitorRect READ monitorRect WRITE setMonitorRect NOTIFY monitorRectChanged)
    Q_PROPERTY(QRect windowRect READ windowRect WRITE setWindowRect NOTIFY windowRectChanged)
    Q_PROPERTY(int monitorDpi READ monitorDpi WRITE setMonitorDpi NOTIFY monitorDpiChanged)
public:
    // Key names of the JSON form, used for writing and reading alike. Changing one makes values
    // stored under the old key fall back to defaults.
    static const QString MonitorRect;
    static const QString MonitorDpi;
    static const QString WindowRect;
    static const QString X;
    static const QString Y;
    static const QString Width;
    static const QString Height;

    explicit JovPinnedWindowInfo(QObject *parent = nullptr);
    JovPinnedWindowInfo(const JovPinnedWindowInfo &other);
    JovPinnedWindowInfo &operator=(const JovPinnedWindowInfo &other);
    JovPinnedWindowInfo &copyFrom(const JovPinnedWindowInfo &other);

    [[nodiscard]] QRect windowRect() const { return m_windowRect; }
    [[nodiscard]] QRect monitorRect() const { return m_monitorRect; }
    [[nodiscard]] int monitorDpi() const { return m_monitorDpi; }
    [[nodiscard]] Qt::WindowState windowState() const { return m_windowState; }

    void setWindowRect(const QRect &rect);
    void setMonitorRect(const QRect &rect);
    void setMonitorDpi(int dpi);
    // Stores without a signal, so nobody is told of a new state.
    void setWindowState(Qt::WindowState state) { m_windowState = state; }

    // True only if both rectangles, the dpi and the window state are equal; parent and connections
    // play no part.
    [[nodiscard]] bool isMatch(const JovPinnedWindowInfo &other) const;
    bool operator==(const JovPinnedWindowInfo &other) const { return isMatch(other); }
    bool operator!=(const JovPinnedWindowInfo &other) const { return !isMatch(other); }

    void clear();
    [[nodiscard]] QJsonObject toJsonObject() const;
    [[nodiscard]] static JovPinnedWindowInfo fromJsonValue(const QJsonValue &value);

signals:
    void windowRectChanged(QRect rect);
    void monitorRectChanged(QRect rect);
    void monitorDpiChanged(int dpi);

private:
    QRect m_windowRect;
    QRect m_monitorRect;
    // Also the fallback in fromJsonValue and the value set by clear; the three must agree.
    int m_monitorDpi = 72;
    Qt::WindowState m_windowState = Qt::WindowNoState;
};

} // namespace Pyra

Q_DECLARE_METATYPE(Pyra::JovPinnedWindowInfo)
