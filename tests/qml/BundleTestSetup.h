#pragma once

#include "QmlTestSetup.h"

#include <QString>

// The Quick test set-up of a runner started from inside a bundle-shaped folder (in_bundle.sh):
// adds "bundleSetup", which writes and removes the licence files of that bundle.
class BundleTestSetup : public QmlTestSetup
{
    Q_OBJECT
public:
    // Contents/Resources/LICENSE of the bundle; empty when the program runs outside a bundle.
    Q_INVOKABLE [[nodiscard]] QString licenceFolder() const;
    // Writes the file (UTF-8) into the licence folder, making the folder; true on success.
    Q_INVOKABLE bool writeLicence(const QString &name, const QString &text) const;
    // Removes the licence folder with its files; true when it is gone.
    Q_INVOKABLE bool removeLicenceFolder() const;

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);
};
