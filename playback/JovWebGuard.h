#pragma once

#include <QString>

class QObject;

namespace Pyra {

class JovWebDocument;

// The player's side of the web guard library (Plugins/webguard), which keeps local documents to
// their own folder and off the network. It is loaded with the first web profile, never with the
// program, since it brings the web engine's library along.
class JovWebGuard
{
public:
    // Loads the library once and registers the documents' scheme; to be called before the web engine
    // makes its first profile. False, with the reason, when local documents cannot be shown safely.
    static bool load(QString *why = nullptr);
    // Gives the profile to the document alone: its scheme serves the document's folder, and nothing
    // else is reached. False when the library is missing or the profile is not one.
    static bool guardDocument(QObject *profile, JovWebDocument *document);

    // Folder of the library: <application folder>/../Plugins/webguard.
    [[nodiscard]] static QString libraryFolder();

private:
    JovWebGuard() = delete;
};

} // namespace Pyra
