/*
 * Resolves the web guard library's two functions at run time, registers the documents' scheme
 * through the first, and keeps the outcome in one process-wide record that load() fills and
 * guardDocument() calls through.
 */
#include "JovWebGuard.h"

#include "JovWebDocument.h"
#include "webguard/JovWebGuardApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace Pyra {

namespace {

struct Library
{
    // Set before the attempt, so a failed load is not tried again and later callers get the same
    // reason.
    bool tried = false;
    QString why;
    // Stays null unless both functions resolve and the scheme registers, so it also serves as the
    // result of load().
    JovWebGuardDocument guardDocument = nullptr;
};

Library &library()
{
    static Library loaded;
    return loaded;
}

} // namespace

QString JovWebGuard::libraryFolder()
{
    // An application in /opt/app/bin gives /opt/app/Plugins/webguard.
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absoluteFilePath(QStringLiteral("Plugins/webguard"));
}

bool JovWebGuard::load(QString *why)
{
    Library &loaded = library();
    if (!loaded.tried) {
        loaded.tried = true;
        // kept loaded for the life of the process: the engine holds its objects
        QLibrary file(QDir(libraryFolder()).absoluteFilePath(QStringLiteral("libwebguard")));
        const auto registerScheme
            = reinterpret_cast<JovWebGuardRegisterScheme>(file.resolve(JOV_WEB_GUARD_REGISTER_SCHEME));
        const auto guardDocument = reinterpret_cast<JovWebGuardDocument>(file.resolve(JOV_WEB_GUARD_DOCUMENT));
        if (!registerScheme || !guardDocument)
            loaded.why = file.errorString();
        else if (!registerScheme(JovWebDocument::Scheme.toLatin1().constData()))
            loaded.why = QStringLiteral("the web engine started before the scheme of local documents was registered");
        else
            loaded.guardDocument = guardDocument;
    }
    if (why)
        *why = loaded.why;
    return loaded.guardDocument != nullptr;
}

bool JovWebGuard::guardDocument(QObject *profile, JovWebDocument *document)
{
    // Loads on demand; after the first call this only reads the record.
    if (!load())
        return false;
    return library().guardDocument(profile, document, JovWebDocument::Scheme.toLatin1().constData());
}

} // namespace Pyra
