// The parameters as the edit controller shows them (the effect's, then
// Bypass and Program): their infos, their texts both ways, plain values, and
// the values the main thread reads and sets (a program brings its values).
#include <cmath>
#include <cstring>

#include "formats/vst3/parameter_text.h"
#include "formats/vst3/utf16_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kProgramId;

namespace {

// NaN fails both comparisons and comes back as NaN, so a caller that must not pass it on tests for
// it first.
double held(double value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

}  // namespace

// Callers take 0 and up as an index into the effect's parameters, and test for kBypass, kProgram
// and kNone by name.
int Vst3Plugin::parameterOf(ParamID id) const {
    if (id == kBypassId) return kBypass;
    if (id == kProgramId) return kProgram;
    return ambivell_vst3::effectParameterOf(id, static_cast<int>(parameters_));
}

// The effect's parameters first, in its order, then Bypass and Program.
tresult Vst3Plugin::parameterInfo(int32_t index, ParameterInfo* info) const {
    if (!info || index < 0 || index >= parameterCount()) return kInvalidArgument;
    // Fields not set below stay zero, which leaves the units text of Bypass and Program empty.
    std::memset(info, 0, sizeof *info);
    info->unitId = kRootUnit;
    const size_t k = static_cast<size_t>(index);
    if (k < parameters_) {
        const ParameterDescription& parameter = effect_->description().parameters[k];
        info->id = ambivell_vst3::effectParameterId(parameter.index);
        toUtf16(info->title, 128, parameter.name.c_str());
        toUtf16(info->shortTitle, 128, parameter.name.c_str());
        toUtf16(info->units, 128, parameter.unit.c_str());
        info->stepCount = parameter.steps;
        info->defaultNormalizedValue = held(parameter.defaultValue);
        info->flags = parameter.automatable ? kParamCanAutomate : 0;
    } else if (k == parameters_) {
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
        // Steps lie between programs, so 5 programs make 4 steps; open() refuses fewer than 2
        // presets.
        info->stepCount = programCount() - 1;
        info->defaultNormalizedValue = 0;
        info->flags = kParamCanAutomate | kParamList | kParamProgramChange;
    }
    return kResultOk;
}

// All three kinds of text pass through one fixed buffer, cut to its size, before they are widened
// for the host. For an effect parameter NaN is shown as 0 and a value outside 0..1 as the nearer
// end.
tresult Vst3Plugin::valueText(ParamID id, ParamValue value, String128 out) const {
    if (!out) return kInvalidArgument;
    const int parameter = parameterOf(id);
    if (parameter == kNone) return kInvalidArgument;
    char text[kParameterTextSize];
    if (parameter == kBypass)
        copyCut(text, sizeof text, bypassText(value));
    else if (parameter == kProgram)
        copyCut(text, sizeof text, programName(programIndex(value, programCount())));
    else
        copyCut(text, sizeof text,
                effect_->parameterText(parameter, static_cast<float>(std::isnan(value) ? 0.0 : held(value))).c_str());
    toUtf16(out, 128, text);
    return kResultOk;
}

tresult Vst3Plugin::textValue(ParamID id, const char16* text, ParamValue* out) const {
    const int parameter = parameterOf(id);
    if (parameter == kNone || !text || !out) return kInvalidArgument;
    char utf8[kParameterTextSize * 4];
    if (!fromUtf16(text, 128, utf8, sizeof utf8)) return kResultFalse;
    bool parsed = false;
    if (parameter == kBypass) {
        parsed = parseBypassText(utf8, out);
    } else if (parameter == kProgram) {
        // The name must match exactly, case included; of two programs with the same name the first
        // is taken, since parsed ends the loop.
        for (int i = 0; i < programCount() && !parsed; ++i)
            if (presets_[static_cast<size_t>(i)].name == utf8) {
                *out = programValue(i, programCount());
                parsed = true;
            }
    } else {
        // Read into a local float, so *out stays as it was when the text does not parse.
        float value = 0;
        parsed = effect_->readParameterText(parameter, utf8, &value);
        if (parsed) *out = value;
    }
    return parsed ? kResultOk : kResultFalse;
}

// Program's plain value is its index and Bypass's is 0 or 1, while the effect's parameters keep
// 0..1 as their plain range. An unknown ID gives 0, as the return value has no room for an error.
ParamValue Vst3Plugin::toPlain(ParamID id, ParamValue value) const {
    const int parameter = parameterOf(id);
    if (parameter == kBypass) return value >= 0.5 ? 1 : 0;
    if (parameter == kProgram) return programIndex(value, programCount());
    if (parameter >= 0) return held(value);
    return 0;
}

ParamValue Vst3Plugin::toNormalized(ParamID id, ParamValue plain) const {
    const int parameter = parameterOf(id);
    if (parameter == kBypass) return plain >= 0.5 ? 1 : 0;
    if (parameter == kProgram) {
        const int count = programCount();
        // Negated so that NaN lands here too, along with zero and below.
        if (!(plain > 0)) return 0;
        // The top is tested before rounding, so a huge or infinite value never reaches lround and
        // the cast. With 5 programs, 2.6 becomes index 3, and 4 or more becomes index 4.
        return programValue(plain >= count - 1 ? count - 1 : static_cast<int>(std::lround(plain)), count);
    }
    if (parameter >= 0) return held(plain);
    return 0;
}

ParamValue Vst3Plugin::normalized(ParamID id) const {
    const int parameter = parameterOf(id);
    if (parameter == kBypass) return bypass_.load(std::memory_order_relaxed) ? 1 : 0;
    if (parameter == kProgram) return programValue(program_.load(std::memory_order_relaxed), programCount());
    if (parameter >= 0) return effect_->parameter(parameter);
    return 0;
}

tresult Vst3Plugin::setNormalized(ParamID id, ParamValue value) {
    // Must come before held, which would let NaN through.
    if (std::isnan(value)) return kInvalidArgument;
    const int parameter = parameterOf(id);
    if (parameter == kNone) return kInvalidArgument;
    value = held(value);
    if (parameter == kBypass)
        bypass_.store(value >= 0.5, std::memory_order_relaxed);
    else if (parameter == kProgram)
        selectProgram(programIndex(value, programCount()));
    else
        effect_->setParameter(parameter, static_cast<float>(value));
    return kResultOk;
}

// There is no output list to write to here, so the values are set unreported and the flag leaves
// it to process to report them at frame 0. The flag is set last, with release, so that process
// finds the new values in place when it takes it; set earlier, it could be cleared on a report of
// the old ones.
void Vst3Plugin::selectProgram(int program) {
    program_.store(program, std::memory_order_relaxed);
    playProgram(program, nullptr, 0);
    programUnreported_.store(true, std::memory_order_release);
}

// Shared with takePoint, which passes the host's output list and the point's frame so that each
// value is reported as it is set. The program index is not checked here and must lie within
// presets_.
void Vst3Plugin::playProgram(int program, IParameterChanges* out, int32_t offset) const {
    const std::vector<float>& values = presets_[static_cast<size_t>(program)].values;
    for (size_t k = 0; k < values.size(); ++k) {
        effect_->setParameter(static_cast<int>(k), values[k]);
        if (out) reportValue(out, static_cast<int>(k), offset, values[k]);
    }
}
