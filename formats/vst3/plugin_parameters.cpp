// The three parameters as the edit controller shows them: their infos,
// their texts both ways, plain values, and the values the main thread reads
// and sets (a program brings its gain).
#include <cmath>
#include <cstring>

#include "formats/vst3/parameter_text.h"
#include "formats/vst3/utf16_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

namespace {

double held(double value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

}  // namespace

tresult Vst3Plugin::parameterInfo(int32_t index, ParameterInfo* info) const {
    if (!info || index < 0 || index > 2) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->unitId = kRootUnit;
    if (index == 0) {
        info->id = kGainId;
        toUtf16(info->title, 128, "Gain");
        toUtf16(info->shortTitle, 128, "Gain");
        toUtf16(info->units, 128, "dB");
        info->stepCount = 0;
        info->defaultNormalizedValue = programGains_[0];
        info->flags = kParamCanAutomate;
    } else if (index == 1) {
        info->id = kBypassId;
        toUtf16(info->title, 128, "Bypass");
        toUtf16(info->shortTitle, 128, "Bypass");
        info->stepCount = 1;
        info->defaultNormalizedValue = 0;
        info->flags = kParamCanAutomate | kParamBypass;
    } else {
        info->id = kProgramId;
        toUtf16(info->title, 128, "Program");
        toUtf16(info->shortTitle, 128, "Program");
        info->stepCount = kPrograms - 1;
        info->defaultNormalizedValue = 0;
        info->flags = kParamCanAutomate | kParamList | kParamProgramChange;
    }
    return kResultOk;
}

tresult Vst3Plugin::valueText(ParamID id, ParamValue value, String128 out) const {
    if (!out) return kInvalidArgument;
    char text[kParameterTextSize];
    if (id == kGainId)
        gainText(held(value), text);
    else if (id == kBypassId)
        copyCut(text, sizeof text, bypassText(value));
    else if (id == kProgramId)
        copyCut(text, sizeof text, programNames_[programIndex(value, kPrograms)]);
    else
        return kInvalidArgument;
    toUtf16(out, 128, text);
    return kResultOk;
}

tresult Vst3Plugin::textValue(ParamID id, const char16* text, ParamValue* out) const {
    if (id != kGainId && id != kBypassId && id != kProgramId) return kInvalidArgument;
    if (!text || !out) return kInvalidArgument;
    char utf8[kParameterTextSize * 4];
    if (!fromUtf16(text, 128, utf8, sizeof utf8)) return kResultFalse;
    bool parsed;
    if (id == kGainId) {
        parsed = parseGainText(utf8, out);
    } else if (id == kBypassId) {
        parsed = parseBypassText(utf8, out);
    } else {
        const char* names[kPrograms];
        for (int i = 0; i < kPrograms; ++i) names[i] = programNames_[i];
        parsed = parseProgramText(utf8, names, kPrograms, out);
    }
    return parsed ? kResultOk : kResultFalse;
}

ParamValue Vst3Plugin::toPlain(ParamID id, ParamValue value) {
    if (id == kGainId) return held(value);
    if (id == kBypassId) return value >= 0.5 ? 1 : 0;
    if (id == kProgramId) return programIndex(value, kPrograms);
    return 0;
}

ParamValue Vst3Plugin::toNormalized(ParamID id, ParamValue plain) {
    if (id == kGainId) return held(plain);
    if (id == kBypassId) return plain >= 0.5 ? 1 : 0;
    if (id == kProgramId) {
        if (!(plain > 0)) return 0;
        return programValue(plain >= kPrograms - 1 ? kPrograms - 1 : static_cast<int>(std::lround(plain)), kPrograms);
    }
    return 0;
}

ParamValue Vst3Plugin::normalized(ParamID id) const {
    if (id == kGainId) return effect_->parameter(0);
    if (id == kBypassId) return bypass_.load(std::memory_order_relaxed) ? 1 : 0;
    if (id == kProgramId) return programValue(program_.load(std::memory_order_relaxed), kPrograms);
    return 0;
}

tresult Vst3Plugin::setNormalized(ParamID id, ParamValue value) {
    if (std::isnan(value)) return kInvalidArgument;
    value = held(value);
    if (id == kGainId) {
        effect_->setParameter(0, static_cast<float>(value));
    } else if (id == kBypassId) {
        bypass_.store(value >= 0.5, std::memory_order_relaxed);
    } else if (id == kProgramId) {
        selectProgram(programIndex(value, kPrograms));
    } else {
        return kInvalidArgument;
    }
    return kResultOk;
}

void Vst3Plugin::selectProgram(int program) {
    program_.store(program, std::memory_order_relaxed);
    effect_->setParameter(0, programGains_[program]);
    gainUnreported_.store(true, std::memory_order_release);
}
