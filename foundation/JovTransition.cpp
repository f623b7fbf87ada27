/*
 * Holds the type, directions, duration, colour and angle of a transition and reports changes
 * through signals. The types are described by one static table that both the setters and the
 * static lookups use: the type number picks a row, and the row gives the name, the accepted
 * directions and the default one. Since the accepted directions depend on the type, set the type
 * first and the direction after it; setting the type again, even to the same number, drops the
 * chosen direction. copyFrom carries a whole state over and does the work of the copy constructor
 * and the assignment.
 */
#include "JovTransition.h"

namespace Pyra {

using namespace JovDefs;

JovTransition::JovTransition(QObject *parent)
    : QObject(parent)
    , m_typeName(typeNameByNumber(TransitionType_None))
{
    // The type number already has this value from its initialiser, so the call emits nothing and
    // just sets the directions, to 0.
    setTypeNumber(TransitionType_None);
    // type 0 accepts no direction, so the default is stored directly
    m_duration = 500;
    m_directions = Direction_LeftToRight;
}

JovTransition::JovTransition(const JovTransition &other)
    : QObject(nullptr)
{
    // The copy has no parent, whatever the other object has, so whoever makes it owns it. Nothing
    // is connected to it yet, so the signals of copyFrom reach nobody here.
    copyFrom(other);
}

JovTransition &JovTransition::operator=(const JovTransition &other)
{
    return copyFrom(other);
}

// The old values are kept so that the signals can wait until the last field is assigned: a slot
// called by the first signal already sees the whole new state. Fields that compare equal stay
// silent. The parent and the connections are not copied.
JovTransition &JovTransition::copyFrom(const JovTransition &other)
{
    const int oldDirections = m_directions;
    const int oldDuration = m_duration;
    const QString oldTypeName = m_typeName;
    const QString oldTypeNameAsTranslated = m_typeNameAsTranslated;
    const int oldTypeNumber = m_typeNumber;
    const bool oldUsingCommonSettings = m_usingCommonSettings;
    const TransitionSide oldSide = m_side;
    const QColor oldColor = m_color;
    const double oldAngle = m_angle;

    m_directions = other.m_directions;
    m_duration = other.m_duration;
    m_typeName = other.m_typeName;
    m_typeNameAsTranslated = other.m_typeNameAsTranslated;
    m_typeNumber = other.m_typeNumber;
    m_usingCommonSettings = other.m_usingCommonSettings;
    m_side = other.m_side;
    m_color = other.m_color;
    m_angle = other.m_angle;

    if (m_typeNumber != oldTypeNumber)
        emit typeNumberChanged(m_typeNumber);
    if (m_typeName != oldTypeName)
        emit typeNameChanged(m_typeName);
    if (m_typeNameAsTranslated != oldTypeNameAsTranslated)
        emit typeNamesAsTranslatedChanged(m_typeNameAsTranslated);
    if (m_directions != oldDirections)
        emit directionsChanged(m_directions);
    if (m_duration != oldDuration)
        emit durationChanged(m_duration);
    if (m_usingCommonSettings != oldUsingCommonSettings)
        emit usingCommonSettingsChanged(m_usingCommonSettings);
    if (m_side != oldSide)
        emit sideChanged(m_side);
    if (m_color != oldColor)
        emit colorChanged(m_color);
    if (m_angle != oldAngle)
        emit angleChanged(m_angle);
    return *this;
}

void JovTransition::setTypeNumber(int number)
{
    const int old = m_typeNumber;
    // An unknown number is stored as it is, but its lookup falls back to the table's first row, so
    // the name becomes that of None and the directions become 0.
    m_typeNumber = number;
    // every call resets the directions to the type's default, silently
    m_directions = getTypeNameValue(number).defaultDirection;
    if (number == old)
        return;
    // The name is set after this signal, so a slot connected to it still reads the old type name.
    emit typeNumberChanged(number);
    setTypeName(typeNameByNumber(number));
}

// Changes the text alone and leaves the type number as it is. To choose a type by its name, pass
// the result of typeNumberByName to setTypeNumber.
void JovTransition::setTypeName(const QString &name)
{
    if (m_typeName == name)
        return;
    m_typeName = name;
    emit typeNameChanged(name);
}

void JovTransition::setTypeNameAsTranslated(const QString &name)
{
    if (m_typeNameAsTranslated == name)
        return;
    m_typeNameAsTranslated = name;
    emit typeNamesAsTranslatedChanged(name);
}

void JovTransition::setDuration(int ms)
{
    if (m_duration == ms)
        return;
    m_duration = ms;
    emit durationChanged(ms);
}

void JovTransition::setDirections(int bits)
{
    const TypeNameValue row = getTypeNameValue(m_typeNumber);
    // One shared bit is enough for the request to be stored whole, bits outside the mask included.
    // With no shared bit the default is taken: Fade has mask 0, so whatever is asked for ends as
    // 0.
    const int value = (bits & row.directionMask) ? bits : row.defaultDirection;
    if (m_directions == value)
        return;
    m_directions = value;
    emit directionsChanged(value);
}

void JovTransition::setDirection(JovDefs::Direction direction)
{
    setDirections(direction);
}

void JovTransition::setAngle(double angle)
{
    // An exact comparison: the smallest difference counts as a change, and a NaN, being unequal to
    // itself, emits on each call.
    if (m_angle == angle)
        return;
    m_angle = angle;
    emit angleChanged(angle);
}

QList<JovTransition::TypeNameValue> JovTransition::typeNameValues()
{
    // built once, in the language installed at that moment
    static const QList<TypeNameValue> table = [] {
        const int sides
            = Direction_LeftToRight | Direction_TopToBottom | Direction_RightToLeft | Direction_BottomToTop;
        const int inOut = Direction_ToInside | Direction_ToOutside;
        const int curl = Direction_Curl | Direction_Uncurl;
        // The columns follow the field order of TypeNameValue. The None row must stay first,
        // because getTypeNameValue falls back to the first row.
        return QList<TypeNameValue> {
            { TransitionType_None, tr("None"), 0, 0, false, false, 0.0 },
            { TransitionType_Common, tr("Common"), 0, 0, false, false, 0.0 },
            { TransitionType_Fade, tr("Fade"), 0, 0, false, false, 0.0 },
            { TransitionType_FadeViaColor, tr("Fade via Color"), 0, 0, true, false, 0.0 },
            { TransitionType_Wipe, tr("Wipe"), sides, Direction_LeftToRight, false, false, 0.0 },
            { TransitionType_Blind, tr("Blind"), sides, Direction_LeftToRight, false, false, 0.0 },
            { TransitionType_Slide, tr("Slide"), sides, Direction_LeftToRight, false, false, 0.0 },
            { TransitionType_Scroll, tr("Scroll"), sides, Direction_LeftToRight, false, false, 0.0 },
            { TransitionType_Star, tr("Star"), inOut, Direction_ToOutside, false, false, 0.0 },
            { TransitionType_Circle, tr("Circle"), inOut, Direction_ToOutside, false, false, 0.0 },
            { TransitionType_PageCurl, tr("Page Curl"), curl, Direction_Curl, false, true, 0.0 },
            { TransitionType_Random, tr("Random"), Direction_Random, Direction_Random, true, false, 0.0 },
        };
    }();
    return table;
}

// The names come in table order, so a position in this list is a row position and need not equal
// the type number.
QStringList JovTransition::typeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TypeNameValue &row : typeNameValues())
            list.append(row.name);
        return list;
    }();
    return names;
}

QString JovTransition::typeNameByNumber(int number)
{
    return getTypeNameValue(number).name;
}

// Matches exactly, case included, against the names as they were translated when the table was
// built. An unknown name gives None.
int JovTransition::typeNumberByName(const QString &name)
{
    for (const TypeNameValue &row : typeNameValues()) {
        if (row.name == name)
            return row.number;
    }
    return TransitionType_None;
}

JovTransition::TypeNameValue JovTransition::getTypeNameValue(int number)
{
    const QList<TypeNameValue> table = typeNameValues();
    for (const TypeNameValue &row : table) {
        if (row.number == number)
            return row;
    }
    return table.first();
}

// Keeps the bits that the type accepts. Unlike setDirections it puts no default in place of an
// empty result, so a type with mask 0, or an unknown number, gives 0.
int JovTransition::matchedDirections(int type, int directions)
{
    return directions & getTypeNameValue(type).directionMask;
}

} // namespace Pyra
