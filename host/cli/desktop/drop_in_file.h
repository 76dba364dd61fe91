// The PipeWire drop-in that makes the sink "Ambivell wide": its text, made
// from the template the release ships, the line that marks a file as ours,
// and where it goes for the current user.
#pragma once

#include <string>

// The file's name in PipeWire's pipewire.conf.d folders.
constexpr const char kDropInName[] = "ambivell-wide.conf";

// The drop-in at the given gain (0 to 1); choice says in words where the
// gain comes from, e.g. program "Es-tereo".
std::string dropInText(float gain, const std::string& choice);

// The template's first line, which every file we write begins with.
std::string dropInMarker();
// Whether the text is a file of ours: it begins with the marker line.
bool isOurDropIn(const std::string& text);

// The gain as the drop-in writes it: the fewest digits that read back as
// the same float.
std::string gainText(float gain);

// ~/.config/pipewire/pipewire.conf.d/, or under XDG_CONFIG_HOME when that
// is set to an absolute path. Throws CommandError (output) when neither it
// nor HOME says where the user's configuration is.
std::string userDropInFolder();
