/*
 * Drives one plug-in through its life and keeps track of how far it has come, so that destruction
 * can undo the steps in reverse. create makes and initialises the plug-in, the constructor then
 * fetches its extensions, and activate and startProcessing must succeed before process is called.
 * Parameter and state calls go straight through the fetched extension pointers, so they need a
 * plug-in that offers those extensions. State passes through in-memory streams that can be made to
 * move few bytes or to fail.
 */
#include "host/clap/clap_instance.h"

#include <algorithm>
#include <cstring>

namespace {

struct OutStream {
    std::vector<uint8_t>* bytes;
    StreamLimits limits;
    int calls = 0;
    static int64_t CLAP_ABI write(const clap_ostream* stream, const void* buffer, uint64_t size) {
        auto* self = static_cast<OutStream*>(stream->ctx);
        // With failAtCall 2 the calls numbered 0 and 1 succeed and the third returns -1. A failed
        // call does not advance the count, so all later ones fail too.
        if (self->limits.failAtCall >= 0 && self->calls >= self->limits.failAtCall) return -1;
        ++self->calls;
        // A short write is reported by its count, and the plug-in must come back for the rest: 10
        // bytes with step 4 take calls of 4, 4 and 2.
        const uint64_t n = std::min(size, self->limits.step);
        const auto* from = static_cast<const uint8_t*>(buffer);
        self->bytes->insert(self->bytes->end(), from, from + n);
        return static_cast<int64_t>(n);
    }
};

struct InStream {
    const std::vector<uint8_t>* bytes;
    StreamLimits limits;
    size_t at = 0;
    int calls = 0;
    static int64_t CLAP_ABI read(const clap_istream* stream, void* buffer, uint64_t size) {
        auto* self = static_cast<InStream*>(stream->ctx);
        if (self->limits.failAtCall >= 0 && self->calls >= self->limits.failAtCall) return -1;
        ++self->calls;
        const uint64_t left = self->bytes->size() - self->at;
        // Once everything is read, left is 0 and the call returns 0, which tells the plug-in that
        // the stream has ended.
        const uint64_t n = std::min({size, self->limits.step, left});
        if (n > 0) std::memcpy(buffer, self->bytes->data() + self->at, static_cast<size_t>(n));
        self->at += static_cast<size_t>(n);
        return static_cast<int64_t>(n);
    }
};

}  // namespace

std::unique_ptr<ClapInstance> ClapInstance::create(const ClapLibrary& library, ClapHost& host, const char* id,
                                                   std::string* error) {
    const clap_plugin_factory* factory = library.pluginFactory();
    if (!factory) {
        if (error) *error = "no plug-in factory";
        return nullptr;
    }
    const clap_plugin* plugin = factory->create_plugin(factory, host.record(), id);
    if (!plugin) {
        if (error) *error = std::string("no plug-in ") + (id ? id : "(null)");
        return nullptr;
    }
    // Set before init, so that the host already knows the plug-in if it is called back during
    // init.
    host.plugin = plugin;
    if (!plugin->init(plugin)) {
        // A plug-in whose init failed must still be destroyed, and no ClapInstance exists yet to
        // do it.
        plugin->destroy(plugin);
        host.plugin = nullptr;
        if (error) *error = "init failed";
        return nullptr;
    }
    return std::unique_ptr<ClapInstance>(new ClapInstance(host, plugin));
}

ClapInstance::ClapInstance(ClapHost& host, const clap_plugin* plugin) : host_(host), plugin_(plugin) {
    params_ = extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    state_ = extension<clap_plugin_state>(CLAP_EXT_STATE);
    gui_ = extension<clap_plugin_gui>(CLAP_EXT_GUI);
}

ClapInstance::~ClapInstance() {
    // Processing has to stop before deactivation, and deactivation has to come before destroy.
    if (processing_) stopProcessing();
    if (active_) deactivate();
    plugin_->destroy(plugin_);
    if (host_.plugin == plugin_) host_.plugin = nullptr;
}

bool ClapInstance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    const bool ok = plugin_->activate(plugin_, sampleRate, minFrames, maxFrames);
    // A refused second activation leaves an already active plug-in marked active, so the
    // destructor still deactivates it.
    active_ = active_ || ok;
    return ok;
}

void ClapInstance::deactivate() {
    plugin_->deactivate(plugin_);
    active_ = false;
}

bool ClapInstance::startProcessing() {
    const bool ok = plugin_->start_processing(plugin_);
    processing_ = processing_ || ok;
    return ok;
}

void ClapInstance::stopProcessing() {
    plugin_->stop_processing(plugin_);
    processing_ = false;
}

int32_t ClapInstance::process(float* const* inputs, float* const* outputs, uint32_t frames, const InputEvents& in,
                              OutputEvents* out) {
    // Both sides must supply two channels; the pointers are copied because the buffer record takes
    // a non-const array.
    float* inChannels[2] = {inputs[0], inputs[1]};
    float* outChannels[2] = {outputs[0], outputs[1]};
    clap_audio_buffer input{inChannels, nullptr, 2, 0, 0};
    clap_audio_buffer output{outChannels, nullptr, 2, 0, 0};
    // Stands in when the caller passes no list, so that the plug-in can push events either way.
    OutputEvents ignored;
    clap_process p{};
    p.steady_time = steadyTime_;
    p.frames_count = frames;
    p.transport = nullptr;
    p.audio_inputs = &input;
    p.audio_outputs = &output;
    p.audio_inputs_count = 1;
    p.audio_outputs_count = 1;
    p.in_events = in.list();
    p.out_events = (out ? out : &ignored)->list();
    // The plug-in gets the time of the block's first frame: blocks of 512 frames see 0, 512, 1024.
    steadyTime_ += frames;
    // Marks this thread as the audio thread for the length of the call, which
    // ClapHost::requestFlush checks against.
    host_.audioThread = std::this_thread::get_id();
    const int32_t status = plugin_->process(plugin_, &p);
    host_.audioThread = std::thread::id();
    return status;
}

void ClapInstance::flush(const InputEvents& in, OutputEvents* out) {
    OutputEvents ignored;
    params_->flush(plugin_, in.list(), (out ? out : &ignored)->list());
}

double ClapInstance::value(clap_id id) const {
    // A refused read also gives -1, so it cannot be told from a parameter whose value is -1.
    double v = -1;
    return params_->get_value(plugin_, id, &v) ? v : -1;
}

std::string ClapInstance::valueText(double v, clap_id id) const {
    char text[256] = {};
    return params_->value_to_text(plugin_, id, v, text, sizeof text) ? text : "(refused)";
}

bool ClapInstance::save(std::vector<uint8_t>* bytes, StreamLimits limits) const {
    // Bytes are appended to what the vector already holds, and those written before a failure stay
    // in it.
    OutStream stream{bytes, limits};
    const clap_ostream record{&stream, OutStream::write};
    return state_->save(plugin_, &record);
}

bool ClapInstance::load(const std::vector<uint8_t>& bytes, StreamLimits limits) const {
    InStream stream{&bytes, limits};
    const clap_istream record{&stream, InStream::read};
    return state_->load(plugin_, &record);
}
