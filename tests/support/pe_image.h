// Reads what a loader sees of a Windows DLL file: machine, exported names
// with their addresses, and the DLLs it imports. Every read is bounds
// checked, so a damaged file gives an error, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeExport {
    std::string name;
    uint32_t rva;
};

struct PeSection {
    std::string name;
    uint32_t rva;
    uint32_t size;
    uint32_t characteristics;
    bool executable() const { return (characteristics & 0x20000000u) != 0; }
};

// One resource, by the three levels of the resource directory.
struct PeResource {
    bool named = false;  // a type or name given as a string, not a number
    uint32_t type = 0, id = 0, language = 0;
    std::vector<uint8_t> data;
};

struct PeImage {
    uint16_t machine = 0;          // 0x14c i386, 0x8664 x86-64
    uint16_t characteristics = 0;  // 0x2000: the file is a DLL
    bool pe32plus = false;
    uint16_t dllCharacteristics = 0;  // 0x40 relocatable at load, 0x100 no execution from data
    uint32_t relocationsSize = 0;     // bytes of base relocations
    std::vector<PeSection> sections;
    std::vector<PeExport> exports;
    uint32_t exportDirectoryRva = 0, exportDirectorySize = 0;
    std::vector<std::string> imports;       // DLL names, load-time imports
    std::vector<std::string> delayImports;  // DLL names, delay-loaded
    std::vector<PeResource> resources;

    const PeSection* sectionOf(uint32_t rva) const;
};

// Parses bytes as a PE file; false and a message in *error if it is not one
// or a table points outside the file.
bool readPeImage(const std::vector<uint8_t>& bytes, PeImage* image, std::string* error);

// The whole file; false if it cannot be read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>* bytes);

// The file at path parsed; false and a message naming it in *error if it
// cannot be read or is no PE file.
bool readPeFile(const std::string& path, PeImage* image, std::string* error);
