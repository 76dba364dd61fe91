/*
 * Puts a C record of function pointers in front of one hosted effect and carries calls both ways.
 * The record's functions find the adapter through plugin_data and forward to it; init creates the
 * effect, activate prepares it, and startProcessing opens the way for process. Parameter events
 * from the host go straight into the effect, splitting the audio block where they fall. Edits made
 * in the editor travel the other way: they wait in edits_ until process or flush pushes them to
 * the host's output list. The flag processing_ decides which of the two is expected to do so.
 */
#include "formats/clap/clap_adapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "formats/clap/plugin_descriptor.h"

namespace {

// Null for a record that is not ours; the functions below then do nothing or return their failure
// value.
ClapAdapter* self(const clap_plugin* plugin) { return ClapAdapter::from(plugin); }

bool CLAP_ABI recordInit(const clap_plugin* p) {
    ClapAdapter* a = self(p);
    return a && a->init();
}
void CLAP_ABI recordDestroy(const clap_plugin* p) {
    if (ClapAdapter* a = self(p)) a->destroy();
}
bool CLAP_ABI recordActivate(const clap_plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames) {
    ClapAdapter* a = self(p);
    return a && a->activate(rate, minFrames, maxFrames);
}
void CLAP_ABI recordDeactivate(const clap_plugin* p) {
    if (ClapAdapter* a = self(p)) a->deactivate();
}
bool CLAP_ABI recordStartProcessing(const clap_plugin* p) {
    ClapAdapter* a = self(p);
    return a && a->startProcessing();
}
void CLAP_ABI recordStopProcessing(const clap_plugin* p) {
    if (ClapAdapter* a = self(p)) a->stopProcessing();
}
void CLAP_ABI recordReset(const clap_plugin* p) {
    if (ClapAdapter* a = self(p)) a->reset();
}
int32_t CLAP_ABI recordProcess(const clap_plugin* p, const clap_process* process) {
    ClapAdapter* a = self(p);
    return a ? a->process(process) : CLAP_PROCESS_ERROR;
}
const void* CLAP_ABI recordExtension(const clap_plugin* p, const char* id) {
    ClapAdapter* a = self(p);
    return a ? a->extension(id) : nullptr;
}
void CLAP_ABI recordOnMainThread(const clap_plugin* p) {
    if (ClapAdapter* a = self(p)) a->onMainThread();
}

// A value event for one of our parameters (ids are the effect's indices),
// or null for anything else.
const clap_event_param_value* parameterValue(const clap_event_header* event, uint32_t parameters) {
    // The size is checked before the cast, so an event too short to hold a value is never read as
    // one.
    if (!event || event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != CLAP_EVENT_PARAM_VALUE ||
        event->size < sizeof(clap_event_param_value))
        return nullptr;
    const auto* value = reinterpret_cast<const clap_event_param_value*>(event);
    return value->param_id < parameters ? value : nullptr;
}

// A list lacking either function counts as empty, so the loops over it may call get without a
// check of their own.
uint32_t eventCount(const clap_input_events* in) { return in && in->size && in->get ? in->size(in) : 0; }

}  // namespace

const clap_plugin* ClapAdapter::create(const clap_host* host) {
    auto* adapter = new (std::nothrow) ClapAdapter(host);
    // The record is a member of the adapter, so both live until destroy, which the host must call
    // to free them.
    return adapter ? &adapter->record_ : nullptr;
}

ClapAdapter* ClapAdapter::from(const clap_plugin* plugin) {
    // The descriptor's address marks a record as ours; plugin_data is cast only after that
    // matches.
    return plugin && plugin->desc == &ambivellDescriptor ? static_cast<ClapAdapter*>(plugin->plugin_data) : nullptr;
}

ClapAdapter::ClapAdapter(const clap_host* host) : host_(host), timer_([this] { editorIdle(); }) {
    record_.desc = &ambivellDescriptor;
    record_.plugin_data = this;
    record_.init = recordInit;
    record_.destroy = recordDestroy;
    record_.activate = recordActivate;
    record_.deactivate = recordDeactivate;
    record_.start_processing = recordStartProcessing;
    record_.stop_processing = recordStopProcessing;
    record_.reset = recordReset;
    record_.process = recordProcess;
    record_.get_extension = recordExtension;
    record_.on_main_thread = recordOnMainThread;
}

ClapAdapter::~ClapAdapter() = default;

bool ClapAdapter::init() {
    if (initialized()) return false;
    try {
        effect_ = HostedEffect::create(this);
        if (!effect_) return false;
        parameterCount_ = static_cast<uint32_t>(effect_->description().parameters.size());
        // Must run before the copy below: factory_ keeps the bank as the fresh effect gave it, and
        // loadPreset takes its programs from there after bank_ has changed.
        readBank();
        factory_ = bank_;
    } catch (...) {
        // With effect_ gone, initialized() is false again and the calls that depend on it refuse.
        effect_.reset();
        return false;
    }
    if (host_ && host_->get_extension) {
        hostParams_ = static_cast<const clap_host_params*>(host_->get_extension(host_, CLAP_EXT_PARAMS));
        hostState_ = static_cast<const clap_host_state*>(host_->get_extension(host_, CLAP_EXT_STATE));
        hostTimers_ = static_cast<const clap_host_timer_support*>(host_->get_extension(host_, CLAP_EXT_TIMER_SUPPORT));
        hostGui_ = static_cast<const clap_host_gui*>(host_->get_extension(host_, CLAP_EXT_GUI));
        hostPresetLoad_ = static_cast<const clap_host_preset_load*>(host_->get_extension(host_, CLAP_EXT_PRESET_LOAD));
        // Hosts that know the extension only under its earlier id are asked a second time.
        if (!hostPresetLoad_)
            hostPresetLoad_ =
                static_cast<const clap_host_preset_load*>(host_->get_extension(host_, CLAP_EXT_PRESET_LOAD_COMPAT));
    }
    return true;
}

void ClapAdapter::destroy() {
    // A careful host deactivates and closes the editor first; a careless
    // one gets the same order here.
    guiDestroy();
    // Closing the editor and suspending both call into the effect, so it is released after them.
    // The record goes with the adapter on the last line, and nothing may touch either afterwards.
    if (active_) deactivate();
    effect_.reset();
    delete this;
}

bool ClapAdapter::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    if (!initialized() || active_) return false;
    // Written as a negated comparison so that NaN is refused too. The upper limit on maxFrames
    // keeps the cast to int below from overflowing.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate) || minFrames > maxFrames || maxFrames == 0 ||
        maxFrames > 0x7FFFFFFFu)
        return false;
    // Stored before the effect is called, since sampleRate() and blockSize() answer the effect's
    // questions from these.
    sampleRate_ = sampleRate;
    maxFrames_ = maxFrames;
    effect_->setSampleRate(static_cast<float>(sampleRate));
    effect_->setBlockSize(static_cast<int>(maxFrames));
    effect_->setDoublePrecision(false);
    effect_->resume();
    active_ = true;
    return true;
}

void ClapAdapter::deactivate() {
    if (!active_) return;
    // A host that deactivates while processing has stopped its audio thread.
    processing_.store(false, std::memory_order_release);
    effect_->suspend();
    active_ = false;
    // Comes after processing_ is cleared, as askForFlush does nothing while it is set.
    askForFlush();
}

bool ClapAdapter::startProcessing() {
    if (!active_ || processing_.load(std::memory_order_acquire)) return false;
    effect_->startProcess();
    // Set after the effect has started: process refuses blocks until it sees this flag.
    processing_.store(true, std::memory_order_release);
    return true;
}

void ClapAdapter::stopProcessing() {
    if (!processing_.load(std::memory_order_acquire)) return;
    effect_->stopProcess();
    processing_.store(false, std::memory_order_release);
    // Edits made after the last block now wait for a flush, which only the
    // main thread may ask for.
    if (!edits_.empty() && host_ && host_->request_callback) host_->request_callback(host_);
}

void ClapAdapter::onMainThread() {
    if (initialized()) askForFlush();
}

int32_t ClapAdapter::process(const clap_process* p) {
    if (!p || !processing_.load(std::memory_order_acquire)) return CLAP_PROCESS_ERROR;
    // Waiting edits go out first, even if the block's buffers turn out to be unusable.
    if (!edits_.empty()) sendEdits(p->out_events);

    const uint32_t frames = p->frames_count;
    float* in[2] = {nullptr, nullptr};
    float* out[2] = {nullptr, nullptr};
    // A block of no frames needs no buffers and succeeds; its events are still applied.
    bool audio = frames == 0;
    if (!audio && p->audio_inputs && p->audio_outputs && p->audio_inputs_count >= 1 && p->audio_outputs_count >= 1) {
        const clap_audio_buffer& input = p->audio_inputs[0];
        const clap_audio_buffer& output = p->audio_outputs[0];
        if (input.data32 && output.data32 && input.channel_count >= 2 && output.channel_count >= 2) {
            in[0] = input.data32[0];
            in[1] = input.data32[1];
            out[0] = output.data32[0];
            out[1] = output.data32[1];
            audio = in[0] && in[1] && out[0] && out[1] && frames <= 0x7FFFFFFFu;
        }
    }

    // The block in spans, each with the value that holds from its first frame.
    uint32_t done = 0;
    // Renders from done up to the given frame. With 64 frames and events at 16 and 40, the spans
    // are 0 to 16, 16 to 40 and 40 to 64. A second event at 16 renders nothing and is simply
    // applied, so the later value wins.
    auto render = [&](uint32_t until) {
        if (!audio || until <= done) return;
        float* spanIn[2] = {in[0] + done, in[1] + done};
        float* spanOut[2] = {out[0] + done, out[1] + done};
        effect_->process(spanIn, spanOut, static_cast<VstInt32>(until - done));
        done = until;
    };
    const uint32_t events = eventCount(p->in_events);
    for (uint32_t i = 0; i < events; ++i) {
        const clap_event_header* event = p->in_events->get(p->in_events, i);
        // Other events are passed over here so that they do not split the block.
        if (!parameterValue(event, parameterCount_)) continue;
        // A time past the end is held to the block's length: the value then takes effect after the
        // last frame.
        render(std::min(event->time, frames));
        applyValue(event);
    }
    render(frames);

    // The output may vary from sample to sample, so no channel may stay marked as constant.
    if (audio && frames > 0) p->audio_outputs[0].constant_mask = 0;
    return audio ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;
}

// No audio runs here, so event times are ignored and the values land in list order.
void ClapAdapter::flush(const clap_input_events* in, const clap_output_events* out) {
    if (!initialized()) return;
    const uint32_t events = eventCount(in);
    for (uint32_t i = 0; i < events; ++i) applyValue(in->get(in, i));
    sendEdits(out);
}

void ClapAdapter::applyValue(const clap_event_header* event) {
    // Checked again because flush passes its events on unfiltered.
    const clap_event_param_value* change = parameterValue(event, parameterCount_);
    if (!change || std::isnan(change->value)) return;
    const ParameterDescription& parameter = effect_->description().parameters[change->param_id];
    // With a range of 0 to 1, 1.3 becomes 1 and -0.2 becomes 0. NaN had to be dropped above, since
    // this max would turn it into the minimum.
    const double held = std::min<double>(parameter.maximum, std::max<double>(parameter.minimum, change->value));
    effect_->setParameter(parameter.index, static_cast<float>(held));
}

void ClapAdapter::sendEdits(const clap_output_events* out) {
    if (!out || !out->try_push) return;
    EditEvent edit;
    // An edit is popped only once the host has taken it, so a refused one stays at the front and
    // the order of begin, value and end holds.
    while (edits_.peek(&edit)) {
        bool sent;
        if (edit.kind == EditEvent::kValue) {
            clap_event_param_value event{};
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
            event.param_id = edit.param;
            event.cookie = nullptr;
            // The value is for the parameter as a whole: -1 means no particular note, port,
            // channel or key.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = static_cast<double>(edit.value);
            sent = out->try_push(out, &event.header);
        } else {
            clap_event_param_gesture event{};
            const uint16_t type =
                edit.kind == EditEvent::kBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = edit.param;
            sent = out->try_push(out, &event.header);
        }
        // A full list keeps the rest for the next block.
        if (!sent) return;
        edits_.pop();
    }
}

void ClapAdapter::askForFlush() {
    edits_.releaseHeld();
    // While processing, the next block carries the edits, so no flush is requested.
    if (!edits_.pending() || processing_.load(std::memory_order_acquire)) return;
    if (hostParams_ && hostParams_->request_flush) hostParams_->request_flush(host_);
}

// ---- The editor's requests ----

void ClapAdapter::onBeginEdit(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= parameterCount_) return;
    editorWantsKeys();
    // Until onEndEdit clears this, onAutomate leaves the state unmarked: a drag of 50 values marks
    // it dirty once, at its end.
    gestureOpen_ = true;
    edits_.pushBegin(static_cast<uint32_t>(index));
    askForFlush();
}

void ClapAdapter::onAutomate(int index, float value) {
    if (index < 0 || static_cast<uint32_t>(index) >= parameterCount_) return;
    edits_.pushValue(value, static_cast<uint32_t>(index));
    askForFlush();
    // A value outside a gesture has no end to wait for, so it marks the state at once.
    if (!gestureOpen_ && hostState_ && hostState_->mark_dirty) hostState_->mark_dirty(host_);
}

void ClapAdapter::onEndEdit(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= parameterCount_) return;
    gestureOpen_ = false;
    edits_.pushEnd(static_cast<uint32_t>(index));
    askForFlush();
    if (hostState_ && hostState_->mark_dirty) hostState_->mark_dirty(host_);
}

void ClapAdapter::onIdleRequest() { askForFlush(); }
