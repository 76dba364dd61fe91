// One plug-in made through a module's factory for our host and driven as
// hosts drive it: the component created and initialised with our host
// context, its processor, edit controller and unit info asked for on the
// same object, processing of float blocks with parameter changes, texts,
// state through memory streams, program names. Destruction takes it down
// in the order hosts use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/vst3/component_handler.h"
#include "host/vst3/host_context.h"
#include "host/vst3/memory_stream.h"
#include "host/vst3/parameter_changes.h"
#include "host/vst3/vst3_module.h"

class Vst3Instance {
public:
    // The class with the given ID, or the module's first audio class when
    // cid is null; null with the reason in *error.
    static std::unique_ptr<Vst3Instance> create(const Vst3Module& module, HostContext& context, const uint8_t* cid,
                                                std::string* error);
    ~Vst3Instance();

    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    vst3::IComponent* component() const { return component_; }
    // Null when the component does not answer them.
    vst3::IAudioProcessor* processor() const { return processor_; }
    vst3::IEditController* controller() const { return controller_; }
    vst3::IUnitInfo* unitInfo() const { return unitInfo_; }

    // Set up for stereo blocks of up to maxBlock frames, made active and
    // processing; each step false when refused.
    bool setup(int32_t maxBlock = 4096, double sampleRate = 48000, int32_t mode = vst3::kProcessRealtime);
    bool activate(bool on = true);
    bool startProcessing(bool on = true);
    bool start(int32_t maxBlock = 4096) { return setup(maxBlock) && activate() && startProcessing(); }
    bool active() const { return active_; }
    bool processing() const { return processing_; }

    // The handler the controller reports edits to (null for none).
    void setHandler(ComponentHandler* handler);

    // One block of two channels, in place when inputs == outputs. Nothing
    // here allocates: the record is built on the stack.
    vst3::tresult process(float* const* inputs, float* const* outputs, int32_t frames, ParameterChanges* in = nullptr,
                          ParameterChanges* out = nullptr);
    // A block of no frames and no buffers: parameter changes only.
    vst3::tresult flush(ParameterChanges* in, ParameterChanges* out = nullptr);

    // The controller's side of parameters.
    int32_t parameterCount() const;
    bool parameterInfo(int32_t index, vst3::ParameterInfo* info) const;
    double normalized(vst3::ParamID id) const;
    vst3::tresult setNormalized(vst3::ParamID id, double value) const;
    // The text for value; "(refused)" when the plug-in gives none.
    std::string valueText(vst3::ParamID id, double value) const;
    // The value a text reads as; false when refused.
    bool textValue(vst3::ParamID id, const std::string& text, double* value) const;

    // Component state into *bytes (appended), and from bytes; the controller
    // is given the same bytes as hosts do when load says so.
    bool saveState(std::vector<uint8_t>* bytes, MemoryStream::Limits limits = {}) const;
    vst3::tresult loadState(const std::vector<uint8_t>& bytes, MemoryStream::Limits limits = {}) const;
    bool saveControllerState(std::vector<uint8_t>* bytes) const;
    vst3::tresult loadControllerState(const std::vector<uint8_t>& bytes, MemoryStream::Limits limits = {}) const;
    vst3::tresult loadComponentStateIntoController(const std::vector<uint8_t>& bytes,
                                                   MemoryStream::Limits limits = {}) const;

    // The program names of the program-change parameter's list, found as
    // hosts find them (its unit, that unit's list); empty when none.
    std::vector<std::string> programNames() const;

    // The view for "editor" (with one reference, released by the caller).
    vst3::IPlugView* createView(const char* name = vst3::kEditorViewName) const;

private:
    Vst3Instance(vst3::IComponent* component);
    template <typename T>
    T* ask(const vst3::Uid& iid) const;

    vst3::IComponent* component_;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    vst3::IUnitInfo* unitInfo_ = nullptr;
    ComponentHandler* handler_ = nullptr;
    bool initialized_ = false;
    bool active_ = false;
    bool processing_ = false;
    int32_t processMode_ = vst3::kProcessRealtime;
};
