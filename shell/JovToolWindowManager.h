#pragma once

#include <QObject>
#include <QString>

class QWindow;

namespace Pyra {

// Lets the QML raise one of its own top-level windows to the tool-window level.
class JovToolWindowManager : public QObject
{
    Q_OBJECT
public:
    explicit JovToolWindowManager(QObject *parent = nullptr);

    // The first window of the application with exactly that object name, or null.
    [[nodiscard]] static QWindow *getWindow(const QString &objectName);

    Q_INVOKABLE void setAsToolWindow(const QString &objectName);
};

} // namespace Pyra
