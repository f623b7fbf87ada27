#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace Pyra {

// A local page (an HTML document of the content folder, or any file:// address of a link file) as
// the web engine sees it: not by its file address, which would open every local file to its scripts,
// but under a scheme of its own whose only files are those of the page's folder. Served: the page
// itself and the files in its folder and below it, other HTML documents that show themselves among
// them. Never served: anything outside that folder (also through symbolic links), a file with more
// than one name (a hard link may lead anywhere), hidden files and folders, whatever the player reads
// as a link file under any name (they may hold passwords), the script files that link files name
// (they may hold passwords too), the data folder (settings, saved cookies). Each request looks at the
// link files of the file's folder and of every folder above it. Its profile sends nothing elsewhere
// (see JovWebGuard).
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
    // Whether a part of the path (relative to the page's folder) begins with a dot.
    [[nodiscard]] static bool hidden(const QString &relativePath);
    // Whether a link file of the file's folder or of a folder above it names it as its script.
    [[nodiscard]] static bool namedByLink(const QString &real);

    QString m_document;
    QString m_folder;
};

} // namespace Pyra
