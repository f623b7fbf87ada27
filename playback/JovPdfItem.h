#pragma once

#include "JovImageItem.h"

namespace Pyra {

// One page of a PDF document on screen; the page comes from "PdfImageProvider".
class JovPdfItem : public JovImageItem
{
    Q_OBJECT
public:
    static inline const QString ProviderId = QStringLiteral("PdfImageProvider");

    explicit JovPdfItem(QObject *parent = nullptr);

    [[nodiscard]] QString getSourceUri(const QString &path, int page) const override;
};

} // namespace Pyra
