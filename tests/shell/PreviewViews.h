#pragma once

// The transition views a settings preview made under `parent` (named "scr0_trans_...").

#include <QList>
#include <QQuickItem>

inline QList<QQuickItem *> previewTransitionViews(QQuickItem *parent)
{
    QList<QQuickItem *> views;
    const QList<QQuickItem *> children = parent->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName().startsWith(QLatin1String("scr0_trans_")))
            views << child;
    }
    return views;
}
