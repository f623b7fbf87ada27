/*
 * Hashes a file piece by piece, so that a large one needs little memory and the caller's thread
 * can stay responsive.
 */
#include "TeskContentCommon.h"

#include <QCoreApplication>
#include <QFile>

namespace Lumo {

QString TeskContentCommon::getHash(
    const QString &path, QCryptographicHash::Algorithm algorithm, bool processEvents)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(algorithm);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkSize);
        // A read error gives an empty result, not the hash of the part read so far.
        if (file.error() != QFileDevice::NoError)
            return {};
        hash.addData(chunk);
        if (processEvents)
            QCoreApplication::processEvents();
    }
    file.close();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace Lumo
