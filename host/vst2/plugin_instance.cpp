/*
 * Creates an effect by calling a library's entry, then carries calls both ways. Calls to the
 * plug-in go through the function pointers in its record; calls from it all arrive at the static
 * dispatchToHost, which has to find the right host. Once create has stored the instance in the
 * record's user field, that field leads there; before that, the thread-local creatingHost does.
 */
#include "host/vst2/plugin_instance.h"

#include <cstring>

namespace {

// The host that is creating an effect right now: the entry's first callback
// comes before there is a record to find the host by.
thread_local PluginHost* creatingHost = nullptr;

}  // namespace

VstIntPtr PluginHost::callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

VstIntPtr VSTCALLBACK PluginInstance::dispatchToHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                     void* ptr, float opt) {
    PluginHost* host = creatingHost;
    // The record's own host wins over creatingHost, so an older effect that calls back while
    // another is being created still reaches its own host. With neither known the answer is 0.
    if (effect && effect->user) host = &static_cast<PluginInstance*>(effect->user)->host_;
    return host ? host->callback(effect, opcode, index, value, ptr, opt) : 0;
}

std::unique_ptr<PluginInstance> PluginInstance::create(const PluginLibrary& library, PluginHost& host,
                                                       std::string* error) {
    VstPluginEntry entry = library.entry();
    if (!entry) {
        if (error) *error = library.path() + " exports neither VSTPluginMain nor main";
        return nullptr;
    }
    // Saved and put back, so that an entry that itself leads to another create on this thread
    // finds its own host again afterwards.
    PluginHost* previous = creatingHost;
    creatingHost = &host;
    AEffect* effect = entry(dispatchToHost);
    creatingHost = previous;
    if (!effect) {
        if (error) *error = library.path() + " gave no effect";
        return nullptr;
    }
    // Checked before the record is wrapped, because the instance's destructor calls through the
    // record's dispatcher.
    if (effect->magic != kEffectMagic) {
        if (error) *error = library.path() + " gave a record without the VST magic";
        return nullptr;
    }
    std::unique_ptr<PluginInstance> instance(new PluginInstance(effect, host));
    // From here on callbacks find the host through the record. Moving the unique_ptr does not move
    // the instance, so the address stays good.
    effect->user = instance.get();
    return instance;
}

PluginInstance::~PluginInstance() {
    // The plug-in may call back while it closes, and its code runs here, so the host and the
    // library must both outlive the instance.
    if (effect_) effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0);
}

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void PluginInstance::setParameter(VstInt32 index, float value) const { effect_->setParameter(effect_, index, value); }

float PluginInstance::getParameter(VstInt32 index) const { return effect_->getParameter(effect_, index); }

void PluginInstance::process(float** inputs, float** outputs, VstInt32 frames) const {
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

void PluginInstance::processDouble(double** inputs, double** outputs, VstInt32 frames) const {
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

std::string PluginInstance::text(VstInt32 opcode, VstInt32 index, size_t bufferSize) const {
    // Starts as all zeros, so an opcode that writes nothing gives an empty string. The resize cuts
    // at the first zero: "Gain" in 256 bytes comes back with length 4.
    std::string buffer(bufferSize, '\0');
    dispatch(opcode, index, 0, &buffer[0]);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}
