#pragma once

#include <QString>

// The machine's platform UUID.
class MacOSUuid
{
public:
    // Upper-case 8-4-4-4-12 text, or empty when the machine id cannot be read.
    [[nodiscard]] static QString getUuidString();
};
