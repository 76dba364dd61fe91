/*
 * Builds the PipeWire drop-in by filling two blanks in a template, recognises such files by their
 * first line, and works out the user's folder for them from the environment.
 */
#include "drop_in_file.h"

#include <charconv>
#include <cstdlib>

#include "command_error.h"
#include "drop_in_template.h"

namespace {

std::string replaced(std::string text, const std::string& blank, const std::string& value) {
    for (size_t at; (at = text.find(blank)) != std::string::npos;) text.replace(at, blank.size(), value);
    return text;
}

}  // namespace

// to_chars ignores the locale, so the decimal sign is always a point. It writes no terminating
// zero, hence the length taken from written.ptr.
std::string gainText(float gain) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, gain);
    return std::string(text, written.ptr);
}

std::string dropInText(float gain, const std::string& choice) {
    return replaced(replaced(kDropInTemplate, "@GAIN@", gainText(gain)), "@CHOICE@", choice);
}

// The newline is part of the marker, so a longer first line that merely starts alike does not
// match.
std::string dropInMarker() {
    const std::string text = kDropInTemplate;
    return text.substr(0, text.find('\n') + 1);
}

bool isOurDropIn(const std::string& text) { return text.compare(0, dropInMarker().size(), dropInMarker()) == 0; }

std::string userDropInFolder() {
    // XDG's rule: a relative XDG_CONFIG_HOME is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // An empty value fails this test too and falls through to HOME.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            throw CommandError(kExitOutput,
                               "neither XDG_CONFIG_HOME nor HOME names a folder, so the user's PipeWire "
                               "configuration cannot be found");
        folder = std::string(home) + "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "/home/me/cfg//" has lost its final slashes by now, so none is doubled here.
    return folder + "/pipewire/pipewire.conf.d/";
}
