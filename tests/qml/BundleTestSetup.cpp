/*
 * Finds the licence folder of the running bundle and lets QML tests write to it or remove it. Both
 * operations ask licenceFolder first and give up on an empty path, so outside a bundle no file is
 * touched.
 */
#include "BundleTestSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlContext>

QString BundleTestSetup::licenceFolder() const
{
    // never the build tree: only a program inside "<name>.app/Contents/MacOS"
    QDir dir(QCoreApplication::applicationDirPath());
    // The checks run left to right and each cdUp moves dir, so it ends on the .app folder and the
    // path below starts at Contents.
    if (dir.dirName() != QLatin1String("MacOS") || !dir.cdUp() || dir.dirName() != QLatin1String("Contents")
        || !dir.cdUp() || !dir.dirName().endsWith(QLatin1String(".app")))
        return QString();
    return dir.filePath(QStringLiteral("Contents/Resources/LICENSE"));
}

bool BundleTestSetup::writeLicence(const QString &name, const QString &text) const
{
    const QString folder = licenceFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

bool BundleTestSetup::removeLicenceFolder() const
{
    const QString folder = licenceFolder();
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    // A folder that is already absent counts as removed, so clean-up can be repeated.
    return !dir.exists() || dir.removeRecursively();
}

void BundleTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    QmlTestSetup::qmlEngineAvailable(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("bundleSetup"), this);
}
