/*
 * Copies the transition type table once, at construction, and serves it from m_rows as list roles
 * for views and as plain lookups by row or type number. The rows do not change afterwards, so no
 * change signals are needed.
 */
#include "JovTransitionModel.h"

namespace Pyra {

JovTransitionModel::JovTransitionModel(QObject *parent)
    : QAbstractListModel(parent)
{
    const QList<JovTransition::TypeNameValue> table = JovTransition::typeNameValues();
    for (const JovTransition::TypeNameValue &entry : table) {
        // Leaving out this entry means a row need not equal its type number; convert with
        // transitionTypeByIndex and indexNumber.
        if (entry.number != JovDefs::TransitionType_Common)
            m_rows.append(entry);
    }
}

int JovTransitionModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return int(m_rows.size());
}

QVariant JovTransitionModel::data(const QModelIndex &index, int role) const
{
    // An invalid QModelIndex has row -1 and so ends here with an empty QVariant.
    if (!isRow(index.row()))
        return {};
    const JovTransition::TypeNameValue &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return row.name;
    case TypeRole:
        return row.number;
    case DirectionRole:
        return row.directionMask;
    case ColorRole:
        return row.useColor;
    case AngleRole:
        return row.angle;
    default:
        return {};
    }
}

QHash<int, QByteArray> JovTransitionModel::roleNames() const
{
    static const QHash<int, QByteArray> names {
        { Qt::DisplayRole, "display" },
        { TypeRole, "type" },
        { TextRole, "text" },
        { DirectionRole, "direction" },
        { ColorRole, "color" },
        { AngleRole, "angle" },
    };
    return names;
}

int JovTransitionModel::directions(int index) const
{
    return isRow(index) ? m_rows.at(index).directionMask : 0;
}

// Searches the rows in order. A type that is not listed, the left-out Common included, gives 0,
// the same answer as a match in the first row.
int JovTransitionModel::indexNumber(int transType) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).number == transType)
            return i;
    }
    return 0;
}

int JovTransitionModel::transitionTypeByIndex(int index) const
{
    return isRow(index) ? m_rows.at(index).number : 0;
}

bool JovTransitionModel::isUsingColor(int index) const
{
    return isRow(index) && m_rows.at(index).useColor;
}

bool JovTransitionModel::isUsingAngle(int index) const
{
    return isRow(index) && m_rows.at(index).useAngle;
}

} // namespace Pyra
