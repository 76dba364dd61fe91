// The committed resource files, which tests compare against what a built
// library carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BitmapFile {
    int id;
    const char* name;  // file name in resources/
};

// The three bitmaps, by resource identifier.
extern const BitmapFile kBitmapFiles[3];

// The whole file; fails the running test and returns nothing if unreadable.
std::vector<uint8_t> readBinaryFile(const std::string& path);
// A committed file of resources/ by name.
std::vector<uint8_t> readResourceFile(const char* name);

// The bytes a bitmap resource holds: the file without its 14-byte header.
std::vector<uint8_t> dibOf(const std::vector<uint8_t>& file);

uint32_t readLe32(const uint8_t* p);
uint16_t readLe16(const uint8_t* p);
