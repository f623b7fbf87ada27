/*
 * Keeps a name and a value as two observable properties, and copies and compares them; the setters
 * signal a real change, while assigning writes the fields silently.
 */
#include "JovNameWithValue.h"

namespace Pyra {

JovNameWithValue::JovNameWithValue(QObject *parent)
    : QObject(parent)
{
}

JovNameWithValue::JovNameWithValue(const QString &name, const QVariant &value, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_value(value)
{
}

// The QObject base cannot be copied and starts fresh: the copy has no parent and none of the
// source's connections.
JovNameWithValue::JovNameWithValue(const JovNameWithValue &other)
    : QObject(nullptr)
    , m_name(other.m_name)
    , m_value(other.m_value)
{
}

JovNameWithValue &JovNameWithValue::operator=(const JovNameWithValue &other)
{
    m_name = other.m_name;
    m_value = other.m_value;
    return *this;
}

void JovNameWithValue::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void JovNameWithValue::setValue(const QVariant &value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

int JovNameWithValue::compare(const JovNameWithValue &other, Qt::CaseSensitivity cs) const
{
    return QString::compare(m_name, other.m_name, cs);
}

bool JovNameWithValue::isMatch(const JovNameWithValue &other) const
{
    return m_name == other.m_name && m_value == other.m_value;
}

} // namespace Pyra
