/*
 * Drives one plug-in through its raw VST 3 interfaces. create makes and initialises the component,
 * then asks it for the processor, controller and unit info; setup, activate and startProcessing
 * must follow in that order before process. The flags they set tell the destructor which steps to
 * undo. No reference to the module is held here, so the instance must be destroyed before the
 * Vst3Module whose code it calls.
 */
#include "host/vst3/vst3_instance.h"

#include "host/vst3/vst3_strings.h"

// A pointer returned here carries one reference, which the destructor gives back.
template <typename T>
T* Vst3Instance::ask(const vst3::Uid& iid) const {
    void* obj = nullptr;
    if (component_->vtbl->queryInterface(component_, iid.bytes, &obj) != vst3::kResultOk) return nullptr;
    return static_cast<T*>(obj);
}

std::unique_ptr<Vst3Instance> Vst3Instance::create(const Vst3Module& module, HostContext& context, const uint8_t* cid,
                                                   std::string* error) {
    // Declared outside the branch because cid may point into it until createInstance has run.
    vst3::PClassInfo info{};
    if (!cid) {
        if (!module.firstAudioClass(&info)) {
            if (error) *error = "its factory has no audio class";
            return nullptr;
        }
        cid = info.cid;
    }
    vst3::IPluginFactory* factory = module.factory();
    void* obj = nullptr;
    const vst3::tresult made = factory->vtbl->createInstance(factory, cid, vst3::iid::IComponent.bytes, &obj);
    if (made != vst3::kResultOk || !obj) {
        if (error) *error = "its factory made no component (result " + std::to_string(made) + ")";
        return nullptr;
    }
    // Owned from here on, so each later return releases the component. While initialized_ is still
    // false the destructor leaves out terminate.
    std::unique_ptr<Vst3Instance> plugin(new Vst3Instance(static_cast<vst3::IComponent*>(obj)));
    const vst3::tresult initialized = plugin->component_->vtbl->initialize(plugin->component_, context.unknown());
    if (initialized != vst3::kResultOk) {
        if (error) *error = "its component refused initialize (result " + std::to_string(initialized) + ")";
        return nullptr;
    }
    plugin->initialized_ = true;
    // Any of these three may stay null without making create fail; callers have to check the
    // accessors.
    plugin->processor_ = plugin->ask<vst3::IAudioProcessor>(vst3::iid::IAudioProcessor);
    plugin->controller_ = plugin->ask<vst3::IEditController>(vst3::iid::IEditController);
    plugin->unitInfo_ = plugin->ask<vst3::IUnitInfo>(vst3::iid::IUnitInfo);
    return plugin;
}

Vst3Instance::Vst3Instance(vst3::IComponent* component) : component_(component) {}

// Undoes the start in reverse: processing stops before deactivation, and the handler is detached
// before terminate so that the controller no longer reports to it. The component's own reference
// goes last, after those of the interfaces obtained from it.
Vst3Instance::~Vst3Instance() {
    if (processing_) startProcessing(false);
    if (active_) activate(false);
    if (handler_ && controller_) controller_->vtbl->setComponentHandler(controller_, nullptr);
    if (initialized_) component_->vtbl->terminate(component_);
    if (unitInfo_) unitInfo_->vtbl->release(unitInfo_);
    if (controller_) controller_->vtbl->release(controller_);
    if (processor_) processor_->vtbl->release(processor_);
    component_->vtbl->release(component_);
}

// Call it while the component is inactive, as VST 3 asks for setupProcessing. The steps stop at
// the first refusal and earlier ones are not undone: if the stereo arrangement is refused, the new
// process mode stays and no bus is activated.
bool Vst3Instance::setup(int32_t maxBlock, double sampleRate, int32_t mode) {
    if (!processor_) return false;
    vst3::ProcessSetup setup{mode, vst3::kSample32, maxBlock, sampleRate};
    if (processor_->vtbl->setupProcessing(processor_, &setup) != vst3::kResultOk) return false;
    processMode_ = mode;
    vst3::SpeakerArrangement in = vst3::kArrangementStereo, out = vst3::kArrangementStereo;
    if (processor_->vtbl->setBusArrangements(processor_, &in, 1, &out, 1) != vst3::kResultTrue) return false;
    return component_->vtbl->activateBus(component_, vst3::kMediaAudio, vst3::kDirectionInput, 0, 1) ==
               vst3::kResultOk &&
           component_->vtbl->activateBus(component_, vst3::kMediaAudio, vst3::kDirectionOutput, 0, 1) ==
               vst3::kResultOk;
}

bool Vst3Instance::activate(bool on) {
    const bool ok = component_->vtbl->setActive(component_, on ? 1 : 0) == vst3::kResultOk;
    // A refused activation leaves the flag as it was, while switching off clears it even when the
    // plug-in refuses. startProcessing keeps its flag the same way.
    if (ok || !on) active_ = on && ok;
    return ok;
}

bool Vst3Instance::startProcessing(bool on) {
    if (!processor_) return false;
    const bool ok = processor_->vtbl->setProcessing(processor_, on ? 1 : 0) == vst3::kResultOk;
    if (ok || !on) processing_ = on && ok;
    return ok;
}

void Vst3Instance::setHandler(ComponentHandler* handler) {
    if (!controller_) return;
    controller_->vtbl->setComponentHandler(controller_, handler ? handler->handler() : nullptr);
    // Remembered only so that the destructor knows there is something to detach; it is never
    // dereferenced again. Without a controller nothing is stored.
    handler_ = handler;
}

// Needs a processor, and two channel pointers in each array. Buffers are passed on without
// copying, so the plug-in works directly on the caller's samples.
vst3::tresult Vst3Instance::process(float* const* inputs, float* const* outputs, int32_t frames, ParameterChanges* in,
                                    ParameterChanges* out) {
    // The record wants a list of mutable pointers, which the caller's const arrays cannot supply,
    // hence these copies.
    float* inChannels[2] = {inputs[0], inputs[1]};
    float* outChannels[2] = {outputs[0], outputs[1]};
    vst3::AudioBusBuffers input{};
    input.numChannels = 2;
    input.channelBuffers32 = inChannels;
    vst3::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = outChannels;
    // Value-initialised, so members not set below, such as events and process context, are null.
    vst3::ProcessData data{};
    data.processMode = processMode_;
    data.symbolicSampleSize = vst3::kSample32;
    data.numSamples = frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = in ? in->changes() : nullptr;
    data.outputParameterChanges = out ? out->changes() : nullptr;
    return processor_->vtbl->process(processor_, &data);
}

// Sample and bus counts stay zero and the bus pointers null from the initialisation. Like process,
// it needs a processor.
vst3::tresult Vst3Instance::flush(ParameterChanges* in, ParameterChanges* out) {
    vst3::ProcessData data{};
    data.processMode = processMode_;
    data.symbolicSampleSize = vst3::kSample32;
    data.inputParameterChanges = in ? in->changes() : nullptr;
    data.outputParameterChanges = out ? out->changes() : nullptr;
    return processor_->vtbl->process(processor_, &data);
}

int32_t Vst3Instance::parameterCount() const {
    return controller_ ? controller_->vtbl->getParameterCount(controller_) : 0;
}

bool Vst3Instance::parameterInfo(int32_t index, vst3::ParameterInfo* info) const {
    return controller_ && controller_->vtbl->getParameterInfo(controller_, index, info) == vst3::kResultOk;
}

// Needs a controller, as do the calls below that use controller_ without a test; parameterCount
// and parameterInfo cope without one.
double Vst3Instance::normalized(vst3::ParamID id) const {
    return controller_->vtbl->getParamNormalized(controller_, id);
}

vst3::tresult Vst3Instance::setNormalized(vst3::ParamID id, double value) const {
    return controller_->vtbl->setParamNormalized(controller_, id, value);
}

std::string Vst3Instance::valueText(vst3::ParamID id, double value) const {
    vst3::String128 text{};
    if (controller_->vtbl->getParamStringByValue(controller_, id, value, text) != vst3::kResultOk) return "(refused)";
    return utf8FromUtf16(text);
}

bool Vst3Instance::textValue(vst3::ParamID id, const std::string& text, double* value) const {
    // Held in a local so that the characters outlive the call that reads them.
    const std::u16string wide = utf16FromUtf8(text);
    return controller_->vtbl->getParamValueByString(controller_, id, wide.c_str(), value) == vst3::kResultOk;
}

bool Vst3Instance::saveState(std::vector<uint8_t>* bytes, MemoryStream::Limits limits) const {
    // The stream starts from the existing bytes with their count as its position: with 10 bytes
    // present, the second argument is 10, where loading passes 0. The result is copied back even
    // when getState fails, so look at the return value before using it.
    MemoryStream stream(*bytes, bytes->size(), limits);
    const bool ok = component_->vtbl->getState(component_, stream.stream()) == vst3::kResultOk;
    *bytes = stream.bytes();
    return ok;
}

vst3::tresult Vst3Instance::loadState(const std::vector<uint8_t>& bytes, MemoryStream::Limits limits) const {
    MemoryStream stream(bytes, 0, limits);
    return component_->vtbl->setState(component_, stream.stream());
}

bool Vst3Instance::saveControllerState(std::vector<uint8_t>* bytes) const {
    MemoryStream stream(*bytes, bytes->size());
    const bool ok = controller_->vtbl->getState(controller_, stream.stream()) == vst3::kResultOk;
    *bytes = stream.bytes();
    return ok;
}

vst3::tresult Vst3Instance::loadControllerState(const std::vector<uint8_t>& bytes, MemoryStream::Limits limits) const {
    MemoryStream stream(bytes, 0, limits);
    return controller_->vtbl->setState(controller_, stream.stream());
}

// Takes the component's bytes, not those of saveControllerState. It makes its own stream from
// position 0, so it does not depend on how far loadState read.
vst3::tresult Vst3Instance::loadComponentStateIntoController(const std::vector<uint8_t>& bytes,
                                                             MemoryStream::Limits limits) const {
    MemoryStream stream(bytes, 0, limits);
    return controller_->vtbl->setComponentState(controller_, stream.stream());
}

std::vector<std::string> Vst3Instance::programNames() const {
    std::vector<std::string> names;
    if (!controller_ || !unitInfo_) return names;
    // The program-change parameter names the unit whose list holds them.
    vst3::UnitID unit = -2;
    vst3::ParameterInfo info{};
    // Here -2 stands for not found, so the loop ends at the first parameter flagged as program
    // change.
    for (int32_t i = 0; i < parameterCount() && unit == -2; ++i)
        if (parameterInfo(i, &info) && (info.flags & vst3::kParamProgramChange)) unit = info.unitId;
    if (unit == -2) return names;
    vst3::ProgramListID list = vst3::kNoProgramList;
    const int32_t units = unitInfo_->vtbl->getUnitCount(unitInfo_);
    // There is no early exit: if several units share the id, the last one decides the list.
    for (int32_t i = 0; i < units; ++i) {
        vst3::UnitInfo u{};
        if (unitInfo_->vtbl->getUnitInfo(unitInfo_, i, &u) == vst3::kResultOk && u.id == unit) list = u.programListId;
    }
    const int32_t lists = unitInfo_->vtbl->getProgramListCount(unitInfo_);
    for (int32_t i = 0; i < lists; ++i) {
        vst3::ProgramListInfo l{};
        if (unitInfo_->vtbl->getProgramListInfo(unitInfo_, i, &l) != vst3::kResultOk || l.id != list) continue;
        for (int32_t k = 0; k < l.programCount; ++k) {
            vst3::String128 name{};
            // Stopping instead of skipping keeps positions equal to program indexes within a list:
            // if program 2 of 5 is refused, names 0 and 1 remain.
            if (unitInfo_->vtbl->getProgramName(unitInfo_, list, k, name) != vst3::kResultOk) break;
            names.push_back(utf8FromUtf16(name));
        }
    }
    return names;
}

vst3::IPlugView* Vst3Instance::createView(const char* name) const {
    return controller_ ? controller_->vtbl->createView(controller_, name) : nullptr;
}
