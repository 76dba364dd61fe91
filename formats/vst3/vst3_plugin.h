// One Ambivell instance as a VST 3 host holds it: a single object that is
// component, audio processor, edit controller and unit info at once, over one
// effect held through its VST 2.4 interface record. Each interface is a face
// of its own (a table pointer and the way back to the object); the slot
// functions live in one file per interface (plugin_*.cpp) and call the
// methods below.
//
// Threads: the host's main thread makes every call but process and
// setProcessing, which come from its audio thread. What both touch is atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/vst3/ambivell_ids.h"
#include "formats/core/hosted_effect.h"
#include "abi/vst3.h"

class Vst3View;

class Vst3Plugin final : private EffectListener {
public:
    // The new instance with one reference; null when no effect could be made.
    static Vst3Plugin* create();

    // A face handed to the host: its table, then the way back to us.
    struct Face {
        const void* vtbl;
        Vst3Plugin* owner;
    };
    static Vst3Plugin* from(const void* face) { return static_cast<const Face*>(face)->owner; }

    // ---- FUnknown, shared by every face ----
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj);
    uint32_t addRef();
    uint32_t release();

    // ---- IPluginBase (of the component; the controller's are no-ops) ----
    vst3::tresult initialize(vst3::FUnknown* context);
    vst3::tresult terminate();

    // ---- IComponent ----
    vst3::tresult setActive(bool state);
    vst3::tresult setState(vst3::IBStream* stream);
    vst3::tresult getState(vst3::IBStream* stream) const;

    // ---- IAudioProcessor ----
    vst3::tresult setupProcessing(const vst3::ProcessSetup* setup);
    vst3::tresult setProcessing(bool state);
    vst3::tresult process(vst3::ProcessData* data);

    // ---- IEditController ----
    vst3::tresult setControllerState(vst3::IBStream* stream);
    vst3::tresult getControllerState(vst3::IBStream* stream) const;
    vst3::tresult parameterInfo(int32_t index, vst3::ParameterInfo* info) const;
    vst3::tresult valueText(vst3::ParamID id, vst3::ParamValue value, vst3::String128 out) const;
    vst3::tresult textValue(vst3::ParamID id, const vst3::char16* text, vst3::ParamValue* out) const;
    int32_t parameterCount() const { return static_cast<int32_t>(parameters_) + 2; }
    vst3::ParamValue toPlain(vst3::ParamID id, vst3::ParamValue value) const;
    vst3::ParamValue toNormalized(vst3::ParamID id, vst3::ParamValue plain) const;
    vst3::ParamValue normalized(vst3::ParamID id) const;
    vst3::tresult setNormalized(vst3::ParamID id, vst3::ParamValue value);
    vst3::tresult setComponentHandler(vst3::IComponentHandler* handler);
    vst3::IPlugView* createView(const char* name);

    // ---- IUnitInfo ----
    const char* unitName() const { return effect_->description().name.c_str(); }
    int programCount() const { return static_cast<int>(presets_.size()); }
    const char* programName(int index) const;

    // ---- For the view ----
    HostedEffect& effect() { return *effect_; }
    // The one open editor: a view takes it in attached and gives it back in
    // removed; false while another view holds it.
    bool claimEditor(Vst3View* view);
    void releaseEditor(Vst3View* view);

private:
    Vst3Plugin();
    ~Vst3Plugin() override;
    bool open();

    // Program k: its values, from the frame it is chosen on.
    void selectProgram(int program);
    // Our parameter with this ID: the effect's index, kBypass, kProgram or
    // kNone.
    int parameterOf(vst3::ParamID id) const;
    static constexpr int kBypass = -2;
    static constexpr int kProgram = -3;
    static constexpr int kNone = -1;
    // A program's values into the effect; the host hears of them from
    // offset on when out is given.
    void playProgram(int program, vst3::IParameterChanges* out, int32_t offset) const;
    void applyState(float gain, int program, bool bypass);
    int32_t renderOneQueue(vst3::ProcessData* data, vst3::IParamValueQueue* queue, float** in, float** out,
                           int32_t frames);
    int32_t renderMergedQueues(vst3::ProcessData* data, vst3::IParameterChanges* changes, int32_t queues, float** in,
                               float** out, int32_t frames);
    void takePoint(vst3::ProcessData* data, float** in, float** out, int32_t* done, vst3::ParamID id, int32_t offset,
                   double value);
    // One piece of the block with the settings of its first frame.
    void render(float** in, float** out, int32_t from, int32_t to) const;
    void reportValue(vst3::IParameterChanges* out, int parameter, int32_t offset, float value) const;

    // EffectListener: the editor's edits, on the main thread.
    void onBeginEdit(int index) override;
    void onAutomate(int index, float value) override;
    void onEndEdit(int index) override;
    // The open editor's window at a new scale, through the view that has it.
    bool onSizeWindow(int width, int height) override;
    float sampleRate() const override { return static_cast<float>(sampleRate_); }
    int blockSize() const override { return maxFrames_; }

    Face component_;
    Face processor_;
    Face controller_;
    Face units_;
    std::atomic<uint32_t> references_{1};

    std::unique_ptr<HostedEffect> effect_;
    // Read once at open, then only read (the audio thread too): the effect's
    // parameter count, its presets (the program list) with the values each
    // one brings, and every ID of ours for the walker.
    size_t parameters_ = 0;
    std::vector<ProgramDescription> presets_;
    std::vector<vst3::ParamID> ourIds_;

    // Main thread.
    vst3::FUnknown* context_ = nullptr;
    vst3::IComponentHandler* handler_ = nullptr;
    Vst3View* editorView_ = nullptr;
    double sampleRate_ = 44100;
    int maxFrames_ = 1024;

    std::atomic<bool> active_{false};
    std::atomic<bool> processing_{false};
    std::atomic<bool> bypass_{false};
    std::atomic<int> program_{0};
    // Values chosen by a program on the main thread, for the host to hear of
    // at the next block.
    std::atomic<bool> programUnreported_{false};
};

// The tables of the faces (plugin_*.cpp).
extern const vst3::IComponentVtbl kComponentTable;
extern const vst3::IAudioProcessorVtbl kProcessorTable;
extern const vst3::IEditControllerVtbl kControllerTable;
extern const vst3::IUnitInfoVtbl kUnitInfoTable;
