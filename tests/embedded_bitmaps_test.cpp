// The bitmaps as the Linux library carries them: by identifier, byte for byte
// the committed files without their file headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "bitmap_files.h"
#include "resource_lookup.h"

namespace {

TEST(EmbeddedBitmaps, LookupGivesTheFilesBytes) {
    for (const BitmapFile& f : kBitmapFiles) {
        SCOPED_TRACE(f.name);
        ResourceBytes bytes{nullptr, 0};
        ASSERT_TRUE(findBitmapResource(f.id, &bytes));
        // The expected bytes come from the file on disk, so this test needs the bitmap files as
        // well as the embedded copies.
        const std::vector<uint8_t> dib = dibOf(readBitmapFile(f.name));
        ASSERT_EQ(bytes.size, dib.size());
        EXPECT_TRUE(std::equal(dib.begin(), dib.end(), bytes.data));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data) % 4, 0u) << "header fields aligned";
    }
}

TEST(EmbeddedBitmaps, UnknownIdentifiersAreNotFound) {
    // 0x10080 is 65536 + 128, so a lookup that kept only the low 16 bits would take it for 128. A
    // miss must also leave the caller's null pointer as it was.
    for (int id : {0, 1, 2, 127, 131, -128, 0x10080}) {
        ResourceBytes bytes{nullptr, 0};
        EXPECT_FALSE(findBitmapResource(id, &bytes)) << id;
        EXPECT_EQ(bytes.data, nullptr) << id;
    }
}

TEST(EmbeddedBitmaps, BuiltPluginCarriesThem) {
    const char* plugin = std::getenv("AMBIVELL_PLUGIN");
    ASSERT_NE(plugin, nullptr) << "AMBIVELL_PLUGIN names the built library";
    const std::vector<uint8_t> library = readBinaryFile(plugin);
    for (const BitmapFile& f : kBitmapFiles) {
        const std::vector<uint8_t> dib = dibOf(readBitmapFile(f.name));
        // Looks for each bitmap as one unbroken run of bytes in the library, so a compressed or
        // split copy would not be found.
        EXPECT_NE(std::search(library.begin(), library.end(), dib.begin(), dib.end()), library.end()) << f.name;
    }
}

}  // namespace
