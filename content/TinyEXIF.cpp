#include "TinyEXIF.h"

#include <cstddef>

#include <libexif/exif-data.h>

namespace TinyEXIF {

EXIFInfo::EXIFInfo(const uint8_t *data, unsigned length)
{
    // Only JPEG data (starting with the SOI marker) carries the EXIF block read here.
    if (!data || length < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return;
    ExifData *exif = exif_data_new();
    if (!exif)
        return;
    // Read the tags as they are: no entries added or repaired.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif, data, length);
    // the main image's directory only: the thumbnail's may hold an orientation of its own
    if (ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data && entry->size >= 2) {
            const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
            if (value >= 1 && value <= 8)
                Orientation = value;
        }
    }
    exif_data_unref(exif);
}

} // namespace TinyEXIF
