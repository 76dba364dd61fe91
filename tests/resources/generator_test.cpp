// The bitmap generator as the build runs it: the docs' pictures it writes
// are the committed ones, pixel for pixel, and the panel it draws at a scale
// has that scale's size.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/png_read.h"
#include "tests/support/run_program.h"

namespace {

const std::string kGenerator = siblingProgram("ambivell-bitmaps");

// Deleting the folder first keeps a picture left by an earlier run from passing for one the
// generator failed to write. The name is appended with no slash, so programDirectory() has to end
// in one.
std::string freshFolder(const std::string& name) {
    const std::string path = programDirectory() + name;
    EXPECT_EQ(runProgram("/bin/rm", {"-rf", path}).status, 0);
    EXPECT_EQ(runProgram("/bin/mkdir", {"-p", path}).status, 0);
    return path;
}

TEST(Generator, DocsPicturesAreTheCommittedOnes) {
    const std::string out = freshFolder("generator-output");
    ASSERT_EQ(runProgram(kGenerator, {out, out}).status, 0);
    for (const char* name : {"panel.png", "panel-3x.png"}) {
        const RgbPicture drawn = readRgbPng(out + "/" + name);
        const RgbPicture committed = readRgbPng(AMBIVELL_DOCS_PICTURES "/" + std::string(name));
        EXPECT_EQ(drawn.width, committed.width) << name;
        EXPECT_EQ(drawn.height, committed.height) << name;
        EXPECT_TRUE(drawn.rgb == committed.rgb) << name << " differs from docs/editor/" << name;
    }
}

TEST(Generator, DrawsThePanelAtAScale) {
    const std::string out = freshFolder("generator-scaled");
    struct Case {
        const char* scale;
        int width, height;
    };
    // Scale 2 gives 474 by 610, so scale 1 is 237 by 305. At 1.5 the exact size is 355.5 by 457.5
    // and 356 by 458 is expected: halves round up.
    for (const Case& c : {Case{"1.5", 356, 458}, Case{"2", 474, 610}, Case{"2.5", 593, 763}}) {
        const std::string file = out + "/panel-" + c.scale + "x.png";
        ASSERT_EQ(runProgram(kGenerator, {"--scale", c.scale, file}).status, 0) << c.scale;
        const RgbPicture p = readRgbPng(file);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
    // Values outside the range, non-finite ones, trailing text as in "2x" and an empty argument
    // must each end with exit status 2.
    for (const char* bad : {"0", "0.5", "4.5", "nan", "inf", "2x", ""})
        EXPECT_EQ(runProgram(kGenerator, {"--scale", bad, out + "/bad.png"}).status, 2) << bad;
}

}  // namespace
