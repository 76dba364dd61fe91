// The effect as every format adapter holds it: created through
// createEffectInstance with a host callback of this core's, then reached only
// through its VST 2.4 interface record, exactly as a VST 2.4 host reaches it.
// An adapter translates its format's calls into the named calls below; the
// effect's calls to its host (edits from its editor, idle during a drag) come
// back to the adapter through an EffectListener.
//
// Threads. The adapter's main thread (the host's user-interface thread) owns
// the object: it creates and destroys it and makes every call not marked
// otherwise, one at a time. The audio thread may meanwhile call only the
// calls marked "audio thread" (never two of them at once); those are
// real-time safe: no allocation, no lock, no system call.
//
// Linking: the core names createEffectInstance and leaves it to the
// adapter's library, which links ambivell_effect (the effect with its editor)
// or ambivell_effect_without_editor.
//
// Ownership: the adapter owns the HostedEffect (one per plug-in instance)
// and is usually its listener; nothing here is shared between instances.
//
//   class MyAdapter : private EffectListener { ... };
//   std::unique_ptr<HostedEffect> effect = HostedEffect::create(this);
//   effect->setSampleRate(48000); effect->setBlockSize(512); effect->resume();
//   effect->startProcess();  // then, on the audio thread, effect->process()
//
//   const EffectDescription& d = effect->description();  // what to show
//   effect->openEditor(hostWindow);
//   effect->idleEditor();            // from the host's timer or run loop
//
// Every host of this core drives the editor from its own loop, so the core
// asks the effect for drags by events as it opens it (editor_drag_request.h):
// a press begins an edit, moves come at the next idle, the release ends it,
// and no call waits for the user.
//
// What an adapter needs of the window system around the editor (a window
// that takes keys, a timer where the host has none, the editor's own window)
// comes from toolkit/platform.h, never from system headers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abi/vst2.h"
#include "formats/core/effect_description.h"

// What the effect asks of its host. Every call comes on the main thread,
// inside a call of the adapter's into the core (the editor's idle, a key, an
// open). The defaults ignore the request.
class EffectListener {
public:
    virtual ~EffectListener() = default;

    // The user's edit of a parameter in the editor: begin, any number of
    // values (0..1), end. A value may also come without begin and end.
    virtual void onBeginEdit(int /*index*/) {}
    virtual void onAutomate(int /*index*/, float /*value*/) {}
    virtual void onEndEdit(int /*index*/) {}
    // Unless drags go by events, the editor runs a drag as a loop of its own
    // inside one idle call and asks here, every few milliseconds, for the
    // host to be served.
    virtual void onIdleRequest() {}
    // The editor's window wants this size (audioMasterSizeWindow): main
    // thread, inside setEditorScale, openEditor or idleEditor. True when the
    // host took the new size.
    virtual bool onSizeWindow(int /*width*/, int /*height*/) { return false; }
    // What the effect may ask of the host's audio settings.
    virtual float sampleRate() const { return 0; }
    virtual int blockSize() const { return 0; }
};

class HostedEffect {
public:
    // The effect, opened; null when none could be made (nothing unwinds out
    // of here). A null listener hears nothing. The listener must outlive the
    // effect.
    static std::unique_ptr<HostedEffect> create(EffectListener* listener = nullptr);
    // Closes the editor if it is open, then the effect, which destroys it.
    ~HostedEffect();

    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    // What the effect is, read once as it was made: identity, parameters,
    // programs (their values as they were then).
    const EffectDescription& description() const { return description_; }

    // ---- Identity ----
    std::string name() const;    // "Ambivell"
    std::string vendor() const;  // "Corvane Audio DSP"
    std::string product() const;
    int vendorVersion() const;
    VstInt32 uniqueId() const { return effect_->uniqueID; }
    int inputs() const { return effect_->numInputs; }
    int outputs() const { return effect_->numOutputs; }
    bool hasEditor() const { return (effect_->flags & effFlagsHasEditor) != 0; }
    bool canReplacing() const { return (effect_->flags & effFlagsCanReplacing) != 0; }
    bool canDoubleReplacing() const { return (effect_->flags & effFlagsCanDoubleReplacing) != 0; }

    // ---- Parameters (values 0..1) ----
    int parameterCount() const { return effect_->numParams; }
    // Audio thread too.
    float parameter(int index) const { return effect_->getParameter(effect_, index); }
    // Audio thread too. Moves the editor's controls; tells the listener
    // nothing (only the user's edits in the editor do).
    void setParameter(int index, float value) const { effect_->setParameter(effect_, index, value); }
    std::string parameterName(int index) const;
    std::string parameterLabel(int index) const;    // the unit, "dB"
    std::string parameterDisplay(int index) const;  // the current value as text
    // Any value's text as the display would show it; "" for an index the
    // effect does not have.
    std::string parameterText(int index, float value) const;
    // What a user typed, read by the effect's one rule for its parameter;
    // false when the effect refuses it. Sets nothing.
    bool readParameterText(int index, const char* text, float* value) const;

    // ---- Programs ----
    int programCount() const { return effect_->numPrograms; }
    int program() const;
    // Selecting a program sets the parameter to the program's value.
    void setProgram(int program) const;
    // The current program's name as the effect shows it.
    std::string programName() const;
    // Renames the current program (cut to the effect's 24 bytes).
    void setProgramName(const std::string& name) const;

    // ---- Processing ----
    // Settings first, while suspended; then resume and startProcess before
    // the first block, stopProcess and suspend after the last.
    void setSampleRate(float rate) const { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    void setBlockSize(int frames) const { dispatch(effSetBlockSize, 0, frames); }
    // Which of the two processing calls comes (value 0 single, 1 double).
    void setDoublePrecision(bool doubles) const { dispatch(effSetProcessPrecision, 0, doubles ? 1 : 0); }
    void resume() const { dispatch(effMainsChanged, 0, 1); }
    void suspend() const { dispatch(effMainsChanged, 0, 0); }
    void startProcess() const { dispatch(effStartProcess); }
    void stopProcess() const { dispatch(effStopProcess); }
    // Audio thread. Replaces outputs[c][0..frames) for each of outputs()
    // channels from the same frames of inputs(); the buffers may be the same.
    void process(float** inputs, float** outputs, VstInt32 frames) const {
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }
    void processDouble(double** inputs, double** outputs, VstInt32 frames) const {
        effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    }

    // ---- Editor ----
    // Its size in pixels at its current scale; false when the effect has no
    // editor.
    bool editorSize(int* width, int* height) const;
    // The host's scale for the editor (finite, 1 to 4; editor_scale_request.h),
    // at any time, open or not; it beats the system's from then on. True
    // when taken; a bad scale is refused and changes nothing. An open editor
    // asks for its new size through EffectListener::onSizeWindow first.
    bool setEditorScale(double scale) const;
    // Opens the editor as a child of parent (an HWND on Windows, an X11
    // window id on Linux); true when it is open (also when it already was).
    bool openEditor(void* parent);
    bool editorOpen() const { return editorOpen_; }
    // The editor takes its window's input and redraws what changed. Call it
    // every 10 to 50 ms; a drag's moves are taken here, one call at a time.
    void idleEditor() const;
    // A key for the editor, as a VST 2.4 host forwards it; true when the
    // editor used it.
    bool editorKey(bool down, const VstKeyCode& key) const;
    void closeEditor();

    // ---- The record itself, for what no call above covers ----
    AEffect* record() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0) const {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }

private:
    explicit HostedEffect(AEffect* effect) : effect_(effect) {}
    // A text through the dispatcher, in a buffer larger than any limit.
    std::string text(VstInt32 opcode, VstInt32 index = 0) const;
    EffectDescription readDescription() const;

    AEffect* effect_;
    EffectDescription description_;
    bool editorOpen_ = false;
};
