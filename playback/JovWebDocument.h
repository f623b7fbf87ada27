#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace Pyra {

// A local page (an HTML document of the content folder, or any file:// address of a link file) as
// the web engine sees it: not by its file address, which would open every local file to its scripts,
// but under a scheme of its own whose only files are those of the page's folder. Served: the page
// itself and the files in its folder and below it, other HTML documents that show themselves among
// them. Never served: anything outside that folder (also through symbolic links), the other link files
// (they may hold passwords), the data folder (settings, saved cookies). Its profile sends nothing elsewhere (see JovWebGuard).
class JovWebDocument : public QObject
{
    Q_OBJECT
public:
    static const QString Scheme;
    static const QString Host;

    // documentPath: the page's file.
    explicit JovWebDocument(const QString &documentPath, QObject *parent = nullptr);

    // The address the engine loads for a local address (its query and fragment kept).
    [[nodiscard]] static QUrl servedUrl(const QUrl &fileUrl);
    // Whether the address is one of the documents' scheme.
    [[nodiscard]] static bool isServedUrl(const QUrl &url);

    [[nodiscard]] QString documentPath() const { return m_document; }
    [[nodiscard]] QString folder() const { return m_folder; }

    // The file to send for an address of the scheme, or empty when it is refused.
    Q_INVOKABLE QString servedFile(const QUrl &url) const;
    // The local address behind an address of the scheme; other addresses unchanged.
    [[nodiscard]] QUrl fileUrl(const QUrl &served) const;

private:
    QString m_document;
    QString m_folder;
};

} // namespace Pyra
