// The PNG encoding: IHDR, one IDAT deflated by zlib, IEND.
#include <zlib.h>

#include "pictures/png_file.h"

namespace {

// Shifting from the top byte down gives PNG's byte order on any machine: 640 becomes 00 00 02 80.
void putBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<unsigned char>& file, const char type[4], const std::vector<unsigned char>& data) {
    // The length counts the data alone, without the type or the CRC.
    putBigEndian(file, static_cast<uint32_t>(data.size()));
    const size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    uLong crc = crc32(0, Z_NULL, 0);
    // The sum starts at the type and leaves the length out, so even a chunk without data has four
    // bytes to sum.
    crc = crc32(crc, &file[typeAt], static_cast<uInt>(file.size() - typeAt));
    putBigEndian(file, static_cast<uint32_t>(crc));
}

}  // namespace

bool encodePng(const uint8_t* rgb, int width, int height, std::vector<unsigned char>* file) {
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> raw;
    // One extra byte per row holds its filter type: 2 x 2 pixels take 2 * (6 + 1) = 14 bytes.
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + static_cast<size_t>(y) * rowBytes;
        raw.push_back(0);  // filter type None
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // compressBound() gives the worst case, so the buffer is large enough; compress2() then
    // replaces deflatedSize with the length really used.
    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> deflated(deflatedSize);
    if (compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK)
        return false;
    // The caller's vector is assigned only after this point, so a false return leaves it
    // unchanged.
    deflated.resize(deflatedSize);

    *file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // 8 bits a channel, RGB, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    // The format wants IHDR first and IEND last.
    putChunk(*file, "IHDR", header);
    putChunk(*file, "IDAT", deflated);
    putChunk(*file, "IEND", {});
    return true;
}
