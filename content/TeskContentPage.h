#pragma once

#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>

#include <memory>

namespace Lumo {

// The cached images of one page of one content, one per requested size. Size keys are "WxH"
// ("-1x-1" for the natural size) in text order. Look-ups mark the entry found as used now.
class TeskContentPage
{
public:
    struct ImageInfo
    {
        std::shared_ptr<QImage> image;
        QDateTime usedTime;

        [[nodiscard]] bool isNull() const { return !image || image->isNull(); }
    };
    using ImageInfoPtr = std::shared_ptr<ImageInfo>;

    [[nodiscard]] int count() const { return int(m_images.size()); }

    [[nodiscard]] std::shared_ptr<QImage> getImage() const;
    [[nodiscard]] std::shared_ptr<QImage> getImageLarge(const QSize &size) const;
    [[nodiscard]] std::shared_ptr<QImage> getImageExactSize(const QSize &size) const;
    std::shared_ptr<QImage> takeImage(const QSize &size);
    [[nodiscard]] bool hasImage(const QSize &size) const;
    void setImage(const std::shared_ptr<QImage> &image, const QSize &size);
    [[nodiscard]] QDateTime getUsedTime(const QSize &size) const;
    void setUsedTime(const QDateTime &time, const QSize &size);
    void clearAll();
    [[nodiscard]] QDateTime oldestTime(QString *key, bool *valid) const;
    [[nodiscard]] quint64 totalBytes() const;
    [[nodiscard]] QMap<QString, ImageInfoPtr> allImageInfos() const { return m_images; }

    [[nodiscard]] static QString sizeToString(const QSize &size);
    [[nodiscard]] static QSize stringToSize(const QString &text);
    [[nodiscard]] static QDateTime maxDateTime();
    [[nodiscard]] static QDateTime minDateTime();

private:
    static std::shared_ptr<QImage> markUsed(const ImageInfoPtr &info);

    QMap<QString, ImageInfoPtr> m_images;
};

} // namespace Lumo
