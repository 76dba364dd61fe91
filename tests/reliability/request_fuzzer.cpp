/*
 * Drives one effect with random host calls and checks its behaviour against a small model of what
 * it should hold. A step draws its action from a ChoiceSource, makes the call on the effect and
 * changes the model (current_, gainBits_, programs_) as a correct effect would change. checkModel
 * then reads the effect back and compares. FuzzHost records what the plug-in reports to its host,
 * so a value set through the editor is taken into the model instead of being seen as a fault. An
 * empty string means no fault; the callers stop at the first other answer.
 */
#include "tests/reliability/request_fuzzer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/reference_audio.h"

namespace {

constexpr VstInt32 kPrograms = 8;
// Fill for fresh buffers. It must not be zero, or textEndsInside would take a buffer the plug-in
// left alone for one holding a terminated text.
constexpr unsigned char kUntouched = 0xa5;
constexpr size_t kSlack = 16;  // checked bytes past every buffer

using reference::bits;
using reference::fromBits;

// clang-format off
const VstInt32 kIndices[] = {0, 1, -1, 2, 7, 8, 255, 65536, std::numeric_limits<VstInt32>::min(),
                             std::numeric_limits<VstInt32>::max()};

// The two entries above 32 bits catch a value cut to 32 bits before its range check: 2^32 + 3
// would become 3 and select a program, while the model keeps the old one. They are left out where
// VstIntPtr is narrower, since a shift by 32 is undefined there.
const VstIntPtr kValues[] = {0, 1, -1, 2, 3, 7, 8, 9, 127, 128, 4096, -4096,
                             static_cast<VstIntPtr>(std::numeric_limits<VstInt32>::min()),
                             static_cast<VstIntPtr>(std::numeric_limits<VstInt32>::max()),
                             std::numeric_limits<VstIntPtr>::min(), std::numeric_limits<VstIntPtr>::max(),
#if INTPTR_MAX > INT32_MAX
                             static_cast<VstIntPtr>(1) << 32, (static_cast<VstIntPtr>(1) << 32) + 3
#endif
};

const float kFloats[] = {0.0f, -0.0f, 0.25f, 0.5f, 1.0f, 1.5f, -1.0f, 44100.0f, 1e30f, -1e30f,
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                         std::nextafter(1.0f, 0.0f), 255.0f, 256.0f, -129.0f};
// clang-format on

template <typename T, size_t N>
T pick(ChoiceSource& choices, const T (&table)[N]) {
    return table[choices.below(N)];
}

// About three in four come from the table of edge values, the rest from the full 32-bit range.
VstInt32 randomIndex(ChoiceSource& choices) {
    return choices.below(4) ? pick(choices, kIndices) : static_cast<VstInt32>(choices.next());
}

VstIntPtr randomValue(ChoiceSource& choices) {
    if (choices.below(4)) return pick(choices, kValues);
    // Two draws fill 64 bits; with a 32-bit VstIntPtr the cast keeps the low half.
    const uint64_t wide = (static_cast<uint64_t>(choices.next()) << 32) | choices.next();
    return static_cast<VstIntPtr>(wide);
}

float randomFloat(ChoiceSource& choices) {
    switch (choices.below(4)) {
        case 0: return fromBits(choices.next());  // any bit pattern, NaNs included
        // Multiples of 2^-24 from 0 up to just below 1, which a float holds exactly.
        case 1: return static_cast<float>(choices.below(1u << 24)) / static_cast<float>(1u << 24);
        default: return pick(choices, kFloats);
    }
}

// Text a host may send: empty, short, exactly the limits, far beyond them,
// with any bytes but the terminator.
std::string randomText(ChoiceSource& choices) {
    // The lengths sit on both sides of the text limits. For a program name, 23 characters and the
    // terminator fill the 24 bytes exactly, and 24 characters must lose one.
    const size_t lengths[] = {0, 1, 7, 8, 9, 22, 23, 24, 25, 31, 32, 33, 64, 65, 200};
    const size_t length = pick(choices, lengths);
    std::string text(length, 'a');
    const bool anyBytes = choices.below(2) != 0;
    for (char& c : text) {
        const uint32_t r = choices.next();
        // Never yields zero: a remainder of 0 to 254 becomes 1 to 255. A zero inside would end the
        // text early for the plug-in while the model still held the whole string.
        c = anyBytes ? static_cast<char>(1 + r % 255) : static_cast<char>('a' + r % 26);
    }
    return text;
}

// A host buffer of exactly the size it promises, with guard bytes after it
// so writes beyond the promise show.
class HostBuffer {
public:
    explicit HostBuffer(size_t size) : size_(size), bytes_(size + kSlack, kUntouched) {}
    void* data() { return bytes_.data(); }
    size_t size() const { return size_; }
    void fill(const std::string& text) { std::memcpy(bytes_.data(), text.c_str(), std::min(text.size() + 1, size_)); }
    bool guardIntact() const {
        for (size_t i = size_; i < bytes_.size(); ++i)
            if (bytes_[i] != kUntouched) return false;
        return true;
    }
    // A text written into the buffer must end inside it; a buffer left
    // alone is fine too.
    bool textEndsInside() const {
        // Bytes differing from the fill count as written. Without a zero among the first size_
        // bytes, the answer therefore depends on whether the plug-in wrote at all.
        bool touched = false;
        for (size_t i = 0; i < size_; ++i) {
            if (bytes_[i] == 0) return true;
            touched = touched || bytes_[i] != kUntouched;
        }
        return !touched;
    }
    // The search for the terminator stops at size_, so a text without one is still returned
    // without reading into the guard bytes.
    std::string text() const { return std::string(reinterpret_cast<const char*>(bytes_.data()), strnlen(size_)); }

private:
    size_t strnlen(size_t limit) const {
        size_t n = 0;
        while (n < limit && bytes_[n]) ++n;
        return n;
    }
    // The size promised to the plug-in; bytes_ is longer by kSlack, and guardIntact looks at that
    // difference.
    size_t size_;
    std::vector<unsigned char> bytes_;
};

// Decides how dispatchRandom prepares and checks the buffer: writesText must come back terminated
// or untouched, readsText is filled with a random text, and block is zeroed about half the time.
enum class Buffer { none, writesText, readsText, pointer, block };

struct RequestShape {
    Buffer buffer;
    size_t size;
};

// The buffer each request gets from a careful host (the sizes of the
// interface: 24 for program names, 8 + 1 for parameter texts, 32 + 1 and
// 64 + 1 for the identity texts).
RequestShape shapeOf(VstInt32 opcode) {
    switch (opcode) {
        case effGetProgramName: return {Buffer::writesText, kVstMaxProgNameLen};
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName: return {Buffer::writesText, kVstMaxParamStrLen + 1};
        case effGetProgramNameIndexed: return {Buffer::writesText, kVstMaxProgNameLen};
        case effGetEffectName: return {Buffer::writesText, kVstMaxEffectNameLen + 1};
        case effGetVendorString:
        case effGetProductString: return {Buffer::writesText, kVstMaxVendorStrLen + 1};
        case effSetProgramName:
        case effString2Parameter:
        case effCanDo: return {Buffer::readsText, 0};  // sized to the text
        case effEditGetRect:
        case effGetChunk:
        case effGetSpeakerArrangement: return {Buffer::pointer, sizeof(void*)};
        case effGetInputProperties:
        case effGetOutputProperties: return {Buffer::block, 128};
        case effGetParameterProperties: return {Buffer::block, 152};
        // Opcodes not listed, random ones included, still get 512 bytes behind the pointer, so a
        // stray write within that range does no harm to the test itself.
        default: return {Buffer::block, 512};
    }
}

// Programs with the default name read back with their number counted from 1: program 4 gives "Tu
// programa 5". The test is on the text, so a program renamed to exactly this string gets the
// number too.
std::string expectedProgramName(const std::string& stored, VstInt32 program) {
    if (stored == "Tu programa") return stored + " " + std::to_string(program + 1);
    return stored;
}

template <typename T>
T randomSample(ChoiceSource& choices) {
    switch (choices.below(8)) {
        // A float's bit pattern even when T is double, so NaNs, infinities and denormal floats
        // turn up among the samples.
        case 0: return static_cast<T>(fromBits(choices.next()));
        case 1: return T(0);
        // Spreads a signed 32-bit draw over -1 to 1.
        default: return static_cast<T>(static_cast<int32_t>(choices.next())) / static_cast<T>(1u << 31);
    }
}

}  // namespace

// Each draw moves the state on by a fixed step, so one more or one fewer draw anywhere in the
// fuzzer shifts the later choices, and an old seed no longer replays the same calls.
uint32_t SeededChoices::next() {
    // splitmix64: fast, and the same sequence on every build.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Takes four bytes, the first one highest, and puts zeros where the input has ended: with only 01
// 02 left the result is 0x01020000. A step begun near the end can therefore still finish; the
// caller tests exhausted() between steps.
uint32_t ByteChoices::next() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value <<= 8;
        if (offset_ < size_) value |= data_[offset_++];
    }
    return value;
}

VstIntPtr FuzzHost::callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterAutomate:
            // Only the last index and value are kept. If one step reports several changes,
            // checkModel compares the final one.
            ++automations;
            lastAutomatedIndex = index;
            lastAutomatedValue = opt;
            return 0;
        case audioMasterBeginEdit: ++editDepth; return 0;
        case audioMasterEndEdit:
            // The flag stays false once an end comes without its begin, even if a later begin
            // brings the depth back to zero.
            if (--editDepth < 0) editsBalanced = false;
            return 0;
        default: return 0;
    }
}

// A null editorParent turns the editor steps off. Otherwise the pointer is kept and used by later
// steps, so the parent must outlive the fuzzer.
RequestFuzzer::RequestFuzzer(const PluginLibrary& library, FuzzHost& host, AmbivellHeadlessParent* editorParent)
    : library_(library), host_(host), parent_(editorParent) {
    // A failed creation can't be returned from here; the next step finds plugin_ null and reports
    // it.
    recreate();
}

RequestFuzzer::~RequestFuzzer() = default;

void RequestFuzzer::recreate() {
    // The old effect goes before the new one is created, even with its editor still open, so
    // destruction with an open window is covered as well.
    plugin_.reset();
    editorOpen_ = false;
    std::string error;
    plugin_ = PluginInstance::create(library_, host_, &error);
    ++calls_;
    // The model of a fresh effect: four named presets with their own values, the other four with
    // the default name and 0.25. It must match what the plug-in starts with, or checkModel reports
    // a fault on the first step. Values are kept as bits so that NaNs and the sign of zero
    // survive.
    programs_.assign(kPrograms, ProgramModel{bits(0.25f), "Tu programa"});
    const char* presets[] = {"Es-tereo", "Abieeerto", "Super-estereo", "Mega-estereo"};
    const float values[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t i = 0; i < 4; ++i) programs_[i] = ProgramModel{bits(values[i]), presets[i]};
    current_ = 0;
    gainBits_ = bits(0.25f);
}

std::string RequestFuzzer::step(ChoiceSource& choices) {
    if (!plugin_) return "the entry gave no effect";
    std::string fault;
    const uint32_t action = choices.below(100);
    // parent_ is tested first, so without an editor no number is drawn here. The same seed
    // therefore gives different calls with and without the editor.
    if (parent_ && choices.below(8) == 0)
        fault = editorRandom(choices);
    else if (action < 55)
        fault = dispatchRandom(choices);
    else if (action < 70)
        fault = setParameterRandom(choices);
    else if (action < 78) {
        const VstInt32 index = randomIndex(choices);
        lastAction_ = "getParameter(" + std::to_string(index) + ")";
        const float value = plugin_->getParameter(index);
        ++calls_;
        // Comparing bits also rejects -0. Index 0 is left to checkModel, which knows the value
        // expected there.
        if (index != 0 && bits(value) != bits(0.0f)) fault = "parameter " + std::to_string(index) + " is not 0";
    } else if (action < 87)
        fault = processRandom(choices, false);
    else if (action < 95)
        fault = processRandom(choices, true);
    else if (action < 98)
        fault = processAccumulating(choices);
    else {
        lastAction_ = "close and create";
        recreate();
        // Must return before checkModel, which uses plugin_ without a test.
        if (!plugin_) return "the entry gave no effect";
    }
    // lastAction_ is set before the call it describes, so the message names the call that led to
    // the fault. checkModel is skipped then, as the model may not have followed the effect.
    if (!fault.empty()) return lastAction_ + ": " + fault;
    fault = checkModel();
    return fault.empty() ? fault : lastAction_ + ": " + fault;
}

std::string RequestFuzzer::dispatchRandom(ChoiceSource& choices) {
    VstInt32 opcode = static_cast<VstInt32>(choices.below(82));
    // About one in ten opcodes is a raw 32-bit number, mostly outside the 0 to 81 drawn above and
    // often negative.
    if (!choices.below(10)) opcode = static_cast<VstInt32>(choices.next());
    // Closing is the re-creation step; opening the editor needs a real
    // parent window from the host (the editor step gives one).
    if (opcode == effClose || opcode == effEditOpen) opcode = effGetProgram;
    // The close is sent even when no editor is open. Clearing the flag makes the next editor step
    // open a window again.
    if (opcode == effEditClose) editorOpen_ = false;
    const VstInt32 index = randomIndex(choices);
    VstIntPtr value = randomValue(choices);
    const float opt = randomFloat(choices);

    RequestShape shape = shapeOf(opcode);
    std::string sent;
    if (shape.buffer == Buffer::readsText) {
        sent = randomText(choices);
        // One more byte for the terminator, so a plug-in reading past the end of the text leaves
        // the promised buffer.
        shape.size = sent.size() + 1;
    }
    HostBuffer buffer(shape.size);
    if (shape.buffer == Buffer::readsText) buffer.fill(sent);
    if (shape.buffer == Buffer::block && choices.below(2)) std::memset(buffer.data(), 0, buffer.size());
    // Now and then a host sends no buffer at all.
    const bool noBuffer = choices.below(16) == 0;
    // With a null pointer the buffer still exists but the plug-in can't reach it; the checks on
    // texts below are therefore tied to ptr.
    void* ptr = noBuffer ? nullptr : buffer.data();
    // The chunk's length travels in value, so a random number there would promise bytes the buffer
    // doesn't have.
    if (opcode == effSetChunk) value = static_cast<VstIntPtr>(buffer.size());

    lastAction_ = "dispatcher(" + std::to_string(opcode) + ", " + std::to_string(index) + ", " + std::to_string(value) +
                  ", " + (ptr ? std::to_string(buffer.size()) + " bytes" : "null") + ", " + std::to_string(opt) + ")";
    const VstIntPtr result = plugin_->dispatch(opcode, index, value, ptr, opt);
    ++calls_;

    // Checked for every opcode, before the switch, since a request that should write nothing may
    // still do so.
    if (!buffer.guardIntact()) return "wrote past the host's buffer";
    if (shape.buffer == Buffer::writesText && ptr && !buffer.textEndsInside()) return "left an unterminated text";

    switch (opcode) {
        case effSetProgram:
            // Compared at full width. A value outside 0 to 7 leaves the model alone, so checkModel
            // fails if the plug-in wraps or clamps it into another program.
            if (value >= 0 && value < kPrograms) {
                current_ = static_cast<VstInt32>(value);
                gainBits_ = programs_[static_cast<size_t>(current_)].valueBits;
            }
            break;
        case effSetProgramName:
            // One byte of the limit is for the terminator, so a 24-character name is expected back
            // as its first 23. Without a pointer the old name must stay.
            if (ptr) programs_[static_cast<size_t>(current_)].name = sent.substr(0, kVstMaxProgNameLen - 1);
            break;
        case effGetProgramName:
            if (ptr) {
                const std::string expected =
                    expectedProgramName(programs_[static_cast<size_t>(current_)].name, current_);
                // Stricter than the check above: a buffer left untouched passes textEndsInside,
                // but its fill bytes don't match the expected name.
                if (buffer.text() != expected)
                    return "program name \"" + buffer.text() + "\", expected \"" + expected + "\"";
            }
            break;
        case effGetParamName:
            if (ptr && index == 0 && buffer.text() != "Gain") return "parameter name \"" + buffer.text() + "\"";
            break;
        case effGetParamLabel:
            if (ptr && index == 0 && buffer.text() != "dB") return "parameter label \"" + buffer.text() + "\"";
            break;
        case effGetVstVersion:
            if (result != 2400) return "interface version " + std::to_string(result);
            break;
        case effCanDo:
            // A zero answer is required for any text, and for a null pointer too.
            if (result != 0) return "claims a capability: " + std::to_string(result);
            break;
        case effGetPlugCategory:
            if (result != kPlugCategEffect) return "category " + std::to_string(result);
            break;
        case effGetEffectName:
            if (ptr && buffer.text() != "Ambivell") return "effect name \"" + buffer.text() + "\"";
            break;
        default: break;
    }
    return "";
}

std::string RequestFuzzer::setParameterRandom(ChoiceSource& choices) {
    // About two in three go straight to the real parameter. Other indices must change nothing,
    // which checkModel confirms because the model stays as it was.
    const VstInt32 index = choices.below(3) ? 0 : randomIndex(choices);
    const float value = randomFloat(choices);
    lastAction_ = "setParameter(" + std::to_string(index) + ", " + std::to_string(value) + ")";
    plugin_->setParameter(index, value);
    ++calls_;
    if (index == 0) {
        // Stored without clamping, so 1.5 or an infinity must read back as it is. The current
        // program gets it too: after setting 1.5 in program 2, selecting 3 and then 2 again must
        // give 1.5.
        gainBits_ = bits(value);
        programs_[static_cast<size_t>(current_)].valueBits = gainBits_;
    }
    return "";
}

namespace {

// Here kSlack counts samples, not bytes. Even a block of zero frames has 16 samples per channel,
// so the pointers handed over are valid.
template <typename T>
struct Block {
    std::vector<T> inL, inR, outL, outR;
    explicit Block(size_t frames)
        : inL(frames + kSlack), inR(frames + kSlack), outL(frames + kSlack), outR(frames + kSlack) {}
};

template <typename T>
bool tailIntact(const std::vector<T>& buffer, size_t from, T canary) {
    for (size_t i = from; i < buffer.size(); ++i)
        if (!reference::sameSample(buffer[i], canary)) return false;
    return true;
}

}  // namespace

std::string RequestFuzzer::processRandom(ChoiceSource& choices, bool doublePrecision) {
    VstInt32 frames;
    // Mostly short blocks of 0 to 69 frames; about one in eight goes up to 4096, and two in eight
    // are negative, the lowest 32-bit number among them.
    switch (choices.below(8)) {
        case 0: frames = static_cast<VstInt32>(choices.below(4097)); break;
        case 1: frames = -static_cast<VstInt32>(choices.below(5000)) - 1; break;
        case 2: frames = std::numeric_limits<VstInt32>::min(); break;
        default: frames = static_cast<VstInt32>(choices.below(70)); break;
    }
    const uint32_t layout = choices.below(3);  // separate, in place, crossed
    // Zero for negative counts, which must be treated as empty blocks. The tail check then starts
    // at sample 0, so the buffers must come back wholly unchanged.
    const size_t n = frames > 0 ? static_cast<size_t>(frames) : 0;
    const float g = fromBits(gainBits_);
    lastAction_ = std::string(doublePrecision ? "processDoubleReplacing" : "processReplacing") + "(" +
                  std::to_string(frames) + " frames, layout " + std::to_string(layout) + ")";

    // The argument only carries the sample type: run(0.0) tests the double entry and run(0.0f) the
    // float one, with the same checks.
    auto run = [&](auto sample) -> std::string {
        using T = decltype(sample);
        const T canary = static_cast<T>(-3.5);
        Block<T> block(n);
        for (auto* b : {&block.inL, &block.inR, &block.outL, &block.outR}) b->assign(n + kSlack, canary);
        for (size_t i = 0; i < n; ++i) {
            block.inL[i] = randomSample<T>(choices);
            block.inR[i] = randomSample<T>(choices);
        }
        // The expected output has to be worked out before the call, because the in-place and
        // crossed layouts overwrite the inputs.
        std::vector<T> wantL(n), wantR(n);
        // The two entries differ in what they compute: the float one widens the stereo image, the
        // double one just scales each channel by the parameter.
        if constexpr (sizeof(T) == sizeof(float)) {
            reference::widenBlock(block.inL.data(), block.inR.data(), g, wantL.data(), wantR.data(), n);
        } else {
            reference::scaleBlock(block.inL.data(), g, wantL.data(), n);
            reference::scaleBlock(block.inR.data(), g, wantR.data(), n);
        }
        T* inputs[2] = {block.inL.data(), block.inR.data()};
        T* outputs[2] = {block.outL.data(), block.outR.data()};
        const T* gotL = block.outL.data();
        const T* gotR = block.outR.data();
        if (layout == 1) {
            outputs[0] = inputs[0];
            outputs[1] = inputs[1];
            gotL = block.inL.data();
            gotR = block.inR.data();
        } else if (layout == 2) {
            // Left output lands on the right input and the other way round. A plug-in that writes
            // one channel before reading both samples of a frame would use its own output as
            // input, and the comparison would show it.
            outputs[0] = inputs[1];
            outputs[1] = inputs[0];
            gotL = block.inR.data();
            gotR = block.inL.data();
        }
        if constexpr (sizeof(T) == sizeof(float))
            plugin_->process(inputs, outputs, frames);
        else
            plugin_->processDouble(inputs, outputs, frames);
        ++calls_;
        // All four buffers are checked whatever the layout, so a write past the end of an input
        // shows as well.
        for (auto* b : {&block.inL, &block.inR, &block.outL, &block.outR})
            if (!tailIntact(*b, n, canary)) return "wrote past the block";
        // firstDifference returns n when the blocks agree.
        if (reference::firstDifference(gotL, wantL.data(), n) != n ||
            reference::firstDifference(gotR, wantR.data(), n) != n)
            return "output differs from the reference";
        return "";
    };
    return doublePrecision ? run(0.0) : run(0.0f);
}

std::string RequestFuzzer::processAccumulating(ChoiceSource& choices) {
    // At most 69 frames in buffers of 80, so at least 11 samples per channel lie beyond the block
    // and are checked too.
    const VstInt32 frames = static_cast<VstInt32>(choices.below(70));
    lastAction_ = "process(" + std::to_string(frames) + " frames)";
    std::vector<float> l(80, 0.5f), r(80, -0.5f), outL(80, 2.0f), outR(80, 2.0f);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    // Called through the effect's record. Accepted is only an entry that does nothing: outputs
    // stay at 2.0 and inputs at 0.5 and -0.5.
    plugin_->effect()->process(plugin_->effect(), in, out, frames);
    ++calls_;
    for (size_t i = 0; i < 80; ++i)
        if (outL[i] != 2.0f || outR[i] != 2.0f || l[i] != 0.5f || r[i] != -0.5f)
            return "the old accumulating entry changed the buffers";
    return "";
}

std::string RequestFuzzer::editorRandom(ChoiceSource& choices) {
    AmbivellHeadlessParent& p = *parent_;
    // With no window open, opening one is the whole step; the other editor actions wait until it
    // has succeeded.
    if (!editorOpen_) {
        lastAction_ = "open the editor";
        // Empties both queues, so input left from an earlier window isn't delivered to the new
        // one.
        p.eventCount = p.eventsTaken = p.pointerCount = p.pointersTaken = 0;
        const VstIntPtr answer = plugin_->dispatch(effEditOpen, 0, 0, parent_);
        ++calls_;
        if (answer != 1) return "the editor did not open";
        editorOpen_ = true;
        return "";
    }
    switch (choices.below(8)) {
        case 0:
            lastAction_ = "close the editor";
            plugin_->dispatch(effEditClose);
            ++calls_;
            editorOpen_ = false;
            // The count is kept in the parent, so it shows whether the plug-in really gave its
            // window back.
            return p.windowsOpen == 0 ? "" : "the window stayed after closing";
        case 1:
        case 2: {
            // Queued input: presses, releases and moves anywhere near the
            // panel with any buttons and modifiers, and keys.
            lastAction_ = "queue input";
            const int count = static_cast<int>(choices.below(6)) + 1;
            for (int i = 0; i < count && p.eventCount < kHeadlessMaxEvents; ++i) {
                AmbivellHeadlessEvent& e = p.events[p.eventCount++];
                e.type = choices.below(2) ? kHeadlessMouseDown : static_cast<int>(choices.below(5));
                // Half of them on the fader, where presses change the value.
                const bool onFader = choices.below(2) != 0;
                // On the fader x is 173 to 187 and y is 80 to 225. Otherwise x runs from -10 to
                // 249 and y from -10 to 319, so some points have negative coordinates.
                e.x = onFader ? 173 + static_cast<int>(choices.below(15)) : static_cast<int>(choices.below(260)) - 10;
                e.y = onFader ? 80 + static_cast<int>(choices.below(146)) : static_cast<int>(choices.below(330)) - 10;
                // Half the time 1, 9, 17 or 25, which keeps the lowest bit set; otherwise any
                // combination of six bits.
                e.buttons = static_cast<int>(choices.below(2) ? 1 + 8 * choices.below(4) : choices.below(64));
                e.character = static_cast<int>(choices.below(128));
                e.virtualKey = static_cast<int>(choices.below(60));
                e.modifiers = static_cast<int>(choices.below(16));
            }
            const int polls = static_cast<int>(choices.below(12));
            for (int i = 0; i < polls && p.pointerCount < kHeadlessMaxPointers; ++i)
                p.pointers[p.pointerCount++] = AmbivellHeadlessPointer{
                    static_cast<int>(choices.below(260)) - 10, static_cast<int>(choices.below(330)) - 10,
                    static_cast<int>(choices.below(4) ? 1 : choices.below(64))};
            // A queue restarts at the front once everything in it has been taken. An event added
            // above isn't taken yet, so none is lost: for events this applies when the array was
            // full and drained, the loop added nothing, and the next queue step needs room.
            if (p.eventsTaken >= p.eventCount) p.eventCount = p.eventsTaken = 0;
            if (p.pointersTaken >= p.pointerCount) p.pointerCount = p.pointersTaken = 0;
            return "";
        }
        case 3: {
            const VstInt32 opcode = choices.below(2) ? effEditKeyDown : effEditKeyUp;
            const VstInt32 character = static_cast<VstInt32>(choices.below(128));
            const VstIntPtr key = static_cast<VstIntPtr>(choices.below(60));
            // Usually a whole number from 0 to 15. About one in four is an arbitrary float, so a
            // plug-in converting it to an integer meets NaNs, infinities and values out of range.
            const float modifiers = choices.below(4) ? static_cast<float>(choices.below(16)) : randomFloat(choices);
            lastAction_ =
                "key " + std::to_string(opcode) + " (" + std::to_string(key) + ", " + std::to_string(modifiers) + ")";
            plugin_->dispatch(opcode, character, key, nullptr, modifiers);
            ++calls_;
            return "";
        }
        default:
            lastAction_ = "idle the editor";
            // Moves the parent's clock on by 0 to 99 ms before the idle call, so time differs from
            // one idle to the next without depending on the real clock.
            p.milliseconds += choices.below(100);
            plugin_->dispatch(effEditIdle);
            ++calls_;
            return "";
    }
}

std::string RequestFuzzer::checkModel() {
    // What the user did in the editor reaches the effect and the host: a
    // value from the fader is in 0 to 1 and was reported as automation.
    if (!host_.editsBalanced) return "an end-edit without its begin";
    // An edit must begin and end within one step, since this runs after each step that found no
    // fault.
    if (host_.editDepth != 0) return "an edit left open after the call";
    if (host_.automations > 0) {
        if (host_.lastAutomatedIndex != 0)
            return "automation for parameter " + std::to_string(host_.lastAutomatedIndex);
        const float automated = host_.lastAutomatedValue;
        // Written as a negation so that NaN, which fails both comparisons, is reported too.
        if (!(automated >= 0.0f && automated <= 1.0f)) return "automation outside 0 to 1";
        if (bits(plugin_->getParameter(0)) != bits(automated)) return "automated value is not the parameter";
        ++calls_;
        // The user's value becomes the expected one, for the current program as well. Without this
        // the comparison below would report each fader move as a fault.
        gainBits_ = bits(automated);
        programs_[static_cast<size_t>(current_)].valueBits = gainBits_;
        // Otherwise a later step would compare an old report with a newer parameter: after 0.5
        // from the fader, setParameter(0, 0.25) would look like a fault.
        host_.automations = 0;
        // Counts steps in which automation arrived, not the single reports.
        ++userEdits_;
    }
    const float value = plugin_->getParameter(0);
    const VstIntPtr program = plugin_->dispatch(effGetProgram);
    calls_ += 2;
    // NaNs compare by kind only: 32-bit x86 hands floats over in x87
    // registers, which quiet a signalling NaN on the way.
    if (!reference::sameSample(value, fromBits(gainBits_)))
        return "parameter reads " + std::to_string(value) + ", expected " + std::to_string(fromBits(gainBits_));
    if (program != current_)
        return "program reads " + std::to_string(program) + ", expected " + std::to_string(current_);
    // The host reads these fields directly, so no call may alter them.
    const AEffect* e = plugin_->effect();
    if (e->magic != kEffectMagic || e->numPrograms != kPrograms || e->numParams != 1 || e->numInputs != 2 ||
        e->numOutputs != 2)
        return "the record changed";
    return "";
}
