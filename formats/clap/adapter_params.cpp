// Audio ports and the parameters, as the effect describes them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/clap/clap_adapter.h"

uint32_t ClapAdapter::portCount(bool /*isInput*/) { return 1; }

bool ClapAdapter::portInfo(uint32_t index, bool isInput, clap_audio_port_info* info) {
    if (index != 0 || !info) return false;
    std::memset(info, 0, sizeof *info);
    // Input 0 and output 0 form the in-place pair.
    info->id = 0;
    std::snprintf(info->name, sizeof info->name, "%s", isInput ? "Stereo In" : "Stereo Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = 0;
    return true;
}

// Ids are plain indices into the description's parameters: with 3 of them, 0 to 2 pass and 3 gives
// null. The test on initialized() is needed beside the count, because an init that fails late
// leaves parameterCount_ set with no effect behind it.
const ParameterDescription* ClapAdapter::parameterOf(clap_id id) const {
    if (!initialized() || id >= parameterCount_) return nullptr;
    return &effect_->description().parameters[id];
}

bool ClapAdapter::paramInfo(uint32_t index, clap_param_info* info) const {
    const ParameterDescription* parameter = parameterOf(index);
    if (!parameter || !info) return false;
    std::memset(info, 0, sizeof *info);
    // The index is handed out as the id, which is what lets parameterOf serve both.
    info->id = index;
    info->flags =
        (parameter->automatable ? CLAP_PARAM_IS_AUTOMATABLE : 0u) | (parameter->steps > 0 ? CLAP_PARAM_IS_STEPPED : 0u);
    info->cookie = nullptr;
    // A name longer than the field is cut and still terminated.
    std::snprintf(info->name, sizeof info->name, "%s", parameter->name.c_str());
    info->min_value = static_cast<double>(parameter->minimum);
    info->max_value = static_cast<double>(parameter->maximum);
    info->default_value = static_cast<double>(parameter->defaultValue);
    return true;
}

bool ClapAdapter::paramValue(clap_id id, double* out) const {
    const ParameterDescription* parameter = parameterOf(id);
    if (!parameter || !out) return false;
    *out = static_cast<double>(effect_->parameter(parameter->index));
    return true;
}

// The effect's text with its unit: a CLAP host shows the text alone.
bool ClapAdapter::paramValueText(clap_id id, double value, char* out, uint32_t capacity) const {
    const ParameterDescription* parameter = parameterOf(id);
    // NaN is refused here, before it can reach the effect's formatting.
    if (!parameter || !out || capacity == 0 || std::isnan(value)) return false;
    const std::string text = effect_->parameterText(parameter->index, static_cast<float>(value));
    if (text.empty()) return false;
    // A parameter with no unit gets no trailing space; "12.5" with the unit "dB" becomes "12.5
    // dB".
    const int written = parameter->unit.empty()
                            ? std::snprintf(out, capacity, "%s", text.c_str())
                            : std::snprintf(out, capacity, "%s %s", text.c_str(), parameter->unit.c_str());
    // snprintf returns the length the whole text needs, without the terminator. "12.5 dB" is 7
    // characters and needs a capacity of 8; with 7 the text in out is cut and the answer is false.
    return written > 0 && static_cast<uint32_t>(written) < capacity;
}

bool ClapAdapter::paramTextValue(clap_id id, const char* text, double* out) const {
    const ParameterDescription* parameter = parameterOf(id);
    float value = 0;
    // The number is read into a local first, so a text the effect cannot read leaves *out as it
    // was.
    if (!parameter || !out || !effect_->readParameterText(parameter->index, text, &value)) return false;
    *out = static_cast<double>(value);
    return true;
}
