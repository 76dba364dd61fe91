/*
 * Turns the bytes of a PE file into a PeImage. The reader checks the headers, then collects the
 * sections, and only then follows the data directories, because their contents are given as loaded
 * addresses that the section list translates into file offsets. All reading goes through one
 * bounds-checked view, and any malformed table is thrown as an exception that readPeImage turns
 * into false and a message.
 */
#include "tests/support/pe_image.h"

#include <cstdio>
#include <stdexcept>

namespace {

// A bounds-checked little-endian view of the file.
class Bytes {
public:
    // Keeps a reference, so the file's bytes must outlive the view.
    explicit Bytes(const std::vector<uint8_t>& data) : data_(data) {}

    uint32_t u8(uint64_t at) const {
        need(at, 1);
        return byte(at);
    }
    uint32_t u16(uint64_t at) const {
        need(at, 2);
        return byte(at) | (byte(at + 1) << 8);
    }
    uint32_t u32(uint64_t at) const {
        need(at, 4);
        return byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16) | (byte(at + 3) << 24);
    }
    // A zero-terminated name of at most 512 bytes.
    std::string name(uint64_t at) const {
        std::string text;
        for (uint64_t i = at;; ++i) {
            const char c = static_cast<char>(u8(i));
            if (c == 0) return text;
            // The limit stops a damaged name from swallowing the rest of the file.
            if (text.size() == 512) throw std::runtime_error("unterminated name");
            text.push_back(c);
        }
    }
    void need(uint64_t at, uint64_t count) const {
        // Comparing count with what is left, rather than at + count with the size, cannot
        // overflow. Reading nothing right at the end is allowed.
        if (at > data_.size() || count > data_.size() - at) throw std::runtime_error("read beyond the end of the file");
    }

private:
    uint32_t byte(uint64_t at) const { return data_[static_cast<size_t>(at)]; }
    const std::vector<uint8_t>& data_;
};

// Where a section lies in memory and in the file. The public PeSection leaves out the file side,
// which only the address translation needs.
struct RawSection {
    uint32_t rva, virtualSize, fileOffset, fileSize;
};

class Reader {
public:
    Reader(const std::vector<uint8_t>& data, PeImage& image) : data_(data), b_(data), image_(image) {}

    void read() {
        if (b_.u16(0) != 0x5A4D) throw std::runtime_error("no MZ header");
        // The field at 0x3C holds the file offset of the PE signature, since the DOS stub before
        // it varies in length.
        const uint64_t pe = b_.u32(0x3C);
        if (b_.u32(pe) != 0x00004550) throw std::runtime_error("no PE signature");
        const uint64_t coff = pe + 4;
        image_.machine = static_cast<uint16_t>(b_.u16(coff));
        const uint32_t sectionCount = b_.u16(coff + 2);
        const uint32_t optionalSize = b_.u16(coff + 16);
        image_.characteristics = static_cast<uint16_t>(b_.u16(coff + 18));

        const uint64_t optional = coff + 20;
        const uint32_t magic = b_.u16(optional);
        if (magic != 0x10B && magic != 0x20B) throw std::runtime_error("unknown optional header");
        image_.pe32plus = magic == 0x20B;
        // Offset 70 suits both formats: the wider image base of PE32+ takes the place of a field
        // that only PE32 has.
        image_.dllCharacteristics = static_cast<uint16_t>(b_.u16(optional + 70));
        // Four stack and heap sizes grow from 4 to 8 bytes in PE32+, which moves the directory
        // count from 92 to 92 + 16 = 108.
        const uint64_t directoryCountAt = optional + (image_.pe32plus ? 108 : 92);
        const uint32_t directoryCount = b_.u32(directoryCountAt);
        const uint64_t directories = directoryCountAt + 4;
        if (directories + uint64_t{directoryCount} * 8 > optional + optionalSize)
            throw std::runtime_error("data directories beyond the optional header");

        // The table starts where the optional header's stated size ends, not after the last
        // directory.
        const uint64_t sectionTable = optional + optionalSize;
        for (uint32_t i = 0; i < sectionCount; ++i) {
            const uint64_t at = sectionTable + uint64_t{i} * 40;
            b_.need(at, 40);
            std::string name;
            // A name that fills all 8 bytes has no terminating zero, so the count ends the loop
            // too.
            for (int k = 0; k < 8 && b_.u8(at + k); ++k) name.push_back(static_cast<char>(b_.u8(at + k)));
            const RawSection raw{b_.u32(at + 12), b_.u32(at + 8), b_.u32(at + 20), b_.u32(at + 16)};
            raw_.push_back(raw);
            image_.sections.push_back({name, raw.rva, raw.virtualSize, b_.u32(at + 36)});
        }

        // A directory the file does not list comes out as address 0 and size 0, the same as one
        // listed but empty.
        auto directory = [&](uint32_t index, uint32_t* rva, uint32_t* size) {
            *rva = *size = 0;
            if (index >= directoryCount) return;
            *rva = b_.u32(directories + index * 8);
            *size = b_.u32(directories + index * 8 + 4);
        };
        uint32_t rva, size;
        directory(0, &rva, &size);
        image_.exportDirectoryRva = rva;
        image_.exportDirectorySize = size;
        // From here on addresses are translated, so raw_ must already hold every section.
        if (rva) readExports(rva);
        directory(1, &rva, &size);
        // Load-time import entries take 20 bytes with the DLL name's address at 12. The delay-load
        // entries below take 32 with it at 4, so one loop serves both.
        if (rva) readImports(rva, 20, 12, &image_.imports);
        directory(5, &rva, &size);
        image_.relocationsSize = rva ? size : 0;
        directory(13, &rva, &size);
        if (rva) readImports(rva, 32, 4, &image_.delayImports);
        directory(2, &rva, &size);
        if (rva) readResources(rva, size);
    }

private:
    // The file offset of an address in the loaded image.
    uint64_t offset(uint32_t rva) const {
        for (const RawSection& s : raw_) {
            // A virtual size of 0 falls back to the size in the file.
            const uint32_t span = s.virtualSize ? s.virtualSize : s.fileSize;
            if (rva >= s.rva && rva - s.rva < span) {
                // The part of a section beyond its file bytes is zero-filled at load and has no
                // file offset. With rva 0x1000, virtual size 0x2000 and file size 0x600, address
                // 0x1500 maps to fileOffset + 0x500, but 0x1700 is refused.
                if (rva - s.rva >= s.fileSize) throw std::runtime_error("address in uninitialised data");
                return uint64_t{s.fileOffset} + (rva - s.rva);
            }
        }
        throw std::runtime_error("address outside every section");
    }

    void readExports(uint32_t rva) {
        const uint64_t at = offset(rva);
        const uint32_t base = b_.u32(at + 16);
        const uint32_t functionCount = b_.u32(at + 20);
        const uint32_t nameCount = b_.u32(at + 24);
        const uint32_t functions = b_.u32(at + 28);
        const uint32_t names = b_.u32(at + 32);
        const uint32_t ordinals = b_.u32(at + 36);
        // Checked before the counts size a vector and drive the loops.
        if (functionCount > 65536 || nameCount > functionCount) throw std::runtime_error("implausible export table");
        std::vector<bool> named(functionCount, false);
        for (uint32_t i = 0; i < nameCount; ++i) {
            // The ordinal table holds plain indexes into the function table, without the base
            // added.
            const uint32_t index = b_.u16(offset(ordinals) + uint64_t{i} * 2);
            if (index >= functionCount) throw std::runtime_error("export ordinal out of range");
            named[index] = true;
            image_.exports.push_back({b_.name(offset(b_.u32(offset(names) + uint64_t{i} * 4))),
                                      b_.u32(offset(functions) + uint64_t{index} * 4)});
        }
        // Exports by ordinal only are exports too; they get a "#n" name.
        for (uint32_t i = 0; i < functionCount; ++i) {
            const uint32_t address = b_.u32(offset(functions) + uint64_t{i} * 4);
            // An address of 0 is a gap in the numbering, not an export. With base 5, an unnamed
            // function at index 2 is called "#7".
            if (!named[i] && address) image_.exports.push_back({"#" + std::to_string(base + i), address});
        }
    }

    // Appends the DLL name of each entry to into, up to the entry that is all zeros. The table's
    // stated size is not used.
    void readImports(uint32_t rva, uint32_t entrySize, uint32_t nameField, std::vector<std::string>* into) {
        for (uint64_t at = offset(rva);; at += entrySize) {
            b_.need(at, entrySize);
            bool empty = true;
            for (uint32_t k = 0; k < entrySize; ++k) empty = empty && b_.u8(at + k) == 0;
            if (empty) return;
            if (into->size() == 4096) throw std::runtime_error("unterminated import table");
            into->push_back(b_.name(offset(b_.u32(at + nameField))));
        }
    }

    // The resource tree: types, then names, then languages, each level a
    // directory whose entries point into the tree or (last) at the data.
    void readResources(uint32_t rva, uint32_t size) {
        const uint64_t root = offset(rva);
        b_.need(root, size);
        auto entries = [&](uint64_t dir, auto&& each) {
            // The header counts entries with string names and those with numbers separately, but
            // they follow one another in one array.
            const uint32_t count = b_.u16(dir + 12) + b_.u16(dir + 14);
            if (count > 4096) throw std::runtime_error("implausible resource directory");
            for (uint32_t i = 0; i < count; ++i) {
                const uint64_t at = dir + 16 + uint64_t{i} * 8;
                const uint32_t name = b_.u32(at), target = b_.u32(at + 4);
                // The top bit tells a subdirectory from data, and the other 31 bits are an offset
                // from the root of the tree, not from the current directory.
                if ((target & 0x7FFFFFFFu) >= size) throw std::runtime_error("resource entry outside its directory");
                each(name, target);
            }
        };
        auto subdirectory = [&](uint32_t target) {
            if (!(target & 0x80000000u)) throw std::runtime_error("resource data where a directory belongs");
            return root + (target & 0x7FFFFFFFu);
        };
        // The nesting is fixed at three levels, so a directory that points back at itself cannot
        // cause endless recursion.
        entries(root, [&](uint32_t type, uint32_t typeTarget) {
            entries(subdirectory(typeTarget), [&](uint32_t id, uint32_t idTarget) {
                entries(subdirectory(idTarget), [&](uint32_t language, uint32_t dataTarget) {
                    if (dataTarget & 0x80000000u) throw std::runtime_error("resource tree deeper than three levels");
                    const uint64_t entry = root + dataTarget;
                    const uint32_t dataRva = b_.u32(entry), dataSize = b_.u32(entry + 4);
                    PeResource r;
                    // The top bit of a type or id means the rest is the offset of a string. The
                    // raw value is stored, so callers must look at named before they treat either
                    // as a number.
                    r.named = ((type | id) & 0x80000000u) != 0;
                    r.type = type;
                    r.id = id;
                    r.language = language;
                    // Unlike the tree's offsets, the data's place is an address in the loaded
                    // image. Empty data may carry any address, so it is not translated.
                    const uint64_t at = dataSize ? offset(dataRva) : 0;
                    b_.need(at, dataSize);
                    r.data.assign(data_.begin() + static_cast<std::ptrdiff_t>(at),
                                  data_.begin() + static_cast<std::ptrdiff_t>(at + dataSize));
                    image_.resources.push_back(std::move(r));
                });
            });
        });
    }

    const std::vector<uint8_t>& data_;
    Bytes b_;
    PeImage& image_;
    std::vector<RawSection> raw_;
};

}  // namespace

// Goes by the size in memory, so an address in a section's zero-filled tail is found too. The
// pointer is good only while sections stays unchanged.
const PeSection* PeImage::sectionOf(uint32_t rva) const {
    for (const PeSection& s : sections) {
        if (rva >= s.rva && rva - s.rva < s.size) return &s;
    }
    return nullptr;
}

bool readPeImage(const std::vector<uint8_t>& bytes, PeImage* image, std::string* error) {
    *image = PeImage();
    try {
        // After a failure *image keeps whatever was read before the fault.
        Reader(bytes, *image).read();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes->clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
    // fread returns 0 at the end of the file and on an error alike, and only ferror tells them
    // apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool readPeFile(const std::string& path, PeImage* image, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(path, &bytes)) {
        *error = "cannot read " + path;
        return false;
    }
    if (readPeImage(bytes, image, error)) return true;
    *error = path + ": " + *error;
    return false;
}
