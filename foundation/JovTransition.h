/*
 * Keeps the settings of a transition behind getters and setters, with signals for changes and
 * static lookups into a table of type descriptions. The type number decides which directions
 * setDirections accepts, so it has to be set before them.
 */
#pragma once

#include "JovDefs.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Pyra {

// One transition between two media items; a QObject used as a copyable value.
// Also owns the process-wide table of transition types.
class JovTransition : public QObject
{
    Q_OBJECT
public:
    // One row of the type table. The fields are filled by position in the source file, so a new
    // field or another order must be matched in each row there.
    struct TypeNameValue
    {
        int number = JovDefs::TransitionType_None;
        QString name;
        // The direction bits the type accepts; 0 means that it takes no direction.
        int directionMask = 0;
        // Taken when a request shares no bit with the mask.
        int defaultDirection = 0;
        // True for Fade via Color and for Random.
        bool useColor = false;
        // True for Page Curl alone; the angle is 0.0 in each row.
        bool useAngle = false;
        double angle = 0.0;
    };

    explicit JovTransition(QObject *parent = nullptr);
    JovTransition(const JovTransition &other);
    JovTransition &operator=(const JovTransition &other);
    // Returns this object, so that operator= can hand the result on.
    JovTransition &copyFrom(const JovTransition &other);

    [[nodiscard]] int typeNumber() const { return m_typeNumber; }
    [[nodiscard]] QString typeName() const { return m_typeName; }
    [[nodiscard]] QString typeNameAsTranslated() const { return m_typeNameAsTranslated; }
    [[nodiscard]] int duration() const { return m_duration; }
    [[nodiscard]] int directions() const { return m_directions; }
    [[nodiscard]] bool isUsingCommonSettings() const { return m_usingCommonSettings; }
    [[nodiscard]] JovDefs::TransitionSide side() const { return m_side; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] double angle() const { return m_angle; }

    void setTypeNumber(int number);
    void setTypeName(const QString &name);
    void setTypeNameAsTranslated(const QString &name);
    void setDuration(int ms);
    void setDirections(int bits);
    void setDirection(JovDefs::Direction direction);
    void setUsingCommonSettings(bool use) { m_usingCommonSettings = use; }
    void setSide(const JovDefs::TransitionSide &side) { m_side = side; }
    void setColor(const QColor &color) { m_color = color; }
    void setAngle(double angle);

    [[nodiscard]] static QList<TypeNameValue> typeNameValues();
    [[nodiscard]] static QStringList typeNames();
    [[nodiscard]] static QString typeNameByNumber(int number);
    [[nodiscard]] static int typeNumberByName(const QString &name);
    [[nodiscard]] static TypeNameValue getTypeNameValue(int number);
    [[nodiscard]] static int matchedDirections(int type, int directions);

signals:
    void typeNumberChanged(Pyra::JovDefs::TransitionTypes number);
    void typeNameChanged(QString name);
    void typeNamesAsTranslatedChanged(QString name);
    void durationChanged(double duration);
    void directionsChanged(Pyra::JovDefs::Directions directions);
    void usingCommonSettingsChanged(bool use);
    void sideChanged(Pyra::JovDefs::TransitionSide side);
    void colorChanged(QColor color);
    void angleChanged(double angle);

private:
    int m_typeNumber = JovDefs::TransitionType_None;
    // Follows the type number through setTypeNumber, but setTypeName can replace it alone.
    QString m_typeName;
    // Empty until it is set or copied; a change of type does not touch it.
    QString m_typeNameAsTranslated;
    int m_duration = 500;
    // May hold bits outside the type's mask: a new object has type None, whose mask is 0, together
    // with this direction.
    int m_directions = JovDefs::Direction_LeftToRight;
    bool m_usingCommonSettings = true;
    JovDefs::TransitionSide m_side = JovDefs::TransitionSide_Head;
    QColor m_color = QColor(0, 0, 0, 255);
    double m_angle = 0.0;
};

} // namespace Pyra

// Lets a QVariant hold a transition by value. This needs the public default and copy constructors,
// which QObject does not supply for copying.
Q_DECLARE_METATYPE(Pyra::JovTransition)
