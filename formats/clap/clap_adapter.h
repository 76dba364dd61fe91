// One CLAP plug-in instance: the plug-in record a CLAP host holds, over one
// effect hosted as a VST 2.4 host holds it. The extensions' functions live
// in files of their own (adapter_*.cpp) and reach the instance through the
// record's plugin_data.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/clap/bank_state.h"
#include "abi/clap.h"
#include "formats/clap/edit_queue.h"
#include "formats/clap/editor_timer.h"
#include "formats/core/hosted_effect.h"
#include "toolkit/platform.h"

class ClapAdapter final : private EffectListener {
public:
    // Null when out of memory.
    static const clap_plugin* create(const clap_host* host);
    // The instance behind a record of ours; null for null.
    static ClapAdapter* from(const clap_plugin* plugin);

    // ---- The record's functions ----
    bool init();
    void destroy();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset() {}
    int32_t process(const clap_process* process);
    const void* extension(const char* id) const;
    void onMainThread();

    // ---- Audio ports ----
    static uint32_t portCount(bool isInput);
    static bool portInfo(uint32_t index, bool isInput, clap_audio_port_info* info);

    // ---- Parameters ----
    uint32_t paramCount() const { return parameterCount_; }
    bool paramInfo(uint32_t index, clap_param_info* info) const;
    bool paramValue(clap_id id, double* out) const;
    bool paramValueText(clap_id id, double value, char* out, uint32_t capacity) const;
    bool paramTextValue(clap_id id, const char* text, double* out) const;
    void flush(const clap_input_events* in, const clap_output_events* out);

    // ---- State and presets ----
    bool saveState(const clap_ostream* stream);
    bool loadState(const clap_istream* stream);
    bool loadPreset(uint32_t locationKind, const char* location, const char* loadKey);

    // ---- Editor ----
    static bool guiApiSupported(const char* api, bool floating);
    bool guiCreate(const char* api, bool floating);
    void guiDestroy();
    bool guiSetScale(double scale) const;
    bool guiSize(uint32_t* width, uint32_t* height) const;
    bool guiSetSize(uint32_t width, uint32_t height) const;
    bool guiSetParent(const clap_window* window);
    bool guiShow();
    bool guiHide();
    void onTimer(clap_id id);
    bool guiUsable() const;

private:
    explicit ClapAdapter(const clap_host* host);
    ~ClapAdapter() override;

    bool initialized() const { return effect_ != nullptr; }

    // Values from the host's events, in order; the audio between them from
    // the frame each one names.
    void applyValue(const clap_event_header* event);
    void sendEdits(const clap_output_events* out);
    // Asks for a flush when edits wait and nothing is processing.
    void askForFlush();

    // Program bank as the effect holds it, kept beside it (see the .cpp).
    void readBank();
    bool isPreset(int program) const;
    // The parameter a host's id names; null for none of ours.
    const ParameterDescription* parameterOf(clap_id id) const;
    BankState bankNow() const;
    // The current program from now on (its value and name still to play).
    void selectProgram(int program);
    // The entry's value and name into the program the effect is on.
    void playProgram(const ProgramEntry& entry);
    void applyBank(const BankState& bank);
    void rescanValues();

    bool openEditor();
    void closeEditor();
    void editorIdle();
    void onEditorKey(bool down, const CKeyEvent& key);
    // A drag or reset has begun: from now on the editor steps its fader
    // with the arrow keys.
    void editorWantsKeys();

    // EffectListener: the editor's requests to its host.
    void onBeginEdit(int index) override;
    void onAutomate(int index, float value) override;
    void onEndEdit(int index) override;
    void onIdleRequest() override;
    bool onSizeWindow(int width, int height) override;
    float sampleRate() const override { return static_cast<float>(sampleRate_); }
    int blockSize() const override { return static_cast<int>(maxFrames_); }

    clap_plugin record_;
    const clap_host* host_;
    const clap_host_params* hostParams_ = nullptr;
    const clap_host_state* hostState_ = nullptr;
    const clap_host_timer_support* hostTimers_ = nullptr;
    const clap_host_preset_load* hostPresetLoad_ = nullptr;
    const clap_host_gui* hostGui_ = nullptr;

    std::unique_ptr<HostedEffect> effect_;
    // Main thread; the audio thread reads only the parameter count.
    uint32_t parameterCount_ = 0;

    // Main thread: every program's name and the value of each program but
    // the current one (whose value is the parameter's).
    std::vector<ProgramEntry> bank_;
    uint32_t current_ = 0;
    std::vector<ProgramEntry> factory_;

    std::atomic<bool> active_{false};
    std::atomic<bool> processing_{false};
    double sampleRate_ = 44100;
    uint32_t maxFrames_ = 0;

    EditQueue edits_;
    bool gestureOpen_ = false;

    bool guiCreated_ = false;
    bool editorOpen_ = false;
    bool inEditorIdle_ = false;
    void* parent_ = nullptr;
    std::unique_ptr<platform::KeyWindow> keyWindow_;
    EditorTimer timer_;
};
