// The plug-in's LV2 identity and port layout, shared by the DSP library, the
// UI library, the Turtle generator and the tests. The URIs are ours, chosen
// once: stored sessions and presets refer to them, so they never change.
#pragma once

#include <cstdint>

namespace ambivell_lv2 {

#define AMBIVELL_LV2_URI "https://corvane.audio/lv2/ambivell"
#define AMBIVELL_LV2_UI_URI AMBIVELL_LV2_URI "#ui"
#define AMBIVELL_LV2_PRESET_PREFIX AMBIVELL_LV2_URI "#preset-"
// The stereo pairs of audio ports, so that hosts see one stereo input and one
// stereo output rather than four mono ports.
#define AMBIVELL_LV2_INPUT_GROUP_URI AMBIVELL_LV2_URI "#in"
#define AMBIVELL_LV2_OUTPUT_GROUP_URI AMBIVELL_LV2_URI "#out"

// Port indices as the plug-in's Turtle file numbers them.
enum Port : uint32_t {
    kInLeft = 0,
    kInRight = 1,
    kOutLeft = 2,
    kOutRight = 3,
    kGain = 4,
    kPortCount = 5,
};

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

// The control port is parameter 0; its name and default come from the effect.
constexpr const char* kGainSymbol = "gain";
constexpr int kGainParameter = 0;
// The range hosts and the editor use for the parameter.
constexpr float kGainMinimum = 0.0f;
constexpr float kGainMaximum = 1.0f;

// The library files inside the bundle.
constexpr const char* kBundleName = "Ambivell.lv2";
constexpr const char* kDspBinary = "ambivell_dsp.so";
constexpr const char* kUiBinary = "ambivell_ui.so";

}  // namespace ambivell_lv2
