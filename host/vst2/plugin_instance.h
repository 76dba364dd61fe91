// One effect instance created through a library's entry and driven only
// through its record and dispatcher. The host side is an object: each
// callback from the plug-in reaches the PluginHost that created the instance.
#pragma once

#include <memory>
#include <string>

#include "abi/vst2.h"
#include "host/vst2/plugin_library.h"

class PluginHost {
public:
    virtual ~PluginHost() = default;
    // Answers one request from the plug-in. The default answers the version
    // request with 2400 and everything else with 0.
    virtual VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
};

class PluginInstance {
public:
    // Calls the entry with a callback bound to host; null and a message in
    // *error when the library has no entry or gives no valid effect.
    static std::unique_ptr<PluginInstance> create(const PluginLibrary& library, PluginHost& host, std::string* error);
    // Sends the close request, which also destroys the effect.
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    AEffect* effect() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0) const;
    void setParameter(VstInt32 index, float value) const;
    float getParameter(VstInt32 index) const;
    void process(float** inputs, float** outputs, VstInt32 frames) const;
    void processDouble(double** inputs, double** outputs, VstInt32 frames) const;

    // Texts through the dispatcher, into buffers of the given size.
    std::string text(VstInt32 opcode, VstInt32 index = 0, size_t bufferSize = 256) const;

    // The callback handed to every entry: finds the instance through the
    // record's host field.
    static VstIntPtr VSTCALLBACK dispatchToHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                void* ptr, float opt);

private:
    PluginInstance(AEffect* effect, PluginHost& host) : effect_(effect), host_(host) {}
    AEffect* effect_;
    PluginHost& host_;
};
