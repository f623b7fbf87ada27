/*
 * Lists the application's screens as model rows and keeps the rows in step as screens come and go.
 * The constructor takes the present screens and connects to the application's signals; from then
 * on addScreen() and removeScreen() change the list, and data() answers from the live QScreen
 * objects.
 */
#include "JovScreenItemModel.h"

#include <QGuiApplication>
#include <QScreen>

namespace Pyra {

JovScreenItemModel::JovScreenItemModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_screens = QGuiApplication::screens();
    connect(qApp, &QGuiApplication::screenAdded, this, &JovScreenItemModel::addScreen);
    connect(qApp, &QGuiApplication::screenRemoved, this, &JovScreenItemModel::removeScreen);
    for (QScreen *screen : std::as_const(m_screens)) {
        connect(screen, &QScreen::geometryChanged, this, [this, screen] {
            // The row is looked up when the signal comes, since removals shift it: with three
            // screens, taking away row 0 moves the last from row 2 to row 1.
            const int row = int(m_screens.indexOf(screen));
            if (row < 0)
                return;
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, { GeometryRole });
        });
    }
}

int JovScreenItemModel::rowCount(const QModelIndex &) const
{
    return int(m_screens.size());
}

QVariant JovScreenItemModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_screens.size())
        return {};
    const QScreen *screen = m_screens.at(index.row());
    switch (role) {
    case GeometryRole:
        return screen->geometry();
    case ManufacturerRole:
        return screen->manufacturer();
    case MonitorModelRole:
        return screen->model();
    // NameRole and Qt::DisplayRole have no case of their own and end here.
    default:
        return screen->name();
    }
}

QHash<int, QByteArray> JovScreenItemModel::roleNames() const
{
    return {
        { NameRole, QByteArrayLiteral("name") },
        { GeometryRole, QByteArrayLiteral("geometry") },
        { ManufacturerRole, QByteArrayLiteral("manufacturer") },
        { MonitorModelRole, QByteArrayLiteral("monitormodel") },
    };
}

void JovScreenItemModel::addScreen(QScreen *screen)
{
    if (!screen || m_screens.contains(screen))
        return;
    // Append position: with two screens known, the new row is 2.
    const int row = int(m_screens.size());
    beginInsertRows(QModelIndex(), row, row);
    m_screens.append(screen);
    endInsertRows();
}

void JovScreenItemModel::removeScreen(QScreen *screen)
{
    // The pointer is compared and not followed; a screen that is not listed gives -1.
    const int row = int(m_screens.indexOf(screen));
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_screens.removeAt(row);
    endRemoveRows();
}

} // namespace Pyra
