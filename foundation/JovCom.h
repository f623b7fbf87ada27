/*
 * Static calls read and write the two strings held by the object that instance() returns; callers
 * need no object of their own.
 */
#pragma once

#include <QObject>
#include <QString>

namespace Pyra {

// Process-wide configuration folder and window id, set once at start-up.
class JovCom : public QObject
{
    Q_OBJECT
public:
    explicit JovCom(QObject *parent = nullptr);

    static JovCom *instance();

    [[nodiscard]] static QString configDirectoryPath();
    static void setConfigDirectoryPath(const QString &path);
    [[nodiscard]] static QString wid();
    static void setWid(const QString &wid);

    [[nodiscard]] static bool isMatchPath(const QString &a, const QString &b);
    [[nodiscard]] static QString expandEnvironmentVariables(const QString &text);

private:
    // Empty means not set: configDirectoryPath() then builds a default path.
    QString m_configDirectoryPath;
    QString m_wid;
};

} // namespace Pyra
