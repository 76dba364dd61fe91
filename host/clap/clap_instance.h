// One plug-in created through a library's factory for our host, driven as a
// host drives it: init, activate, processing of float blocks with parameter
// events, the parameter's info and texts, state through streams, the editor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/clap/clap_events.h"
#include "host/clap/clap_host.h"
#include "host/clap/clap_library.h"

// Streams over bytes in memory that move at most `step` bytes a call, and
// fail from a given call on, to try a plug-in's loops.
struct StreamLimits {
    uint64_t step = UINT64_MAX;
    int failAtCall = -1;  // -1: never
};

class ClapInstance {
public:
    // Created and initialised; null with the reason in *error.
    static std::unique_ptr<ClapInstance> create(const ClapLibrary& library, ClapHost& host, const char* id,
                                                std::string* error);
    // Stops, deactivates and destroys, as a careful host does.
    ~ClapInstance();

    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    const clap_plugin* plugin() const { return plugin_; }
    template <typename T>
    const T* extension(const char* id) const {
        return static_cast<const T*>(plugin_->get_extension(plugin_, id));
    }

    bool activate(double sampleRate = 48000, uint32_t minFrames = 1, uint32_t maxFrames = 4096);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    // Ready to process: active and processing.
    bool start(uint32_t maxFrames = 4096) { return activate(48000, 1, maxFrames) && startProcessing(); }

    // One block, in place when inputs == outputs.
    int32_t process(float* const* inputs, float* const* outputs, uint32_t frames, const InputEvents& in,
                    OutputEvents* out);
    void flush(const InputEvents& in, OutputEvents* out);

    const clap_plugin_params* params() const { return params_; }
    double value(clap_id id = 0) const;
    std::string valueText(double value, clap_id id = 0) const;

    bool save(std::vector<uint8_t>* bytes, StreamLimits limits = {}) const;
    bool load(const std::vector<uint8_t>& bytes, StreamLimits limits = {}) const;

    const clap_plugin_gui* gui() const { return gui_; }

private:
    ClapInstance(ClapHost& host, const clap_plugin* plugin);
    ClapHost& host_;
    const clap_plugin* plugin_;
    const clap_plugin_params* params_ = nullptr;
    const clap_plugin_state* state_ = nullptr;
    const clap_plugin_gui* gui_ = nullptr;
    bool active_ = false;
    bool processing_ = false;
    int64_t steadyTime_ = 0;
};
