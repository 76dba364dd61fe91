/*
 * Loads committed resource files as raw bytes and cuts them to the form a library carries, so
 * tests can compare the two. A failed read is reported to the running test and yields an empty
 * vector, which dibOf passes on as empty.
 */
#include "tests/support/bitmap_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "resources/bitmap_ids.h"
#include "tests/support/test_plugin.h"

const BitmapFile kBitmapFiles[3] = {{AMBIVELL_PANEL_BITMAP, "panel.bmp"},
                                    {AMBIVELL_FADER_BODY_BITMAP, "fader_body.bmp"},
                                    {AMBIVELL_FADER_HANDLE_BITMAP, "fader_handle.bmp"}};

std::vector<uint8_t> readBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    // Stream buffer iterators copy every byte, whitespace included.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readResourceFile(const char* name) {
#ifdef AMBIVELL_RESOURCE_DIR
    return readBinaryFile(std::string(AMBIVELL_RESOURCE_DIR) + "/" + name);
#else
    // Cross builds copy the files beside the test programs.
    return readBinaryFile(programDirectory() + name);
#endif
}

std::vector<uint8_t> dibOf(const std::vector<uint8_t>& file) {
    // Too short to hold the header, so there is nothing after it to return.
    if (file.size() < 14) return {};
    return std::vector<uint8_t>(file.begin() + 14, file.end());
}

uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t readLe32(const uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
    // overflow at 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
