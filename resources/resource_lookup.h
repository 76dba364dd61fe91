// Bitmap resources of the plug-in's own library, by numeric identifier, with
// one interface on every platform. The bytes are those of a Windows bitmap
// resource: the 40-byte header, the palette if any, then the rows bottom-up.
#pragma once

#include <cstddef>
#include <cstdint>

struct ResourceBytes {
    const uint8_t* data;
    size_t size;
};

// False when the library carries no bitmap of that identifier.
bool findBitmapResource(int id, ResourceBytes* out);
