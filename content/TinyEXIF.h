#pragma once

#include <cstdint>

namespace TinyEXIF {

// Metadata of a JPEG image read from its bytes; only the orientation is read.
class EXIFInfo
{
public:
    EXIFInfo(const uint8_t *data, unsigned length);

    // EXIF orientation (1 to 8); 0 when the data is no JPEG, has no EXIF block or no valid tag.
    uint16_t Orientation = 0;
};

} // namespace TinyEXIF
