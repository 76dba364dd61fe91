// The extension tables the host finds through get_extension, each entry
// forwarding to the instance behind the record.
#include <cstring>

#include "formats/clap/clap_adapter.h"
#include "formats/clap/platform/editor_parent.h"

namespace {

// Leads from the host's record back to the adapter behind it. The result may be null, so every
// entry that uses the instance tests it first and answers 0, false or nothing.
ClapAdapter* self(const clap_plugin* plugin) { return ClapAdapter::from(plugin); }

// ---- clap.audio-ports ----
uint32_t CLAP_ABI portsCount(const clap_plugin* p, bool isInput) {
    // The port functions are static: the answer depends on direction and index, and the instance
    // only has to exist.
    return self(p) ? ClapAdapter::portCount(isInput) : 0;
}
bool CLAP_ABI portsGet(const clap_plugin* p, uint32_t index, bool isInput, clap_audio_port_info* info) {
    return self(p) && ClapAdapter::portInfo(index, isInput, info);
}
// The initialisers are positional and must follow the member order of the CLAP struct.
const clap_plugin_audio_ports audioPorts = {portsCount, portsGet};

// ---- clap.params ----
uint32_t CLAP_ABI paramsCount(const clap_plugin* p) {
    ClapAdapter* a = self(p);
    // With no instance the count is 0, so a host looping over indices asks for nothing further.
    return a ? a->paramCount() : 0;
}
bool CLAP_ABI paramsInfo(const clap_plugin* p, uint32_t index, clap_param_info* info) {
    // Takes a position below paramsCount, whereas the value and text entries below take the
    // parameter's id.
    ClapAdapter* a = self(p);
    return a && a->paramInfo(index, info);
}
bool CLAP_ABI paramsValue(const clap_plugin* p, clap_id id, double* out) {
    ClapAdapter* a = self(p);
    return a && a->paramValue(id, out);
}
bool CLAP_ABI paramsValueText(const clap_plugin* p, clap_id id, double value, char* out, uint32_t capacity) {
    ClapAdapter* a = self(p);
    return a && a->paramValueText(id, value, out, capacity);
}
bool CLAP_ABI paramsTextValue(const clap_plugin* p, clap_id id, const char* text, double* out) {
    ClapAdapter* a = self(p);
    return a && a->paramTextValue(id, text, out);
}
void CLAP_ABI paramsFlush(const clap_plugin* p, const clap_input_events* in, const clap_output_events* out) {
    // There is no result to return, so without an instance the events are dropped silently.
    if (ClapAdapter* a = self(p)) a->flush(in, out);
}
const clap_plugin_params params = {paramsCount, paramsInfo, paramsValue, paramsValueText, paramsTextValue, paramsFlush};

// ---- clap.state ----
bool CLAP_ABI stateSave(const clap_plugin* p, const clap_ostream* stream) {
    ClapAdapter* a = self(p);
    return a && a->saveState(stream);
}
bool CLAP_ABI stateLoad(const clap_plugin* p, const clap_istream* stream) {
    ClapAdapter* a = self(p);
    return a && a->loadState(stream);
}
const clap_plugin_state state = {stateSave, stateLoad};

// ---- clap.preset-load ----
bool CLAP_ABI presetFromLocation(const clap_plugin* p, uint32_t kind, const char* location, const char* key) {
    ClapAdapter* a = self(p);
    return a && a->loadPreset(kind, location, key);
}
const clap_plugin_preset_load presetLoad = {presetFromLocation};

// ---- clap.latency ----
uint32_t CLAP_ABI latencyGet(const clap_plugin* /*p*/) { return 0; }
// Zero holds for any record, so latencyGet needs no instance: AGain computes output frame i from
// input frame i alone and adds no delay.
const clap_plugin_latency latency = {latencyGet};

// ---- clap.gui ----
bool CLAP_ABI guiIsApiSupported(const clap_plugin* p, const char* api, bool floating) {
    ClapAdapter* a = self(p);
    // An instance whose editor is not usable supports no window API at all, whatever the host asks
    // for.
    return a && a->guiUsable() && ClapAdapter::guiApiSupported(api, floating);
}
bool CLAP_ABI guiPreferredApi(const clap_plugin* p, const char** api, bool* floating) {
    ClapAdapter* a = self(p);
    // Everything is tested before the first write, so a false answer leaves the host's variables
    // untouched.
    if (!a || !api || !floating || !a->guiUsable()) return false;
    *api = kOurWindowApi;
    *floating = false;
    return true;
}
bool CLAP_ABI guiCreate(const clap_plugin* p, const char* api, bool floating) {
    ClapAdapter* a = self(p);
    return a && a->guiCreate(api, floating);
}
void CLAP_ABI guiDestroy(const clap_plugin* p) {
    if (ClapAdapter* a = self(p)) a->guiDestroy();
}
bool CLAP_ABI guiSetScale(const clap_plugin* p, double scale) {
    ClapAdapter* a = self(p);
    return a && a->guiSetScale(scale);
}
bool CLAP_ABI guiGetSize(const clap_plugin* p, uint32_t* width, uint32_t* height) {
    ClapAdapter* a = self(p);
    return a && a->guiSize(width, height);
}
// The editor offers no resizing: this and the next two entries refuse for any record and leave
// their output arguments unwritten. guiSetSize still asks the adapter.
bool CLAP_ABI guiCanResize(const clap_plugin* /*p*/) { return false; }
bool CLAP_ABI guiResizeHints(const clap_plugin* /*p*/, clap_gui_resize_hints* /*hints*/) { return false; }
bool CLAP_ABI guiAdjustSize(const clap_plugin* /*p*/, uint32_t* /*width*/, uint32_t* /*height*/) { return false; }
bool CLAP_ABI guiSetSize(const clap_plugin* p, uint32_t width, uint32_t height) {
    ClapAdapter* a = self(p);
    return a && a->guiSetSize(width, height);
}
bool CLAP_ABI guiSetParent(const clap_plugin* p, const clap_window* window) {
    ClapAdapter* a = self(p);
    return a && a->guiSetParent(window);
}
// Embedded only: no window of our own to keep above another.
bool CLAP_ABI guiSetTransient(const clap_plugin* /*p*/, const clap_window* /*window*/) { return false; }
void CLAP_ABI guiSuggestTitle(const clap_plugin* /*p*/, const char* /*title*/) {}
bool CLAP_ABI guiShow(const clap_plugin* p) {
    ClapAdapter* a = self(p);
    return a && a->guiShow();
}
bool CLAP_ABI guiHide(const clap_plugin* p) {
    ClapAdapter* a = self(p);
    return a && a->guiHide();
}
// Order matters more here than in the other tables: guiCanResize, guiShow and guiHide share one
// signature, as do guiGetSize and guiAdjustSize, so swapping them would still compile.
const clap_plugin_gui gui = {guiIsApiSupported, guiPreferredApi, guiCreate,       guiDestroy,    guiSetScale,
                             guiGetSize,        guiCanResize,    guiResizeHints,  guiAdjustSize, guiSetSize,
                             guiSetParent,      guiSetTransient, guiSuggestTitle, guiShow,       guiHide};

// ---- clap.timer-support ----
void CLAP_ABI timerFired(const clap_plugin* p, clap_id id) {
    if (ClapAdapter* a = self(p)) a->onTimer(id);
}
const clap_plugin_timer_support timerSupport = {timerFired};

}  // namespace

// Returns constant tables shared by all instances; they hold no instance state, since each entry
// gets the record as its argument. The result is untyped, so the compiler cannot check that an id
// is paired with its table. Null tells the host the extension is not offered, and a new table
// stays unreachable until it has a line here.
const void* ClapAdapter::extension(const char* id) const {
    if (!id) return nullptr;
    if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &audioPorts;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &params;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &state;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &latency;
    // Both ids lead to the same table, so hosts that know only the compatibility id can load
    // presets too.
    if (std::strcmp(id, CLAP_EXT_PRESET_LOAD) == 0 || std::strcmp(id, CLAP_EXT_PRESET_LOAD_COMPAT) == 0)
        return &presetLoad;
    // Given out even when the editor is not usable; guiIsApiSupported and guiPreferredApi then
    // answer false.
    if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &gui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &timerSupport;
    return nullptr;
}
