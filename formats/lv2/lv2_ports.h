// The plug-in's LV2 identity and port layout, shared by the DSP library, the
// UI library, the Turtle generator and the tests. The URIs are ours, chosen
// once: stored sessions and presets refer to them, so they never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ambivell_lv2 {

#define AMBIVELL_LV2_URI "https://corvane.audio/lv2/ambivell"
#define AMBIVELL_LV2_UI_URI AMBIVELL_LV2_URI "#ui"
#define AMBIVELL_LV2_PRESET_PREFIX AMBIVELL_LV2_URI "#preset-"
// The stereo pairs of audio ports, so that hosts see one stereo input and one
// stereo output rather than four mono ports.
#define AMBIVELL_LV2_INPUT_GROUP_URI AMBIVELL_LV2_URI "#in"
#define AMBIVELL_LV2_OUTPUT_GROUP_URI AMBIVELL_LV2_URI "#out"
// The licence of LICENSE, as hosts show a plug-in's copyright.
#define AMBIVELL_LV2_LICENSE_URI "http://opensource.org/licenses/MIT"

// Port indices as the plug-in's Turtle file numbers them: the audio ports,
// then one control input per parameter of the effect, in parameter order.
enum Port : uint32_t {
    kInLeft = 0,
    kInRight = 1,
    kOutLeft = 2,
    kOutRight = 3,
    kFirstControl = 4,
};

// The most parameters the libraries take ports for.
constexpr uint32_t kMaxControls = 32;
constexpr uint32_t kMaxPorts = kFirstControl + kMaxControls;

inline uint32_t controlPort(int parameter) { return kFirstControl + static_cast<uint32_t>(parameter); }
// The parameter a port carries, or -1 for an audio port or none.
inline int parameterOfPort(uint32_t port, size_t parameters) {
    return port >= kFirstControl && port - kFirstControl < parameters ? static_cast<int>(port - kFirstControl) : -1;
}

struct AudioPortInfo {
    Port index;
    const char* symbol;
    const char* name;
    bool input;
    bool left;  // the channel's designation in its stereo group
};

constexpr AudioPortInfo kAudioPorts[] = {
    {kInLeft, "in_left", "Left in", true, true},
    {kInRight, "in_right", "Right in", true, false},
    {kOutLeft, "out_left", "Left out", false, true},
    {kOutRight, "out_right", "Right out", false, false},
};

struct PortGroupInfo {
    const char* uri;
    const char* symbol;
    const char* name;
    bool input;
};

constexpr PortGroupInfo kInputGroup = {AMBIVELL_LV2_INPUT_GROUP_URI, "in", "Input", true};
constexpr PortGroupInfo kOutputGroup = {AMBIVELL_LV2_OUTPUT_GROUP_URI, "out", "Output", false};

// A parameter's port symbol, from its name: lower-case letters, digits and
// underscores, starting with a letter ("Gain" is "gain"). Sessions and
// presets store symbols, so a parameter's name never changes once published.
inline std::string portSymbol(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    if (out.empty() || (out[0] >= '0' && out[0] <= '9')) out = "p_" + out;
    return out;
}

// The library files inside the bundle.
constexpr const char* kBundleName = "Ambivell.lv2";
constexpr const char* kDspBinary = "ambivell_dsp.so";
constexpr const char* kUiBinary = "ambivell_ui.so";

}  // namespace ambivell_lv2
