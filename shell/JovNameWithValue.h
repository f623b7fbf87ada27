/*
 * Declares a name and value pair that QML can read, write and bind to. Equality and ordering look
 * at the name alone, through compare(), while isMatch() takes the value in as well.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Pyra {

// A display name with a value, handed to QML in lists (year and day names of the date picker).
class JovNameWithValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit JovNameWithValue(QObject *parent = nullptr);
    JovNameWithValue(const QString &name, const QVariant &value, QObject *parent = nullptr);
    JovNameWithValue(const JovNameWithValue &other);
    JovNameWithValue &operator=(const JovNameWithValue &other);

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QVariant value() const { return m_value; }
    void setName(const QString &name);
    void setValue(const QVariant &value);

    // Negative, zero or positive as QString::compare returns it, so this name sorts before, with
    // or after the other.
    [[nodiscard]] int compare(const JovNameWithValue &other, Qt::CaseSensitivity cs) const;
    [[nodiscard]] bool isMatch(const JovNameWithValue &other) const;

    // A pair "a" with 1 and a pair "a" with 2 are equal here but fail isMatch().
    bool operator==(const JovNameWithValue &other) const { return compare(other, Qt::CaseSensitive) == 0; }
    bool operator!=(const JovNameWithValue &other) const { return !(*this == other); }
    bool operator<(const JovNameWithValue &other) const { return compare(other, Qt::CaseSensitive) < 0; }

signals:
    void nameChanged(QString name);
    void valueChanged(QVariant value);

private:
    QString m_name;
    QVariant m_value;
};

} // namespace Pyra

// Lets a QVariant carry the list; it holds plain pointers, so dropping the list frees no item.
Q_DECLARE_METATYPE(QList<Pyra::JovNameWithValue *>)
