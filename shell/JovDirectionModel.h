/*
 * Declares a list model that QML can refilter with reset and query both ways, from bits to row and
 * from row to bits.
 */
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

namespace Pyra {

// Directions of the chosen transition type, picked from one fixed list by a bit filter.
class JovDirectionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct NameAndDirection
    {
        QString name;
        int direction = 0;
    };

    // Roles below Qt::UserRole are Qt's own, so these start past it.
    enum Roles {
        TextRole = Qt::UserRole + 1,
        DirectionRole,
    };

    explicit JovDirectionModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void reset(int filter = -1);
    Q_INVOKABLE [[nodiscard]] int indexNumber(int directions) const;
    Q_INVOKABLE [[nodiscard]] int directionByIndexNumber(int indexNumber) const;

private:
    static const QList<NameAndDirection> &masterList();

    // Replaced only in reset, between the model's begin and end calls, so that views never read
    // half-changed rows.
    QList<NameAndDirection> m_rows;
};

} // namespace Pyra
