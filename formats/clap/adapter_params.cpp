// Audio ports and the one parameter.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/clap/clap_adapter.h"
#include "formats/clap/decibel_text.h"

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

bool ClapAdapter::paramInfo(uint32_t index, clap_param_info* info) const {
    if (!initialized() || index != 0 || !info) return false;
    std::memset(info, 0, sizeof *info);
    info->id = kGainId;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    info->cookie = nullptr;
    std::snprintf(info->name, sizeof info->name, "%s", paramName_.c_str());
    info->min_value = 0;
    info->max_value = 1;
    info->default_value = static_cast<double>(defaultValue_);
    return true;
}

bool ClapAdapter::paramValue(clap_id id, double* out) const {
    if (!initialized() || id != kGainId || !out) return false;
    *out = static_cast<double>(effect_->parameter(0));
    return true;
}

bool ClapAdapter::paramValueText(clap_id id, double value, char* out, uint32_t capacity) const {
    if (!initialized() || id != kGainId) return false;
    return decibelText(value, paramUnit_.c_str(), out, capacity);
}

bool ClapAdapter::paramTextValue(clap_id id, const char* text, double* out) const {
    if (!initialized() || id != kGainId) return false;
    return parseDecibelText(text, out);
}
