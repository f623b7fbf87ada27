/*
 * Serves the sub-window items to QML and views as a flat list, placed by id, and owns them. data()
 * reads an item's fields by role; setData(), by index, by id or by row and role name, writes
 * through the item's setters and then raises dataChanged. No item signal is connected here, so a
 * field changed directly on an item needs forceEmitPropertyChanged() to refresh its role. Items
 * enter by updateSubWindowItem() and leave by deleteSubWindowItem(), which keep rows and item
 * count in step.
 */
#include "JovSubWindowItemModel.h"

#include <QQmlEngine>

namespace Pyra {

JovSubWindowItemModel::JovSubWindowItemModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // the item object stands for the display role too: as text it is the window name
    if (!QMetaType::hasRegisteredConverterFunction<JovSubWindowItem *, QString>()) {
        // Converters are registered for the whole process, hence the check: a second model must
        // not register it again.
        QMetaType::registerConverter<JovSubWindowItem *, QString>(
            [](JovSubWindowItem *item) { return item ? item->windowName() : QString(); });
    }
}

JovSubWindowItemModel::~JovSubWindowItemModel()
{
    qDeleteAll(m_items);
}

int JovSubWindowItemModel::rowCount(const QModelIndex &parent) const
{
    // A list has no rows below a row, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant JovSubWindowItemModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_items.size())
        return {};
    JovSubWindowItem *item = m_items.at(row);
    if (!item)
        return {};
    switch (role) {
    case InitialEditRole:
        return item->initialEdit();
    case RunningRole:
        return item->running();
    case WidRole:
        return item->wid();
    case WindowRectRole:
        return item->windowRect();
    case WindowNameRole:
        return item->windowName();
    case AutoStartRole:
        return item->autoStart();
    case WindowStateRole:
        return item->windowState();
    case WindowPinningRole:
        return item->windowPinning();
    case Qt::DecorationRole:
    case Qt::FontRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::SizeHintRole:
        // styling roles: a view would read the object as a broken style value
        return {};
    default:
        // Qt::DisplayRole ends here with the object itself; asked for text, the variant goes
        // through the converter registered in the constructor.
        return QVariant::fromValue(item);
    }
}

QHash<int, QByteArray> JovSubWindowItemModel::roleNames() const
{
    return {
        { ConfigRole, "config" },
        { InitialEditRole, "initialEdit" },
        { RunningRole, "running" },
        { WidRole, "wid" },
        { WindowRectRole, "windowRect" },
        { WindowNameRole, "windowName" },
        { AutoStartRole, "autoStart" },
        { WindowStateRole, "windowState" },
        { WindowPinningRole, "windowPinning" },
    };
}

// False means that nothing was written: a bad index, a role that is not writable here, such as
// WidRole, or a value equal to the present one. Only a real change raises dataChanged.
bool JovSubWindowItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row();
    if (row < 0 || row >= m_items.size())
        return false;
    JovSubWindowItem *item = m_items.at(row);
    if (!item)
        return false;
    switch (role) {
    case RunningRole:
        if (item->running() == value.toBool())
            return false;
        item->setRunning(value.toBool());
        break;
    case WindowRectRole:
        if (item->windowRect() == value.toRect())
            return false;
        item->setWindowRect(value.toRect());
        break;
    case WindowNameRole:
        if (item->windowName() == value.toString())
            return false;
        item->setWindowName(value.toString());
        break;
    case AutoStartRole:
        if (item->autoStart() == value.toBool())
            return false;
        item->setAutoStart(value.toBool());
        break;
    case WindowStateRole: {
        bool ok = false;
        const int state = value.toInt(&ok);
        // Text that is no number fails here; without the flag it would be read as state 0.
        if (!ok || item->windowState() == state)
            return false;
        item->setWindowState(state);
        break;
    }
    case WindowPinningRole:
        if (item->windowPinning() == value.toBool())
            return false;
        item->setWindowPinning(value.toBool());
        break;
    default:
        return false;
    }
    const QModelIndex changed = this->index(row);
    emit dataChanged(changed, changed, { role });
    return true;
}

bool JovSubWindowItemModel::setData(const QString &id, const QVariant &value, int role)
{
    const QModelIndex index = getIndexById(id);
    if (!index.isValid())
        return false;
    return setData(index, value, role);
}

bool JovSubWindowItemModel::setData(int row, const QString &roleName, const QVariant &value)
{
    const int role = roleByName(roleName);
    if (role < 0)
        return false;
    // A row out of range gives an invalid index, which setData() refuses.
    return setData(index(row), value, role);
}

int JovSubWindowItemModel::itemCount() const
{
    return int(m_items.size());
}

QModelIndex JovSubWindowItemModel::getIndexById(const QString &id) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row) && m_items.at(row)->id() == id)
            return index(row);
    }
    return {};
}

// Ignores case, unlike getIndexById(): "AB" finds an item with id "ab" here but not there.
JovSubWindowItem *JovSubWindowItemModel::item(const QString &id) const
{
    for (JovSubWindowItem *item : m_items) {
        if (item && item->id().compare(id, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// Takes ownership of the item, which is either inserted or deleted. With replace set, an item
// whose id is already listed is deleted and the listed one stays, so the caller must not use its
// pointer afterwards.
void JovSubWindowItemModel::updateSubWindowItem(JovSubWindowItem *item, bool replace)
{
    if (!item)
        return;
    // Starts at the end and moves to the first larger id: for "b" among "a" and "c" the loop stops
    // at i = 1, so "b" becomes row 1.
    int row = int(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        // An empty entry counts as smaller, so the search goes past it.
        const int order = m_items.at(i) ? item->id().compare(m_items.at(i)->id(), Qt::CaseSensitive) : 1;
        if (order < 0) {
            row = i;
            break;
        }
        if (order == 0 && replace) {
            delete item;
            return;
        }
    }
    // QML reads the items through the roles; they stay ours
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    endInsertRows();
    emit itemCountChanged();
}

void JovSubWindowItemModel::deleteSubWindowItem(JovSubWindowItem *item)
{
    const int row = item ? int(m_items.indexOf(item)) : -1;
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    // Deleted only once it is off the list, so that no row points to a freed item.
    delete item;
    endRemoveRows();
    emit itemCountChanged();
}

bool JovSubWindowItemModel::validateSubWindowName(const QString &name, qsizetype index) const
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        // The row at index is left out so that a window may keep its own name; an index of -1
        // checks against all rows.
        if (row != index && m_items.at(row) && m_items.at(row)->windowName() == name)
            return false;
    }
    return true;
}

void JovSubWindowItemModel::forceEmitPropertyChanged(const QString &id, const QString &roleName)
{
    const int role = roleByName(roleName);
    if (role < 0)
        return;
    const QModelIndex index = getIndexById(id);
    if (index.isValid())
        emit dataChanged(index, index, { role });
}

// The hash maps numbers to names, so finding a number by its name means walking through it;
// callers take a negative result as unknown.
int JovSubWindowItemModel::roleByName(const QString &roleName) const
{
    const QByteArray name = roleName.toLatin1();
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

} // namespace Pyra
