/*
 * Declares a flat, read-only list model of screens, whose roles QML reaches by the names that
 * roleNames() gives.
 */
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

class QScreen;

namespace Pyra {

// The computer's screens for the move-to-monitor menu, in the order the application reports them.
class JovScreenItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        NameRole = Qt::UserRole + 1, // 257
        GeometryRole,
        ManufacturerRole,
        MonitorModelRole, // 260
    };
    Q_ENUM(Roles)

    explicit JovScreenItemModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private slots:
    void addScreen(QScreen *screen);
    void removeScreen(QScreen *screen);

private:
    // Not owned: the application creates and deletes the screens, so an entry must go when
    // screenRemoved reports it.
    QList<QScreen *> m_screens;
};

} // namespace Pyra
