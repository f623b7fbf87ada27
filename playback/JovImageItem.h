#pragma once

#include "JovAbstractMediaItem.h"

namespace Pyra {

// An image file on screen: its view (JovImageView) loads the picture through "ImageProvider" and
// runs the motion effect over the display time.
class JovImageItem : public JovAbstractMediaItem
{
    Q_OBJECT
public:
    static inline const QString ViewSource = QStringLiteral("qrc:/MediaItem/JovImageView.qml");
    static inline const QString ProviderId = QStringLiteral("ImageProvider");

    explicit JovImageItem(QObject *parent = nullptr);
    ~JovImageItem() override;

    QQuickItem *createVisualItem() override;
    [[nodiscard]] QString mainItemId() const override;
    // Image-provider URL of the location, with the item id when the item has a node and an id.
    [[nodiscard]] virtual QString getSourceUri(const QString &path, int page) const;

    // Display time of the item in seconds: the setting, or the time written into the file name.
    [[nodiscard]] double durationSec() const;

    // The picture has been in a frame put on screen since the item started.
    [[nodiscard]] bool isContentShown() const override { return m_drawn; }
    // Longest wait for that frame: a window that draws nothing (hidden, no frames) counts the
    // picture shown after it.
    static constexpr int FrameWaitMs = 2000;

public slots:
    void setup() override;
    void start() override;
    void pause() override;
    void stop() override;
    void releaseResources() override;
    void onLoadErrorOccurred();
    // The view has its picture: the item is ready, so it never shows its background in the place of
    // a picture still on its way (a PDF page is drawn after its request has ended).
    void onPictureLoaded();
    // A request that failed fails the item at once; a served one waits for the view's picture.
    void onContentRequested(const QString &id) override;

protected slots:
    void setSource(QQuickItem *view = nullptr);
    void applyValuesToVisualItem(QQuickItem *view = nullptr);

protected:
    [[nodiscard]] QString itemQmlDeclaration() const override;
    [[nodiscard]] QString nodeUri() const;
    [[nodiscard]] int nodePage() const;

private:
    // Waits for the second frame put on screen from now: the first may have been taken before the
    // item was made visible.
    void watchFrames();
    void noteDrawn();

    bool m_pictureLoaded = false;
    bool m_started = false;
    bool m_watching = false;
    bool m_drawn = false;
};

} // namespace Pyra
