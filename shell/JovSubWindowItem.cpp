/*
 * Holds the state of one sub window and signals changes of it. The setters return early on an
 * equal value, so a write that changes nothing raises no signal and two-way bindings come to rest.
 * The id and the name each have two property names over one field, so their setters go through
 * storeWid() or storeName() and then emit both signals. Copying goes through copyFrom(), which
 * bypasses the setters.
 */
#include "JovSubWindowItem.h"

namespace Pyra {

JovSubWindowItem::JovSubWindowItem(QObject *parent)
    : QObject(parent)
{
}

JovSubWindowItem::JovSubWindowItem(const JovSubWindowItem &other)
    : QObject(nullptr)
{
    copyFrom(other);
}

JovSubWindowItem &JovSubWindowItem::operator=(const JovSubWindowItem &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

// The fields are written directly, so no change signal is raised: whoever shows this item must
// learn of the new values by other means.
void JovSubWindowItem::copyFrom(const JovSubWindowItem &other)
{
    m_wid = other.m_wid;
    m_name = other.m_name;
    m_windowRect = other.m_windowRect;
    m_autoStart = other.m_autoStart;
    m_lastUpdated = other.m_lastUpdated;
    m_running = other.m_running;
    m_windowState = other.m_windowState;
    m_windowPinning = other.m_windowPinning;
    m_initialEdit = other.m_initialEdit;
    // a parent on another thread cannot take children: the copy then stays parentless
    QObject *parent = other.parent();
    // A source without a parent passes this test too and detaches the item. Otherwise the parent
    // must live on this item's thread, as setParent() requires.
    if (parent != this->parent() && (!parent || parent->thread() == thread()))
        setParent(parent);
}

void JovSubWindowItem::setInitialEdit(bool value)
{
    if (m_initialEdit == value)
        return;
    m_initialEdit = value;
    emit initialEditChanged();
}

bool JovSubWindowItem::storeName(const QString &value)
{
    if (m_name == value)
        return false;
    m_name = value;
    return true;
}

void JovSubWindowItem::setName(const QString &value)
{
    if (!storeName(value))
        return;
    // Both properties read m_name, so a binding on either would go stale if its signal were
    // missing.
    emit nameChanged();
    emit windowNameChanged();
}

void JovSubWindowItem::setWindowName(const QString &value)
{
    if (!storeName(value))
        return;
    emit windowNameChanged();
    emit nameChanged();
}

bool JovSubWindowItem::storeWid(const QString &value)
{
    if (m_wid == value)
        return false;
    m_wid = value;
    return true;
}

void JovSubWindowItem::setId(const QString &value)
{
    if (!storeWid(value))
        return;
    emit idChanged();
    emit widChanged();
}

void JovSubWindowItem::setWid(const QString &value)
{
    if (!storeWid(value))
        return;
    emit widChanged();
    emit idChanged();
}

void JovSubWindowItem::setWindowRect(const QRect &value)
{
    if (m_windowRect == value)
        return;
    m_windowRect = value;
    emit windowRectChanged();
}

void JovSubWindowItem::setAutoStart(bool value)
{
    if (m_autoStart == value)
        return;
    m_autoStart = value;
    emit autoStartChanged();
}

void JovSubWindowItem::setRunning(bool value)
{
    if (m_running == value)
        return;
    m_running = value;
    emit runningChanged();
}

void JovSubWindowItem::setLastUpdated(const QDateTime &value)
{
    // QDateTime compares points in time, so the same moment given in another time zone counts as
    // unchanged and the old value stays.
    if (m_lastUpdated == value)
        return;
    m_lastUpdated = value;
    emit lastUpdatedChanged();
}

void JovSubWindowItem::setWindowState(int value)
{
    if (m_windowState == value)
        return;
    m_windowState = value;
    emit windowStateChanged();
}

void JovSubWindowItem::setWindowPinning(bool value)
{
    if (m_windowPinning == value)
        return;
    m_windowPinning = value;
    emit windowPinningChanged();
}

void JovSubWindowItem::onNameChanged()
{
    emit nameChanged();
}

void JovSubWindowItem::onIdChanged()
{
    // Nothing is stored here; the id is announced again under both of its names.
    emit idChanged();
    emit widChanged();
}

void JovSubWindowItem::onWidChanged()
{
    emit idChanged();
    emit widChanged();
}

void JovSubWindowItem::onWindowRectChanged()
{
    emit windowRectChanged();
}

void JovSubWindowItem::onAutoStartChanged()
{
    emit autoStartChanged();
}

} // namespace Pyra
