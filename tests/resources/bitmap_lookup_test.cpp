// The lookup by identifier: byte for byte the committed files without their
// file headers, and nothing for any other identifier.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/bitmap_files.h"
#include "resources/resource_lookup.h"
#include "tests/support/test_plugin.h"

namespace {

TEST(BitmapLookup, LookupGivesTheFilesBytes) {
    for (const BitmapFile& f : kBitmapFiles) {
        SCOPED_TRACE(f.name);
        ResourceBytes bytes{nullptr, 0};
        ASSERT_TRUE(findBitmapResource(f.id, &bytes));
        const std::vector<uint8_t> dib = dibOf(readResourceFile(f.name));
        ASSERT_EQ(bytes.size, dib.size());
        EXPECT_TRUE(std::equal(dib.begin(), dib.end(), bytes.data));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data) % 4, 0u) << "header fields aligned";
    }
}

TEST(BitmapLookup, UnknownIdentifiersAreNotFound) {
    for (int id : {0, 1, 2, 127, 131, -128, 0x10080}) {
        ResourceBytes bytes{nullptr, 0};
        EXPECT_FALSE(findBitmapResource(id, &bytes)) << id;
        EXPECT_EQ(bytes.data, nullptr) << id;
    }
}

#if !defined(_WIN32)
// The Linux library embeds the same bytes (the DLL's resource section has a
// test of its own).
TEST(EmbeddedBitmaps, BuiltPluginCarriesThem) {
    const std::vector<uint8_t> library = readBinaryFile(pluginPath());
    for (const BitmapFile& f : kBitmapFiles) {
        const std::vector<uint8_t> dib = dibOf(readResourceFile(f.name));
        EXPECT_NE(std::search(library.begin(), library.end(), dib.begin(), dib.end()), library.end()) << f.name;
    }
}
#endif

}  // namespace
