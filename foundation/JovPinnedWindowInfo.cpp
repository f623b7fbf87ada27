/*
 * Keeps the geometry of a pinned window and turns it into JSON and back. toJsonObject writes both
 * rectangles and the dpi; fromJsonValue reads them without regard to the case of the keys and
 * replaces unusable numbers with defaults, so it yields an object for any input. The window state
 * is not part of the JSON, so an object read back has Qt::WindowNoState. Setters signal a change,
 * while copyFrom and clear do not.
 */
#include "JovPinnedWindowInfo.h"

#include <QVariantMap>

#include <limits>

namespace Pyra {

const QString JovPinnedWindowInfo::MonitorRect = QStringLiteral("MonitorRect");
const QString JovPinnedWindowInfo::MonitorDpi = QStringLiteral("MonitorDpi");
const QString JovPinnedWindowInfo::WindowRect = QStringLiteral("WindowRect");
const QString JovPinnedWindowInfo::X = QStringLiteral("x");
const QString JovPinnedWindowInfo::Y = QStringLiteral("y");
const QString JovPinnedWindowInfo::Width = QStringLiteral("width");
const QString JovPinnedWindowInfo::Height = QStringLiteral("height");

namespace {

// Stores position and size, not the right and bottom edges. An empty QRect() is written as four
// zeros, which rectFromJson turns back into an equal QRect().
QJsonObject rectToJson(const QRect &rect)
{
    const QVariantMap map { { JovPinnedWindowInfo::X, rect.left() },
                            { JovPinnedWindowInfo::Y, rect.top() },
                            { JovPinnedWindowInfo::Width, rect.width() },
                            { JovPinnedWindowInfo::Height, rect.height() } };
    return QJsonObject::fromVariantMap(map);
}

// An integral JSON number within the range of int, otherwise the fallback.
int integerOr(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    const qint64 integer = value.toInteger();
    // 96 passes; 96.5 has no equal integer and 3000000000 is beyond int, so both give the
    // fallback.
    if (double(integer) != number || integer < std::numeric_limits<int>::min()
        || integer > std::numeric_limits<int>::max())
        return fallback;
    return int(integer);
}

// Whether the rectangle's right and bottom edges are ints too.
bool edgesFit(int x, int y, int width, int height)
{
    // The sums are made in 64 bits, since in int they could overflow before the check. With x =
    // 2147483647 a width of 1 fits, as the right edge is x itself, but a width of 2 does not.
    const auto fits = [](qint64 edge) {
        return edge >= std::numeric_limits<int>::min() && edge <= std::numeric_limits<int>::max();
    };
    return fits(qint64(x) + width - 1) && fits(qint64(y) + height - 1);
}

QRect rectFromJson(const QJsonValue &value)
{
    int x = 0, y = 0, width = 0, height = 0;
    // A value that is not an object gives an empty one here, so the loop is skipped and the result
    // is an empty rectangle.
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &key = it.key();
        // Two keys that differ only in case set the same variable, and the later one in the
        // iteration wins. Unknown keys are ignored.
        if (key.compare(JovPinnedWindowInfo::X, Qt::CaseInsensitive) == 0)
            x = integerOr(it.value(), 0);
        else if (key.compare(JovPinnedWindowInfo::Y, Qt::CaseInsensitive) == 0)
            y = integerOr(it.value(), 0);
        else if (key.compare(JovPinnedWindowInfo::Width, Qt::CaseInsensitive) == 0)
            width = integerOr(it.value(), 0);
        else if (key.compare(JovPinnedWindowInfo::Height, Qt::CaseInsensitive) == 0)
            height = integerOr(it.value(), 0);
    }
    // a rectangle whose edges would overflow is refused
    return edgesFit(x, y, width, height) ? QRect(x, y, width, height) : QRect();
}

} // namespace

JovPinnedWindowInfo::JovPinnedWindowInfo(QObject *parent) : QObject(parent) { }

JovPinnedWindowInfo::JovPinnedWindowInfo(const JovPinnedWindowInfo &other) : QObject(nullptr)
{
    copyFrom(other);
}

JovPinnedWindowInfo &JovPinnedWindowInfo::operator=(const JovPinnedWindowInfo &other)
{
    return copyFrom(other);
}

// Assigns the members directly, so no change signals are emitted, and copies the window state too.
JovPinnedWindowInfo &JovPinnedWindowInfo::copyFrom(const JovPinnedWindowInfo &other)
{
    m_windowRect = other.m_windowRect;
    m_windowState = other.m_windowState;
    m_monitorRect = other.m_monitorRect;
    m_monitorDpi = other.m_monitorDpi;
    return *this;
}

void JovPinnedWindowInfo::setWindowRect(const QRect &rect)
{
    if (m_windowRect == rect)
        return;
    m_windowRect = rect;
    emit windowRectChanged(rect);
}

void JovPinnedWindowInfo::setMonitorRect(const QRect &rect)
{
    if (m_monitorRect == rect)
        return;
    m_monitorRect = rect;
    emit monitorRectChanged(rect);
}

void JovPinnedWindowInfo::setMonitorDpi(int dpi)
{
    if (m_monitorDpi == dpi)
        return;
    m_monitorDpi = dpi;
    emit monitorDpiChanged(dpi);
}

bool JovPinnedWindowInfo::isMatch(const JovPinnedWindowInfo &other) const
{
    // The window state counts here although the JSON does not carry it.
    return m_monitorDpi == other.m_monitorDpi && m_windowRect == other.m_windowRect
        && m_monitorRect == other.m_monitorRect && m_windowState == other.m_windowState;
}

void JovPinnedWindowInfo::clear()
{
    // Direct assignments, so listeners are not told. The values must stay the same as the member
    // defaults in the header.
    m_windowRect = QRect();
    m_monitorRect = QRect();
    m_monitorDpi = 72;
    m_windowState = Qt::WindowNoState;
}

QJsonObject JovPinnedWindowInfo::toJsonObject() const
{
    QJsonObject object;
    object.insert(MonitorRect, rectToJson(m_monitorRect));
    object.insert(MonitorDpi, m_monitorDpi);
    object.insert(WindowRect, rectToJson(m_windowRect));
    return object;
}

JovPinnedWindowInfo JovPinnedWindowInfo::fromJsonValue(const QJsonValue &value)
{
    // Starts from the defaults, so a missing key leaves an empty rectangle or 72 dpi. A dpi that
    // is no whole number in the range of int becomes 72 as well; zero and negative ones are
    // accepted.
    JovPinnedWindowInfo info;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &key = it.key();
        if (key.compare(MonitorDpi, Qt::CaseInsensitive) == 0)
            info.setMonitorDpi(integerOr(it.value(), 72));
        else if (key.compare(MonitorRect, Qt::CaseInsensitive) == 0)
            info.setMonitorRect(rectFromJson(it.value()));
        else if (key.compare(WindowRect, Qt::CaseInsensitive) == 0)
            info.setWindowRect(rectFromJson(it.value()));
    }
    return info;
}

} // namespace Pyra
