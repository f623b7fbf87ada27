#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Pyra {

// Reads the licence notice files of the bundle on a thread of its own: the program's own licence
// first, alone, then after a pause every other notice as one text.
class JovGetLicenseText : public QObject
{
    Q_OBJECT
public:
    explicit JovGetLicenseText(QObject *parent = nullptr);

    // The notice files in reading order.
    [[nodiscard]] static QStringList baseNames();
    // "License.txt" with "ja" gives "License_ja.txt"; a name without "." stays as it is.
    [[nodiscard]] QString getFileNameByLocale(const QString &fileName, const QString &locale) const;

    // The folder to read; by default "Resources/LICENSE" beside the program's folder.
    void setFolderPath(const QString &path) { m_folderPath = path; }
    void setPauseMs(int ms) { m_pauseMs = ms; }

signals:
    void licenseTextGotten(QString text);
    void finished();

public slots:
    void start();

private:
    [[nodiscard]] QString folderPath() const;

    QString m_folderPath;
    QString m_text;
    int m_pauseMs = 5000;
};

} // namespace Pyra
