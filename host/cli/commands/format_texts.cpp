/*
 * Builds the passages of the help text and the manual page that depend on the supported plug-in
 * formats. They are put together from the entries of pluginFormats, so a change there shows in
 * both. wrapped lays out the plain help, while roff escapes text for the manual page.
 */
#include "host/cli/commands/format_texts.h"

#include "host/cli/plugins/plugin_format.h"

namespace {

constexpr size_t kLineWidth = 80;

// text as lines of at most kLineWidth, the first after firstLead, the
// others after lead.
std::string wrapped(const std::string& text, const std::string& firstLead, const std::string& lead) {
    // The lead counts towards the width. A word too long for a line is not split but gets a line
    // to itself.
    std::string out, line = firstLead;
    bool lineEmpty = true;
    size_t at = 0;
    while (at < text.size()) {
        const size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // The 1 is the space before the word: a line of 74 takes a word of 5 and is full at 80,
        // while a word of 6 starts a new line.
        if (!lineEmpty && line.size() + 1 + word.size() > kLineWidth) {
            out += line + "\n";
            line = lead;
            lineEmpty = true;
        }
        line += (lineEmpty ? "" : " ") + word;
        lineEmpty = false;
    }
    return out + line + "\n";
}

// When both options apply to the same formats, one sentence covers them.
std::string optionsOnlyFor() {
    const std::string doubles = formatNames(formatsWith(&PluginFormat::doublePrecision), "and");
    const std::string headless = formatNames(formatsWith(&PluginFormat::headless), "and");
    if (doubles == headless) return "--double and --headless are for " + doubles + " plug-ins only.";
    return "--double is for " + doubles + " plug-ins only, --headless for " + headless + " plug-ins.";
}

// The dashes of options as roff writes them; a hyphen stays one.
std::string roff(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A dash counts as part of an option only beside another one: "--double" becomes
        // "\-\-double", "plug-in" stays as it is.
        const bool dash =
            text[i] == '-' && ((i + 1 < text.size() && text[i + 1] == '-') || (i > 0 && text[i - 1] == '-'));
        out += dash ? std::string("\\-") : std::string(1, text[i]);
    }
    return out;
}

}  // namespace

std::string pluginHelpText() {
    std::string text =
        wrapped("a plug-in in one of the formats below. " + optionsOnlyFor(), "PLUGIN    ", "          ");
    for (const PluginFormat* format : pluginFormats()) {
        std::string name = format->name;
        // Pads the name, or cuts it, to 9 characters; with the 2 blanks before it the text starts
        // at column 11, where the following lines start too.
        name.resize(9, ' ');
        text += wrapped(std::string(format->plugin) + "; --program picks " + format->programs + ".", "  " + name,
                        "           ");
    }
    return text;
}

std::string formatsManSection() {
    std::string text = ".SH FORMATS\n" + roff(optionsOnlyFor()) + "\n";
    for (const PluginFormat* format : pluginFormats()) {
        // .B makes the rest of its line bold, so --program stands on a line of its own.
        text += ".TP\n.B " + std::string(format->name) + "\n" + roff(format->plugin) + ";\n.B \\-\\-program\npicks " +
                roff(format->programs) + ".\n";
    }
    return text;
}

std::string noStereoEffectText() { return "no stereo " + formatNames(pluginFormats(), "or") + " effect"; }

std::string pluginExitStatusHelp() {
    // Both leads are 7 wide, which keeps wrapped lines under the first one's text.
    return wrapped("the plug-in cannot be loaded or is " + noStereoEffectText(), "  3    ", "       ");
}
