// The program bank: state save and load, and the factory presets.
//
// The effect lets a host read and write only the current program's name and
// the parameter, and select programs. Selecting a program plays the value
// the effect last kept for it, so reading or writing the whole bank through
// the effect would play every program's value on the audio thread in turn.
// The bank is read once, before anything plays (init), and kept here beside
// the effect from then on, with the program that is current: the effect
// stays on the program it was on, which holds the current program's value
// (the parameter, read from the effect whenever it is needed) and name. A
// state or preset load changes the parameter once, from the value before to
// the value after, and selects nothing.
#include <cstring>
#include <cstdio>

#include "formats/clap/clap_adapter.h"
#include "formats/clap/preset_discovery.h"

namespace {

void setName(ProgramEntry& entry, const std::string& name) {
    std::memset(entry.name, 0, sizeof entry.name);
    std::snprintf(entry.name, sizeof entry.name, "%s", name.c_str());
}

bool writeAll(const clap_ostream* stream, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const int64_t written = stream->write(stream, bytes, size);
        // Nothing moved is no progress either: a stream that never takes
        // more would keep us here for ever.
        if (written <= 0 || static_cast<uint64_t>(written) > size) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Reads up to limit bytes, to the stream's end; false on a read error.
bool readUpTo(const clap_istream* stream, std::vector<uint8_t>& bytes, size_t limit) {
    bytes.resize(limit);
    size_t have = 0;
    while (have < limit) {
        const int64_t got = stream->read(stream, bytes.data() + have, limit - have);
        if (got < 0 || static_cast<uint64_t>(got) > limit - have) return false;
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    bytes.resize(have);
    return true;
}

// Exactly a key that discovery lists: no other spelling of its number.
bool parseLoadKey(const char* key, int programs, int* out) {
    if (!key) return false;
    for (int k = 0; k < programs; ++k)
        if (presetLoadKey(k) == key) {
            *out = k;
            return true;
        }
    return false;
}

}  // namespace

// A VST 2.4 program keeps one value, the first parameter's.
constexpr int kProgramParameter = 0;

bool ClapAdapter::isPreset(int program) const {
    for (const ProgramDescription& preset : effect_->description().programs)
        if (preset.index == program) return preset.preset;
    return false;
}

void ClapAdapter::readBank() {
    const int count = effect_->programCount();
    bank_.assign(static_cast<size_t>(count > 0 ? count : 0), ProgramEntry{});
    for (const ProgramDescription& program : effect_->description().programs) {
        if (program.index < 0 || static_cast<size_t>(program.index) >= bank_.size() || program.values.empty()) continue;
        ProgramEntry& entry = bank_[static_cast<size_t>(program.index)];
        entry.value = program.values[kProgramParameter];
        setName(entry, program.name);
    }
    const int current = effect_->program();
    current_ = current > 0 ? static_cast<uint32_t>(current) : 0;
}

BankState ClapAdapter::bankNow() const {
    BankState state;
    state.current = current_;
    state.programs = bank_;
    if (state.current < state.programs.size())
        state.programs[state.current].value = effect_->parameter(kProgramParameter);
    return state;
}

void ClapAdapter::selectProgram(int program) {
    if (current_ < bank_.size()) bank_[current_].value = effect_->parameter(kProgramParameter);
    current_ = static_cast<uint32_t>(program);
}

void ClapAdapter::playProgram(const ProgramEntry& entry) {
    effect_->setParameter(kProgramParameter, entry.value);
    effect_->setProgramName(entry.name);
}

void ClapAdapter::applyBank(const BankState& bank) {
    bank_ = bank.programs;
    current_ = bank.current;
    playProgram(bank_[current_]);
}

void ClapAdapter::rescanValues() {
    if (hostParams_ && hostParams_->rescan) hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
}

bool ClapAdapter::saveState(const clap_ostream* stream) {
    if (!initialized() || !stream || !stream->write) return false;
    try {
        const std::vector<uint8_t> bytes = encodeBankState(bankNow());
        return writeAll(stream, bytes.data(), bytes.size());
    } catch (...) {
        return false;
    }
}

bool ClapAdapter::loadState(const clap_istream* stream) {
    if (!initialized() || !stream || !stream->read) return false;
    try {
        // One byte more than ours tells a longer stream from ours.
        std::vector<uint8_t> bytes;
        if (!readUpTo(stream, bytes, bankStateSize(bank_.size()) + 1)) return false;
        BankState loaded;
        if (!decodeBankState(bytes.data(), bytes.size(), bank_.size(), &loaded)) return false;
        applyBank(loaded);
    } catch (...) {
        return false;
    }
    rescanValues();
    return true;
}

bool ClapAdapter::loadPreset(uint32_t locationKind, const char* location, const char* loadKey) {
    if (!initialized()) return false;
    int program = -1;
    const bool found = locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !location &&
                       parseLoadKey(loadKey, static_cast<int>(factory_.size()), &program) && isPreset(program);
    if (!found) {
        if (hostPresetLoad_ && hostPresetLoad_->on_error)
            hostPresetLoad_->on_error(host_, locationKind, location, loadKey, 0, "no such preset in Ambivell");
        return false;
    }
    // The factory's program, as it came, whatever was played on it since.
    const ProgramEntry& preset = factory_[static_cast<size_t>(program)];
    selectProgram(program);
    playProgram(preset);
    bank_[static_cast<size_t>(program)] = preset;
    rescanValues();
    if (hostPresetLoad_ && hostPresetLoad_->loaded) hostPresetLoad_->loaded(host_, locationKind, location, loadKey);
    return true;
}

// Factory presets for hosts' browsers: the presets of a fresh effect.
std::vector<std::pair<int, std::string>> factoryPresets() {
    std::vector<std::pair<int, std::string>> presets;
    std::unique_ptr<HostedEffect> effect = HostedEffect::create(nullptr);
    if (!effect) return presets;
    for (const ProgramDescription& preset : effect->description().presets())
        presets.emplace_back(preset.index, preset.name);
    return presets;
}
