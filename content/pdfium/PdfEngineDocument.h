#pragma once

#include <QBuffer>
#include <QPdfDocument>

// A document of the PDF engine. Members are destroyed in reverse order: the document goes before the
// buffer it may still read from.
struct PdfEngineDocument
{
    QBuffer buffer; // reads the caller's bytes in place for documents loaded from memory
    QPdfDocument pdf;
};
