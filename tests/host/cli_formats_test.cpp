// The formats the host loads, listed where a user looks: the help text and
// the man page say what the adapters say of themselves, every one of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/cli_paths.h"
#include "host/cli/commands/format_texts.h"
#include "host/cli/plugins/plugin_format.h"

namespace {

// Reads the page whole. If the file cannot be opened nothing is copied and the result is an empty
// string, which the caller has to check.
std::string manPage() {
    std::ifstream file(AMBIVELL_MAN_PAGE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// From the line ".SH title" to the next section's.
std::string section(const std::string& page, const std::string& title) {
    // The newline after the title makes the match whole, so a longer heading that begins with the
    // same words is not taken.
    const size_t start = page.find(".SH " + title + "\n");
    if (start == std::string::npos) return "";
    const size_t end = page.find("\n.SH ", start);
    // The one added to end keeps the newline before the next heading: in ".SH NAME\nx\n.SH B\n"
    // end is 10 and the 11 characters ".SH NAME\nx\n" are returned. The last section runs to the
    // end of the page.
    return page.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

TEST(Formats, EveryFormatTheHostLoadsIsListed) {
    std::vector<std::string> names;
    for (const PluginFormat* format : pluginFormats()) names.push_back(format->name);
    // The order counts too, so a new adapter needs its name added here at its place.
    EXPECT_EQ(names, (std::vector<std::string>{"VST 2.4", "CLAP", "VST 3", "LV2"}));
}

TEST(Formats, TheHelpTextListsEachAdaptersDescription) {
    const ProgramResult help = runHost({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    // The text on both sides pins the block's place: after an empty line and directly before the
    // info command.
    EXPECT_NE(help.out.find("\n\n" + pluginHelpText() + "info "), std::string::npos) << help.out;
    for (const PluginFormat* format : pluginFormats())
        EXPECT_NE(help.out.find("\n  " + std::string(format->name) + " "), std::string::npos) << format->name;
    EXPECT_NE(help.out.find("  3    the plug-in cannot be loaded or is no stereo VST 2.4, CLAP, VST 3 or LV2\n"
                            "       effect\n"),
              std::string::npos)
        << help.out;
}

TEST(Formats, TheManPageListsWhatTheAdaptersList) {
    const std::string page = manPage();
    ASSERT_FALSE(page.empty()) << AMBIVELL_MAN_PAGE;
    // Compared whole, line breaks included; on failure the message prints the text to put into the
    // page.
    EXPECT_EQ(section(page, "FORMATS"), formatsManSection()) << "the man page's FORMATS section should read:\n"
                                                             << formatsManSection();
    const std::string all = formatNames(pluginFormats(), "and");
    EXPECT_NE(section(page, "NAME").find("run stereo " + all + " effects"), std::string::npos) << section(page, "NAME");
    EXPECT_NE(section(page, "EXIT STATUS").find(noStereoEffectText()), std::string::npos)
        << section(page, "EXIT STATUS");
}

}  // namespace
