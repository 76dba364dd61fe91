// The DLL's resource section, read from the file and through Windows itself:
// the three bitmaps and the manifest, by type, identifier, language and size,
// byte for byte the committed files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/bitmap_files.h"
#include "tests/support/pe_image.h"
#include "tests/support/test_plugin.h"

namespace {

// Windows' own numbers for the resource types RT_BITMAP and RT_MANIFEST.
constexpr uint32_t kBitmap = 2, kManifest = 24;
constexpr uint32_t kEnglishUs = 0x0409;

class PeResources : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tests then share the parsed image and only
    // read it.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(readPeFile(pluginPath(), &image, &error)) << error;
    }
    // Matches numeric identifiers only and ignores the language. The pointer leads into
    // image.resources, so it holds only while that vector is unchanged.
    static const PeResource* find(uint32_t type, uint32_t id) {
        for (const PeResource& r : image.resources)
            if (!r.named && r.type == type && r.id == id) return &r;
        return nullptr;
    }
    static PeImage image;
};

PeImage PeResources::image;

TEST_F(PeResources, ExactlyTheBitmapsAndTheManifestInUsEnglish) {
    std::vector<std::string> found;
    for (const PeResource& r : image.resources) {
        EXPECT_FALSE(r.named);
        EXPECT_EQ(r.language, kEnglishUs) << "type " << r.type << " id " << r.id;
        found.push_back(std::to_string(r.type) + "/" + std::to_string(r.id));
    }
    // Sorted as text, not as numbers: "2/130" comes before "24/2" because '/' orders before '4'. A
    // duplicate resource would stay in the list and fail the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"2/128", "2/129", "2/130", "24/2"}));
}

TEST_F(PeResources, BitmapsAreTheCommittedFiles) {
    for (const BitmapFile& f : kBitmapFiles) {
        SCOPED_TRACE(f.name);
        const PeResource* r = find(kBitmap, static_cast<uint32_t>(f.id));
        ASSERT_NE(r, nullptr);
        const std::vector<uint8_t> dib = dibOf(readResourceFile(f.name));
        // Without this, an unreadable file and an empty resource would compare as equal.
        ASSERT_FALSE(dib.empty());
        EXPECT_EQ(r->data.size(), dib.size());
        EXPECT_TRUE(r->data == dib);
    }
}

TEST_F(PeResources, ManifestIsAnEmptyAssemblyPaddedTo2048Bytes) {
    const PeResource* r = find(kManifest, 2);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->data.size(), 2048u);
    EXPECT_TRUE(r->data == readResourceFile("ambivell.manifest"));
    const std::string text(r->data.begin(), r->data.end());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("<?xml version='1.0'", 0), 0u);
    const size_t open = text.find("<assembly xmlns='urn:schemas-microsoft-com:asm.v1' manifestVersion='1.0'>");
    const size_t close = text.find("</assembly>");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    // The search starts just past the '>' that ends the opening tag; the first character there
    // that is not blank must be the '<' of the closing tag.
    EXPECT_EQ(text.find_first_not_of(" \r\n", text.find('>', open) + 1), close) << "the assembly is not empty";
    // 11 is the length of "</assembly>", so this looks at what follows it.
    EXPECT_EQ(text.find_first_not_of(" \r\n", close + 11), std::string::npos) << "padding is not only spaces";
}

// What the DLL's own lookup will get: Windows finds each bitmap in the loaded
// module by type, identifier and language, at the file's size.
TEST_F(PeResources, WindowsFindsTheBitmapsInTheLoadedDll) {
    const HMODULE module = LoadLibraryA(pluginPath().c_str());
    ASSERT_NE(module, nullptr) << "the DLL does not load";
    for (const BitmapFile& f : kBitmapFiles) {
        SCOPED_TRACE(f.name);
        // Windows takes an integer identifier in place of a name when it is passed as a pointer
        // whose upper bits are zero; going through ULONG_PTR widens it to pointer size first.
        const HRSRC found =
            FindResourceExW(module, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(kBitmap)),
                            reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(f.id)), static_cast<WORD>(kEnglishUs));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(module, found), dibOf(readResourceFile(f.name)).size());
    }
    FreeLibrary(module);
}

}  // namespace
