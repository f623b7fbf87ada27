#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Lumo {
class TeskPdfImageProvider;
}

namespace Pyra {

class JovAbstractMediaItem;
class JovImageProvider;

// Process-wide registry of media item ids; routes the image providers' "served" signals
// to the item whose id the request carried.
class JovMediaItemIdManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxDraws = 100;

    [[nodiscard]] static JovMediaItemIdManager *instance();

    // A new id (32 lower-case hex digits) not held by any living item; empty when none was found.
    [[nodiscard]] QString generateId(JovAbstractMediaItem *item);
    static void releaseId(const QString &id);
    [[nodiscard]] static bool isRegistered(const QString &id);

    static void setImageProvider(JovImageProvider *provider);
    static void setPdfProvider(Lumo::TeskPdfImageProvider *provider);

private:
    JovMediaItemIdManager() = default;

    QMutex m_lock;
    QMap<QString, bool> m_registry;
    // the engine owns the providers and may go first
    QPointer<JovImageProvider> m_imageProvider;
    QPointer<Lumo::TeskPdfImageProvider> m_pdfProvider;
};

} // namespace Pyra
