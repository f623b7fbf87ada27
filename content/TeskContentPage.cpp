/*
 * Holds the images of one page under their requested size, written as text such as "800x600";
 * QSize() becomes "-1x-1" and marks an image stored without a requested size. Handing out an image
 * through a getter stamps its use time, and oldestTime() compares those stamps to find what to
 * evict. No lock is taken here, so callers must keep threads apart.
 */
#include "TeskContentPage.h"

#include <QDeadlineTimer>

namespace Lumo {

namespace {

// Use times count on from the first use on the monotonic clock, so that a clock set back or ahead
// does not make the newest images look the oldest.
QDateTime useTime()
{
    // Both values are fixed together at the first call. If that was 12:00:00 with the counter at
    // 5000, a counter of 8000 gives 12:00:03.
    static const QDateTime start = QDateTime::currentDateTime();
    static const qint64 startMs = QDeadlineTimer::current().deadline();
    return start.addMSecs(QDeadlineTimer::current().deadline() - startMs);
}

} // namespace

// Changes the record through its pointer, which is why the const getters can renew the use time.
std::shared_ptr<QImage> TeskContentPage::markUsed(const ImageInfoPtr &info)
{
    if (!info)
        return nullptr;
    info->usedTime = useTime();
    return info->image;
}

std::shared_ptr<QImage> TeskContentPage::getImage() const
{
    return markUsed(m_images.value(sizeToString(QSize())));
}

// Returns the first image found that is large enough, not necessarily the smallest such image.
std::shared_ptr<QImage> TeskContentPage::getImageLarge(const QSize &size) const
{
    for (const ImageInfoPtr &info : m_images) {
        if (info->image && info->image->width() >= size.width() && info->image->height() >= size.height())
            return markUsed(info);
    }
    return nullptr;
}

// Compares the requested size in the key, so an image of 800x450 stored for a request of 800x600
// is found under 800x600.
std::shared_ptr<QImage> TeskContentPage::getImageExactSize(const QSize &size) const
{
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        const QSize key = stringToSize(it.key());
        if (key.width() == size.width() && key.height() == size.height())
            return markUsed(it.value());
    }
    return nullptr;
}

std::shared_ptr<QImage> TeskContentPage::takeImage(const QSize &size)
{
    const ImageInfoPtr info = m_images.take(sizeToString(size));
    return info ? info->image : nullptr;
}

bool TeskContentPage::hasImage(const QSize &size) const
{
    return m_images.contains(sizeToString(size));
}

void TeskContentPage::setImage(const std::shared_ptr<QImage> &image, const QSize &size)
{
    const QString key = sizeToString(size);
    if (const ImageInfoPtr existing = m_images.value(key)) {
        // Callers holding the previous image keep it; the record just points to the new one.
        existing->image = image;
        existing->usedTime = useTime();
        return;
    }
    m_images.insert(key, std::make_shared<ImageInfo>(ImageInfo { image, useTime() }));
}

QDateTime TeskContentPage::getUsedTime(const QSize &size) const
{
    const ImageInfoPtr info = m_images.value(sizeToString(size));
    return info ? info->usedTime : QDateTime();
}

void TeskContentPage::setUsedTime(const QDateTime &time, const QSize &size)
{
    if (const ImageInfoPtr info = m_images.value(sizeToString(size)))
        info->usedTime = time;
}

void TeskContentPage::clearAll()
{
    m_images.clear();
}

// When the page is empty, key is left untouched and valid is false.
QDateTime TeskContentPage::oldestTime(QString *key, bool *valid) const
{
    QDateTime best = maxDateTime();
    if (valid)
        *valid = false;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        if (it.value()->usedTime < best) {
            best = it.value()->usedTime;
            if (key)
                *key = it.key();
            if (valid)
                *valid = true;
        }
    }
    return best;
}

// An image object stored under two sizes is counted twice.
quint64 TeskContentPage::totalBytes() const
{
    quint64 total = 0;
    for (const ImageInfoPtr &info : m_images) {
        if (info->image)
            total += quint64(info->image->sizeInBytes());
    }
    return total;
}

QString TeskContentPage::sizeToString(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Reverses sizeToString(): "800x600" gives 800 by 600. Malformed text gives (-1, -1), the same
// result as the key "-1x-1".
QSize TeskContentPage::stringToSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'), Qt::SkipEmptyParts, Qt::CaseInsensitive);
    if (parts.size() != 2)
        return { -1, -1 };
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).toInt(&widthOk, 10);
    const int height = parts.at(1).toInt(&heightOk, 10);
    return widthOk && heightOk ? QSize(width, height) : QSize(-1, -1);
}

// Starting value for the searches for the oldest time, later than the use times they compare.
QDateTime TeskContentPage::maxDateTime()
{
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime);
}

QDateTime TeskContentPage::minDateTime()
{
    // The calendar has no year 0: this value is invalid.
    return QDateTime(QDate(0, 1, 1), QTime(0, 0, 0, 0), Qt::LocalTime);
}

} // namespace Lumo
