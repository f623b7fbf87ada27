/*
 * Declares a read-only list model whose rows are fixed at construction. Views read it through the
 * roles, while the invokable methods answer for a single row or type number, and isRow guards the
 * access by row in both.
 */
#pragma once

#include "JovTransition.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace Pyra {

// Transition types offered by the settings pages: the type table without "Common".
class JovTransitionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        // Counts up from Qt::UserRole, which is 256, so TypeRole is 257 and AngleRole 261.
        TypeRole = Qt::UserRole + 1,
        TextRole,
        DirectionRole,
        ColorRole,
        AngleRole,
    };

    explicit JovTransitionModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE [[nodiscard]] int directions(int index) const;
    Q_INVOKABLE [[nodiscard]] int indexNumber(int transType) const;
    Q_INVOKABLE [[nodiscard]] int transitionTypeByIndex(int index) const;
    Q_INVOKABLE [[nodiscard]] bool isUsingColor(int index) const;
    Q_INVOKABLE [[nodiscard]] bool isUsingAngle(int index) const;

private:
    // Rejects the -1 that stands for no selection as well as rows past the end.
    [[nodiscard]] bool isRow(int index) const { return index >= 0 && index < m_rows.size(); }

    QList<JovTransition::TypeNameValue> m_rows;
};

} // namespace Pyra
