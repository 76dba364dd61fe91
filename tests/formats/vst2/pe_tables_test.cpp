// The built DLL as a Windows loader sees it: the right machine, exactly the
// two entry names at one address, and imports only from DLLs that every
// Windows has, so nothing has to be shipped beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "tests/support/pe_image.h"
#include "tests/support/test_plugin.h"

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Part of every Windows since XP; never a compiler runtime.
const std::set<std::string> kSystemDlls = {"kernel32.dll", "user32.dll",   "gdi32.dll",    "msvcrt.dll",
                                           "advapi32.dll", "ole32.dll",    "oleaut32.dll", "shell32.dll",
                                           "comctl32.dll", "comdlg32.dll", "msimg32.dll",  "imm32.dll",
                                           "winmm.dll",    "version.dll",  "shlwapi.dll",  "uxtheme.dll"};

class PeTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(readPeFile(pluginPath(), &image, &error)) << error;
    }
    static PeImage image;
};

PeImage PeTables::image;

TEST_F(PeTables, IsADllForThisMachine) {
    EXPECT_TRUE(image.characteristics & 0x2000) << "not marked as a DLL";
    if (sizeof(void*) == 4) {
        EXPECT_EQ(image.machine, 0x14c);
        EXPECT_FALSE(image.pe32plus);
    } else {
        EXPECT_EQ(image.machine, 0x8664);
        EXPECT_TRUE(image.pe32plus);
    }
}

// Hosts load many DLLs: this one must move when its preferred address is
// taken, and keeps its data non-executable.
TEST_F(PeTables, IsRelocatableWithDataExecutionPrevention) {
    EXPECT_GT(image.relocationsSize, 0u) << "no base relocations";
    EXPECT_TRUE(image.dllCharacteristics & 0x40) << "not marked as relocatable";
    EXPECT_TRUE(image.dllCharacteristics & 0x100) << "not marked as compatible with data execution prevention";
}

TEST_F(PeTables, ExportsOnlyTheEntryUnderBothNamesAtOneAddress) {
    std::vector<std::string> names;
    for (const PeExport& e : image.exports) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"VSTPluginMain", "main"}));

    const uint32_t rva = image.exports[0].rva;
    EXPECT_EQ(image.exports[1].rva, rva);
    // Code, not a forwarder string inside the export directory.
    const bool forwarded =
        rva >= image.exportDirectoryRva && rva - image.exportDirectoryRva < image.exportDirectorySize;
    EXPECT_FALSE(forwarded);
    const PeSection* section = image.sectionOf(rva);
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->executable()) << "entry in section " << section->name;
}

TEST_F(PeTables, ImportsOnlySystemDlls) {
    ASSERT_FALSE(image.imports.empty());
    std::vector<std::string> all = image.imports;
    all.insert(all.end(), image.delayImports.begin(), image.delayImports.end());
    for (const std::string& dll : all) {
        EXPECT_TRUE(kSystemDlls.count(lower(dll)))
            << pluginPath() << " imports " << dll << ", which a Windows machine need not have";
    }
}

// A damaged or foreign file is reported, not read past its end.
TEST(PeReader, RejectsFilesThatAreNotWholePeImages) {
    std::vector<uint8_t> dll;
    ASSERT_TRUE(readFileBytes(pluginPath(), &dll));
    std::vector<uint8_t> headerElsewhere = dll;
    headerElsewhere.at(0x3F) = 0x7F;  // the PE header would start 2 GB in
    const std::vector<std::vector<uint8_t>> damaged = {
        headerElsewhere,
        {},
        {'M', 'Z'},
        std::vector<uint8_t>(dll.begin(), dll.begin() + 0x3C),
        std::vector<uint8_t>(dll.begin(), dll.begin() + 0x200),
        std::vector<uint8_t>(64, 0xFF),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        PeImage image;
        std::string error;
        EXPECT_FALSE(readPeImage(damaged[i], &image, &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

}  // namespace
