/*
 * Drives an effect purely through its VST 2.4 record: calls go in through the dispatcher, and the
 * effect's own requests come back through answerEffect to the listener stored in the record's user
 * field. Creation opens the effect, then reads its description once, using vendor requests where
 * the effect answers them and plain VST opcodes otherwise. Editor calls depend on editorOpen_, so
 * idle time and keys reach the effect only between a successful open and the close.
 */
#include "formats/core/hosted_effect.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/audioeffect.h"
#include "framework/editor_drag_request.h"
#include "framework/effect_description_request.h"
#include "framework/editor_scale_request.h"

// Supplied by the effect's library.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

namespace {

// Plays the host's side of the interface. Without a listener, edits are dropped, a resize is
// refused, and sample rate and block size are answered with 0.
VstIntPtr VSTCALLBACK answerEffect(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* /*ptr*/,
                                   float opt) {
    // The effect may ask before its record knows us (during construction).
    auto* listener = effect ? static_cast<EffectListener*>(effect->user) : nullptr;
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterAutomate:
            if (listener) listener->onAutomate(index, opt);
            return 0;
        case audioMasterBeginEdit:
            if (listener) listener->onBeginEdit(index);
            return 1;
        case audioMasterEndEdit:
            if (listener) listener->onEndEdit(index);
            return 1;
        case audioMasterIdle:
            if (listener) listener->onIdleRequest();
            return 0;
        case audioMasterSizeWindow: return listener && listener->onSizeWindow(index, static_cast<int>(value)) ? 1 : 0;
        // The reply is an integer, so a fraction is lost: 44100.5 is answered as 44100.
        case audioMasterGetSampleRate: return listener ? static_cast<VstIntPtr>(listener->sampleRate()) : 0;
        case audioMasterGetBlockSize: return listener ? listener->blockSize() : 0;
        default: return 0;
    }
}

}  // namespace

std::unique_ptr<HostedEffect> HostedEffect::create(EffectListener* listener) {
    AudioEffect* made = nullptr;
    try {
        made = createEffectInstance(answerEffect);
    } catch (...) {
        return nullptr;
    }
    if (!made) return nullptr;
    AEffect* effect = made->getAeffect();
    // A record without the magic number cannot be relied on to have a dispatcher, so the object is
    // deleted directly instead of being sent effClose.
    if (!effect || effect->magic != kEffectMagic) {
        delete made;
        return nullptr;
    }
    std::unique_ptr<HostedEffect> hosted(new (std::nothrow) HostedEffect(effect));
    if (!hosted) {
        // No HostedEffect exists to do this in its destructor, so the close request that destroys
        // the effect is sent by hand.
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
        return nullptr;
    }
    // Set before effOpen so that the effect can already ask for sample rate and block size while
    // it opens. The listener is not owned and must stay valid until the destructor clears this
    // field.
    effect->user = listener;
    hosted->dispatch(effOpen);
    try {
        hosted->description_ = hosted->readDescription();
    } catch (...) {
        // Leaving here destroys hosted, whose destructor closes the effect.
        return nullptr;
    }
    // No host of this core runs a drag inside one of its calls. An effect
    // without a toolkit editor says no, which changes nothing.
    hosted->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents);
    return hosted;
}

EffectDescription HostedEffect::readDescription() const {
    EffectDescription d;
    d.name = name();
    d.vendor = vendor();
    d.product = product();
    d.vendorVersion = vendorVersion();
    d.uniqueId = uniqueId();
    d.inputs = inputs();
    d.outputs = outputs();
    // A negative count from the effect is treated as no parameters.
    const int parameters = parameterCount() > 0 ? parameterCount() : 0;
    for (int k = 0; k < parameters; ++k) {
        ParameterDescription p;
        p.index = k;
        p.name = parameterName(k);
        p.unit = parameterLabel(k);
        ParameterFacts facts{};
        facts.index = k;
        // An answer of 1 means the effect filled in facts. Any other answer leaves the range and
        // step count at the defaults of ParameterDescription, 0 to 1 and continuous.
        if (dispatch(effVendorSpecific, kEffectDescriptionRequest, kDescribeParameter, &facts) == 1) {
            p.minimum = facts.minimum;
            p.maximum = facts.maximum;
            p.defaultValue = facts.defaultValue;
            p.steps = facts.steps;
            p.automatable = (facts.flags & kParameterAutomatable) != 0;
        } else {
            // What any VST 2.4 effect says: its host range, what it holds now.
            p.defaultValue = parameter(k);
            p.automatable = dispatch(effCanBeAutomated, k) != 0;
        }
        d.parameters.push_back(std::move(p));
    }
    const int programs = programCount() > 0 ? programCount() : 0;
    for (int k = 0; k < programs; ++k) {
        ProgramDescription program;
        program.index = k;
        for (int p = 0; p < parameters; ++p) {
            ProgramFacts facts{};
            facts.program = k;
            facts.parameter = p;
            // Each request covers one parameter of one program; name and preset flag are taken
            // from the first answer.
            if (dispatch(effVendorSpecific, kEffectDescriptionRequest, kDescribeProgram, &facts) != 1) break;
            if (p == 0) {
                program.name = facts.name;
                program.preset = facts.isPreset != 0;
            }
            program.values.push_back(facts.value);
        }
        // Keeps only programs with a value for every parameter: of three parameters, a refusal at
        // the second leaves one value and drops the program. After such a gap, list position and
        // program number differ, so use index to address the effect.
        if (program.values.size() != static_cast<size_t>(parameters)) continue;
        d.programs.push_back(std::move(program));
    }
    return d;
}

HostedEffect::~HostedEffect() {
    // The order matters: the editor closes while the listener is still set, so an edit that ends
    // with it is heard. The listener is then cleared, and requests made during effClose reach
    // nobody.
    closeEditor();
    effect_->user = nullptr;
    dispatch(effClose);
}

std::string HostedEffect::text(VstInt32 opcode, VstInt32 index) const {
    char buffer[256];
    // Zeroed first so that an opcode the effect ignores reads as an empty string; the last byte is
    // set again after the call in case the effect filled the buffer.
    std::memset(buffer, 0, sizeof buffer);
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

std::string HostedEffect::name() const { return text(effGetEffectName); }
std::string HostedEffect::vendor() const { return text(effGetVendorString); }
std::string HostedEffect::product() const { return text(effGetProductString); }
int HostedEffect::vendorVersion() const { return static_cast<int>(dispatch(effGetVendorVersion)); }

std::string HostedEffect::parameterName(int index) const { return text(effGetParamName, index); }
std::string HostedEffect::parameterLabel(int index) const { return text(effGetParamLabel, index); }
std::string HostedEffect::parameterDisplay(int index) const { return text(effGetParamDisplay, index); }

std::string HostedEffect::parameterText(int index, float value) const {
    ParameterText request{};
    request.index = index;
    request.value = value;
    if (dispatch(effVendorSpecific, kEffectDescriptionRequest, kParameterTextOf, &request) != 1) return "";
    // Ends the text even if the effect filled the whole array.
    request.text[sizeof request.text - 1] = 0;
    return request.text;
}

bool HostedEffect::readParameterText(int index, const char* text, float* value) const {
    if (!text || !value) return false;
    ParameterText request{};
    request.index = index;
    // Longer than anything the effect would show or a user would mean.
    if (std::strlen(text) >= sizeof request.text) return false;
    std::memcpy(request.text, text, std::strlen(text) + 1);
    if (dispatch(effVendorSpecific, kEffectDescriptionRequest, kParameterTextRead, &request) != 1) return false;
    *value = request.value;
    return true;
}

int HostedEffect::program() const { return static_cast<int>(dispatch(effGetProgram)); }
void HostedEffect::setProgram(int program) const { dispatch(effSetProgram, 0, program); }
std::string HostedEffect::programName() const { return text(effGetProgramName); }

void HostedEffect::setProgramName(const std::string& name) const {
    // The effect takes a writable buffer and reads up to its own limit.
    char buffer[kVstMaxProgNameLen + 1];
    std::memset(buffer, 0, sizeof buffer);
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    dispatch(effSetProgramName, 0, 0, buffer);
}

bool HostedEffect::editorSize(int* width, int* height) const {
    ERect* rect = nullptr;
    if (!hasEditor() || !dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
    // An empty or inverted rectangle counts as no size, and the outputs stay unset.
    if (rect->right <= rect->left || rect->bottom <= rect->top) return false;
    *width = rect->right - rect->left;
    *height = rect->bottom - rect->top;
    return true;
}

bool HostedEffect::setEditorScale(double scale) const {
    // The record takes a float: a double just above 4 must not round into
    // the range on the way.
    if (!isEditorScale(scale)) return false;
    return dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr, static_cast<float>(scale)) ==
           1;
}

bool HostedEffect::openEditor(void* parent) {
    // A repeated open succeeds without a second effEditOpen, even if parent differs.
    if (editorOpen_) return true;
    editorOpen_ = dispatch(effEditOpen, 0, 0, parent) != 0;
    return editorOpen_;
}

void HostedEffect::idleEditor() const {
    if (editorOpen_) dispatch(effEditIdle);
}

bool HostedEffect::editorKey(bool down, const VstKeyCode& key) const {
    if (!editorOpen_) return false;
    // The key's three parts travel in the index, value and opt arguments, as effEditKeyDown and
    // effEditKeyUp expect.
    return dispatch(down ? effEditKeyDown : effEditKeyUp, key.character, key.virt, nullptr,
                    static_cast<float>(key.modifier)) != 0;
}

void HostedEffect::closeEditor() {
    if (!editorOpen_) return;
    // Cleared before the call, so that anything re-entering while the editor closes sends neither
    // idle time nor a second close.
    editorOpen_ = false;
    dispatch(effEditClose);
}
