/*
 * Fills a flat Qt list model with those entries of a fixed table that a bit filter lets through.
 * The constructor starts with filter -1, and reset swaps the rows later; data and roleNames serve
 * them to views by role. indexNumber and directionByIndexNumber translate between direction bits
 * and a position in the current rows, so a stored row number loses its meaning once reset changes
 * them.
 */
#include "JovDirectionModel.h"

#include "JovDefs.h"

namespace Pyra {

JovDirectionModel::JovDirectionModel(QObject *parent)
    : QAbstractListModel(parent)
{
    reset(-1);
}

const QList<JovDirectionModel::NameAndDirection> &JovDirectionModel::masterList()
{
    // translated once, with the translations installed at first use
    static const QList<NameAndDirection> list {
        { tr("None"), JovDefs::Direction_None },
        { tr("Left to Right"), JovDefs::Direction_LeftToRight },
        { tr("Bottom to Top"), JovDefs::Direction_BottomToTop },
        { tr("Right to Left"), JovDefs::Direction_RightToLeft },
        { tr("Top to Bottom"), JovDefs::Direction_TopToBottom },
        { tr("To Outside"), JovDefs::Direction_ToOutside },
        { tr("To Inside"), JovDefs::Direction_ToInside },
        { tr("Curl"), JovDefs::Direction_Curl },
        { tr("Uncurl"), JovDefs::Direction_Uncurl },
        { tr("Random"), JovDefs::Direction_Random },
    };
    return list;
}

int JovDirectionModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return int(m_rows.size());
}

QVariant JovDirectionModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1 and ends here too.
    if (row < 0 || row >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return m_rows.at(row).name;
    case DirectionRole:
        return m_rows.at(row).direction;
    default:
        return {};
    }
}

QHash<int, QByteArray> JovDirectionModel::roleNames() const
{
    static const QHash<int, QByteArray> names {
        { Qt::DisplayRole, "display" },
        { TextRole, "text" },
        { DirectionRole, "direction" },
    };
    return names;
}

void JovDirectionModel::reset(int filter)
{
    QList<NameAndDirection> picked;
    for (const NameAndDirection &entry : masterList()) {
        // One shared bit is enough: filter 6 takes entries 2 and 4. An entry of 0 shares no bit
        // with anything, so only filter 0 picks it, by the equality test; -1 has all bits set and
        // takes every non-zero entry.
        if (entry.direction == filter || (entry.direction & filter) != 0)
            picked.append(entry);
    }

    bool same = picked.size() == m_rows.size();
    for (int i = 0; same && i < picked.size(); ++i)
        same = picked.at(i).direction == m_rows.at(i).direction;
    // Unchanged rows cause no model reset, which would cost attached views their selection.
    if (same)
        return;

    beginResetModel();
    m_rows = picked;
    endResetModel();
}

// The first row that shares a bit wins. 0 is also the answer when no row does, so it does not
// prove a match.
int JovDirectionModel::indexNumber(int directions) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if ((m_rows.at(i).direction & directions) != 0)
            return i;
    }
    return 0;
}

int JovDirectionModel::directionByIndexNumber(int indexNumber) const
{
    if (indexNumber < 0 || indexNumber >= m_rows.size())
        return 0;
    return m_rows.at(indexNumber).direction;
}

} // namespace Pyra
