#pragma once

#include "JovSubWindowItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace Pyra {

// The sub windows of the window page, kept in ascending order of window id. Owns its items.
class JovSubWindowItemModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemCountChanged)

public:
    enum Roles {
        ConfigRole = Qt::UserRole + 1, // 257
        InitialEditRole,
        RunningRole,
        WidRole,
        WindowRectRole,
        WindowNameRole,
        AutoStartRole,
        WindowStateRole,
        WindowPinningRole, // 265
    };
    Q_ENUM(Roles)

    explicit JovSubWindowItemModel(QObject *parent = nullptr);
    ~JovSubWindowItemModel() override;

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool setData(const QString &id, const QVariant &value, int role);
    Q_INVOKABLE bool setData(int row, const QString &roleName, const QVariant &value);

    [[nodiscard]] int itemCount() const;
    // exact match of the id
    [[nodiscard]] QModelIndex getIndexById(const QString &id) const;
    // id compared ignoring case
    [[nodiscard]] JovSubWindowItem *item(const QString &id) const;

    // Takes the item into the list at its place by id; with replace, an id already listed keeps
    // its row and the passed item is deleted.
    void updateSubWindowItem(JovSubWindowItem *item, bool replace);
    void deleteSubWindowItem(JovSubWindowItem *item);

    // true when no other listed item (row index excepted) has that name
    Q_INVOKABLE bool validateSubWindowName(const QString &name, qsizetype index = -1) const;
    Q_INVOKABLE void forceEmitPropertyChanged(const QString &id, const QString &roleName);

signals:
    void itemCountChanged();

private:
    [[nodiscard]] int roleByName(const QString &roleName) const;

    QList<JovSubWindowItem *> m_items;
};

} // namespace Pyra
