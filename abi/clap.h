// The CLAP 1.2 binary interface as far as a stereo effect with one parameter,
// an embedded editor, state and built-in presets needs it: plain C records in
// the order and layout hosts and plug-ins share. Plain data only; the
// adapter and our test host both include it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// Calls cross a binary boundary through function pointers, so both sides must agree who clears the
// stack. Naming __cdecl here keeps a 32-bit Windows build that uses another default convention
// from corrupting the stack; on the other targets the macro expands to nothing.
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

typedef uint32_t clap_id;
// All bits set is reserved to mean "no id", so a real parameter, port or timer must not use it. A
// port without an in-place partner puts it in in_place_pair.
constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFFu;

// (Records name their version field after this type, hence "struct clap_version"
// where a field is declared.)
struct clap_version {
    // Three 32-bit words make 12 bytes. Where pointers take 8 bytes, a record that starts with a
    // version has 4 bytes of padding before its first pointer, which then sits at offset 16.
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// What we declare; any version with major >= 1 is compatible.
constexpr clap_version CLAP_VERSION_OURS = {1, 2, 0};
// Looks at major alone: 1.0.0 and 2.3.1 pass, 0.26.0 fails. Minor and revision never cause a
// refusal, so code that needs a later addition has to test for it separately.
inline bool clapVersionIsCompatible(const clap_version& v) { return v.major >= 1; }

// ---- Library entry and plug-in factory ----

struct clap_plugin_entry {
    // Records that open with a version let the reader check compatibility before using the
    // pointers behind it, so this field must stay first.
    struct clap_version clap_version;
    // Runs once the library is loaded and before get_factory is used; deinit is its counterpart
    // before unloading. False means that the library can't be used.
    bool(CLAP_ABI* init)(const char* plugin_path);
    void(CLAP_ABI* deinit)(void);
    // The result is untyped, and factory_id alone decides what the caller casts it to:
    // clap_plugin_factory for CLAP_PLUGIN_FACTORY_ID, clap_preset_discovery_factory for the
    // discovery ids. An id that isn't supported must give null, because a table of another type
    // would be called through the wrong slots.
    const void*(CLAP_ABI* get_factory)(const char* factory_id);
};

// The factory hands out pointers to this record and its strings and has no call to give them back,
// so they must stay valid after the call, typically as static data.
struct clap_plugin_descriptor {
    struct clap_version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    // An array of strings closed by a null pointer. The record holds no count, so without that
    // last null a reader runs past the end.
    const char* const* features;
};

// The host's side of the connection. Its functions take the record itself as first argument, so
// the plug-in must keep the pointer it received in create_plugin and pass that same one back.
struct clap_host {
    struct clap_version clap_version;
    // Belongs to the host, which finds its own object through it; a plug-in leaves it alone.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // The answer is a table such as clap_host_params, or null when the host lacks the extension.
    // Test it before reading a slot.
    const void*(CLAP_ABI* get_extension)(const clap_host* host, const char* extension_id);
    // The three request functions only ask. The work comes later as calls from the host:
    // deactivate and activate after a restart request, process after a process request,
    // on_main_thread after a callback request.
    void(CLAP_ABI* request_restart)(const clap_host* host);
    void(CLAP_ABI* request_process)(const clap_host* host);
    void(CLAP_ABI* request_callback)(const clap_host* host);
};

// Declared early because clap_plugin::process only needs a pointer to it; the full record depends
// on event lists and buffers defined further down.
struct clap_process;

// One plug-in instance, as a table of functions plus its data pointer. The calls nest: init,
// activate, start_processing, any number of process calls, then stop_processing, deactivate and
// destroy. The twelve pointer-sized members have no padding between them, giving 96 bytes with
// 8-byte pointers and 48 with 4-byte ones.
struct clap_plugin {
    const clap_plugin_descriptor* desc;
    // The callbacks receive a const clap_plugin pointer, not the object that implements them. The
    // plug-in stores that object here and casts it back at the start of each callback.
    void* plugin_data;
    bool(CLAP_ABI* init)(const clap_plugin* plugin);
    void(CLAP_ABI* destroy)(const clap_plugin* plugin);
    // Fixes the sample rate and the range of block lengths until deactivate. Buffers that depend
    // on either are allocated here, as process runs on the audio thread and must not wait for
    // memory.
    bool(CLAP_ABI* activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                             uint32_t max_frames_count);
    void(CLAP_ABI* deactivate)(const clap_plugin* plugin);
    bool(CLAP_ABI* start_processing)(const clap_plugin* plugin);
    void(CLAP_ABI* stop_processing)(const clap_plugin* plugin);
    // Clears running state such as filter and delay memories while the instance stays active;
    // parameter values are not part of it.
    void(CLAP_ABI* reset)(const clap_plugin* plugin);
    // Returns one of the CLAP_PROCESS values, not a bool: a plain "return true" would read as
    // CLAP_PROCESS_CONTINUE and "return false" as an error.
    int32_t(CLAP_ABI* process)(const clap_plugin* plugin, const clap_process* process);
    // Maps an extension id to the matching clap_plugin_ table, or to null if it isn't offered. The
    // host keeps the pointer, so the table must live as long as the instance.
    const void*(CLAP_ABI* get_extension)(const clap_plugin* plugin, const char* id);
    // The host's answer to request_callback. It carries no argument, so whatever has to be done
    // must already be recorded in the instance.
    void(CLAP_ABI* on_main_thread)(const clap_plugin* plugin);
};

// Valid indices run from 0 to get_plugin_count minus 1. Creation goes by the descriptor's id
// instead of the index, and the new instance still needs its init call before other use.
struct clap_plugin_factory {
    uint32_t(CLAP_ABI* get_plugin_count)(const clap_plugin_factory* factory);
    const clap_plugin_descriptor*(CLAP_ABI* get_plugin_descriptor)(const clap_plugin_factory* factory, uint32_t index);
    const clap_plugin*(CLAP_ABI* create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                                const char* plugin_id);
};

// Ids are compared by their characters, with strcmp. Host and plug-in are separate binaries with
// their own copies of this literal, so equal ids normally have different addresses.
constexpr const char* CLAP_PLUGIN_FACTORY_ID = "clap.plugin-factory";

// ---- Processing and events ----

enum : int32_t {
    // Zero is the failure value, so a result variable left at zero reports an error. Success needs
    // one of the other values.
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    // Lets the host stop calling once the output has gone quiet, whereas CLAP_PROCESS_CONTINUE
    // asks for further blocks regardless.
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    // Nothing more to do until an event arrives or the input changes; returning it while a tail
    // still sounds would cut that tail off.
    CLAP_PROCESS_SLEEP = 4,
};

// Common start of every event. A reader first checks space_id and type here and only then casts to
// the full record, because the list hands out header pointers whatever the event is. The fields
// add up to 4 + 4 + 2 + 2 + 4 = 16 bytes.
struct clap_event_header {
    uint32_t size;  // the whole event, in bytes
    // Counts from the start of the current block, so it lies below frames_count. Input lists are
    // ordered by it, which lets a block be cut at each event: with one at 100 in a block of 256,
    // render 100 frames, apply it, then render the other 156.
    uint32_t time;  // frame offset in the block
    // Type numbers have a meaning only within a space. Skipping this check could take another
    // space's event 5 for a parameter change.
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};

constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;
// Fixed to 16 bits like the type field. Hosts may send types that aren't named here; a reader
// passes over them.
enum : uint16_t {
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
};

// With 8-byte pointers the header ends at 16, param_id at 20, and padding puts cookie at 24. The
// note fields run from 32 to 42, and padding again puts value at 48, for 56 bytes in all.
struct clap_event_param_value {
    clap_event_header header;
    clap_id param_id;
    // The pointer the plug-in gave in clap_param_info, handed back to spare a lookup. It may be
    // null, so the receiver must be able to fall back on param_id.
    void* cookie;
    int32_t note_id;  // -1 in the four note fields: all
    int16_t port_index;
    int16_t channel;
    int16_t key;
    // A plain value between the parameter's min_value and max_value, not a 0 to 1 fraction.
    double value;
};

// Begin and end share this record and differ only in header.type. A begin must be followed by its
// end for the same param_id, with the value events in between, so that the host records one
// continuous edit.
struct clap_event_param_gesture {
    clap_event_header header;
    clap_id param_id;
};

// Read it by calling size once and then get for each index below that. The events belong to the
// list and are valid only while the surrounding call runs.
struct clap_input_events {
    void* ctx;
    uint32_t(CLAP_ABI* size)(const clap_input_events* list);
    const clap_event_header*(CLAP_ABI* get)(const clap_input_events* list, uint32_t index);
};

struct clap_output_events {
    void* ctx;
    // False means that the event was not taken. A sender that ignores it can lose a gesture end
    // and leave the host in the middle of an edit.
    bool(CLAP_ABI* try_push)(const clap_output_events* list, const clap_event_header* event);
};

// One port's channels. Samples arrive through either data32 or data64, and the chosen pointer
// leads to channel_count channel pointers.
struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // Bit n says that channel n holds a single value for the whole block, so a stereo port with
    // both channels constant has 3. The value need not be zero. On output, 0 makes no claim; a bit
    // left set over changing samples would mislead the host.
    uint64_t constant_mask;
};

// Stays incomplete here, so code can test or pass on the pointer but not read the transport.
struct clap_event_transport;

// Everything for one block, lent to the plug-in for the length of the process call. No pointer in
// it may be kept for the next one.
struct clap_process {
    // A running sample counter, or -1 if the host has none.
    int64_t steady_time;
    uint32_t frames_count;
    // Null when the host runs freely without a transport.
    const clap_event_transport* transport;
    const clap_audio_buffer* audio_inputs;
    // Not const, as the plug-in also fills in each buffer's constant_mask. Where ports are paired
    // for in-place work, output channels can be the very memory of the input, so an input sample
    // must be read before the output at that place is written.
    clap_audio_buffer* audio_outputs;
    // Counts ports, not channels: a stereo effect sees 1 here and 2 in the buffer's channel_count.
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};

// ---- Audio ports ----

constexpr const char* CLAP_EXT_AUDIO_PORTS = "clap.audio-ports";
// Goes into port_type and has to agree with a channel_count of 2.
constexpr const char* CLAP_PORT_STEREO = "stereo";
enum : uint32_t {
    // Flags are bits to be combined: a main port that also takes doubles has 1 | 2 = 3. Without
    // the 64-bit flag the host supplies data32 only.
    CLAP_AUDIO_PORT_IS_MAIN = 1,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 2,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 4,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 8,
};

// Allocated by the host and filled in by get. On x86-64 the first four fields end at 268, padding
// puts port_type at 272, and in_place_pair ends at 284, rounded up to 288.
struct clap_audio_port_info {
    clap_id id;
    char name[256];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // Id of a port in the other direction that may share its buffers with this one;
    // CLAP_INVALID_ID rules that out.
    clap_id in_place_pair;
};

// Inputs and outputs are numbered separately, so index 0 exists once for each value of is_input.
struct clap_plugin_audio_ports {
    uint32_t(CLAP_ABI* count)(const clap_plugin* plugin, bool is_input);
    bool(CLAP_ABI* get)(const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
};

// ---- Parameters ----

constexpr const char* CLAP_EXT_PARAMS = "clap.params";
// Bits to combine: an automatable bypass switch has 1 | 16 | 32 = 49. The values are part of the
// interface and have gaps, so they can't be renumbered.
enum : uint32_t {
    CLAP_PARAM_IS_STEPPED = 1,
    CLAP_PARAM_IS_HIDDEN = 4,
    CLAP_PARAM_IS_READONLY = 8,
    CLAP_PARAM_IS_BYPASS = 16,
    CLAP_PARAM_IS_AUTOMATABLE = 32,
    CLAP_PARAM_IS_MODULATABLE = 1024,
    // The change needs a process call to take effect; a flush alone is not enough.
    CLAP_PARAM_REQUIRES_PROCESS = 32768,
};
// Bits for clap_host_params::rescan, naming what the host must read again. The last one throws
// away everything known about the parameters and is limited to a deactivated plug-in.
enum : uint32_t {
    CLAP_PARAM_RESCAN_VALUES = 1,
    CLAP_PARAM_RESCAN_TEXT = 2,
    CLAP_PARAM_RESCAN_INFO = 4,
    CLAP_PARAM_RESCAN_ALL = 8,
};

struct clap_param_info {
    // The lasting identity. Hosts store it with automation and projects, so changing it detaches
    // saved data, while the parameter's index may change.
    clap_id id;
    uint32_t flags;
    void* cookie;
    char name[256];
    char module[1024];
    // The three limits are plain units and must satisfy min_value <= default_value <= max_value.
    double min_value;
    double max_value;
    double default_value;
};

// Only get_info goes by index, from 0 to count minus 1; the other functions take the id found
// there. An id that doesn't exist is answered with false and the output is then not to be used.
struct clap_plugin_params {
    uint32_t(CLAP_ABI* count)(const clap_plugin* plugin);
    bool(CLAP_ABI* get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* param_info);
    bool(CLAP_ABI* get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
    // The capacity includes the closing zero: with 16, at most 15 characters fit. The writer must
    // cut the text and still terminate it.
    bool(CLAP_ABI* value_to_text)(const clap_plugin* plugin, clap_id param_id, double value, char* out_buffer,
                                  uint32_t out_buffer_capacity);
    bool(CLAP_ABI* text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* param_value_text,
                                  double* out_value);
    // Delivers parameter events when no audio is being processed and takes the plug-in's own
    // events in return. It never overlaps process on the same instance, so both can use one event
    // routine.
    void(CLAP_ABI* flush)(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);
};

struct clap_host_params {
    void(CLAP_ABI* rescan)(const clap_host* host, uint32_t flags);
    void(CLAP_ABI* clear)(const clap_host* host, clap_id param_id, uint32_t flags);
    // For changes made in the editor: while process isn't running, nothing would collect the
    // plug-in's output events, and this asks the host to call flush.
    void(CLAP_ABI* request_flush)(const clap_host* host);
};

// ---- State ----

constexpr const char* CLAP_EXT_STATE = "clap.state";

struct clap_ostream {
    void* ctx;
    // Returns the number of bytes taken, which can be fewer than asked, or a negative number on
    // failure. If a request for 100 returns 60, write again from offset 60 with size 40.
    int64_t(CLAP_ABI* write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};

struct clap_istream {
    void* ctx;
    // Returns the bytes delivered, 0 at the end and a negative number on failure. A short count is
    // not an error, so a reader loops until it has its record or gets 0 or less.
    int64_t(CLAP_ABI* read)(const clap_istream* stream, void* buffer, uint64_t size);
};

struct clap_plugin_state {
    bool(CLAP_ABI* save)(const clap_plugin* plugin, const clap_ostream* stream);
    // Must accept what save produced. The stream reports no total length, so a format that needs
    // one has to store it itself.
    bool(CLAP_ABI* load)(const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state {
    // Tells the host that there is something new to save. Needed for changes that it can't notice
    // from parameter events.
    void(CLAP_ABI* mark_dirty)(const clap_host* host);
};

// ---- Editor ----

constexpr const char* CLAP_EXT_GUI = "clap.gui";
constexpr const char* CLAP_WINDOW_API_WIN32 = "win32";
constexpr const char* CLAP_WINDOW_API_X11 = "x11";
constexpr const char* CLAP_WINDOW_API_COCOA = "cocoa";
constexpr const char* CLAP_WINDOW_API_WAYLAND = "wayland";

// The string in api tells which union member is valid, so compare it before reading the handle.
struct clap_window {
    const char* api;
    union {
        void* cocoa;
        void* uikit;
        // A window number, unlike the pointers beside it. On Windows x64 an unsigned long is
        // narrower than a pointer, so handles for other systems must not be read through this
        // member.
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    // The two aspect numbers below count only when this is true; 3 and 2 then mean three wide to
    // two high.
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

// The usual order for an embedded editor is is_api_supported, create, set_scale, get_size,
// set_parent and show. The destroy here frees the editor only; the instance keeps running and
// create can follow again.
struct clap_plugin_gui {
    bool(CLAP_ABI* is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
    // Writes a pointer, not characters, so the string must outlast the call; one of the
    // CLAP_WINDOW_API constants meets that.
    bool(CLAP_ABI* get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
    bool(CLAP_ABI* create)(const clap_plugin* plugin, const char* api, bool is_floating);
    void(CLAP_ABI* destroy)(const clap_plugin* plugin);
    bool(CLAP_ABI* set_scale)(const clap_plugin* plugin, double scale);
    bool(CLAP_ABI* get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool(CLAP_ABI* can_resize)(const clap_plugin* plugin);
    bool(CLAP_ABI* get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
    // Takes a proposed size and overwrites it with the nearest usable one, without resizing
    // anything. The host then passes the result to set_size.
    bool(CLAP_ABI* adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool(CLAP_ABI* set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
    // Embeds the editor in the given window. set_transient instead only keeps a floating window
    // above it, so which one applies follows from the is_floating value passed to create.
    bool(CLAP_ABI* set_parent)(const clap_plugin* plugin, const clap_window* window);
    bool(CLAP_ABI* set_transient)(const clap_plugin* plugin, const clap_window* window);
    void(CLAP_ABI* suggest_title)(const clap_plugin* plugin, const char* title);
    bool(CLAP_ABI* show)(const clap_plugin* plugin);
    bool(CLAP_ABI* hide)(const clap_plugin* plugin);
};

struct clap_host_gui {
    void(CLAP_ABI* resize_hints_changed)(const clap_host* host);
    // True means that the request was accepted, not that the window already has the new size.
    bool(CLAP_ABI* request_resize)(const clap_host* host, uint32_t width, uint32_t height);
    bool(CLAP_ABI* request_show)(const clap_host* host);
    bool(CLAP_ABI* request_hide)(const clap_host* host);
    // With was_destroyed set, the window is already gone, and the host still calls the plug-in's
    // destroy so that the editor's remaining data is released.
    void(CLAP_ABI* closed)(const clap_host* host, bool was_destroyed);
};

constexpr const char* CLAP_EXT_TIMER_SUPPORT = "clap.timer-support";

struct clap_plugin_timer_support {
    void(CLAP_ABI* on_timer)(const clap_plugin* plugin, clap_id timer_id);
};

struct clap_host_timer_support {
    // The host chooses the id and writes it to timer_id. Keep it: on_timer receives it to tell
    // timers apart, and unregister_timer needs it.
    bool(CLAP_ABI* register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
    bool(CLAP_ABI* unregister_timer)(const clap_host* host, clap_id timer_id);
};

// ---- Latency ----

constexpr const char* CLAP_EXT_LATENCY = "clap.latency";

struct clap_plugin_latency {
    // The delay in frames, which the host makes up for on other tracks.
    uint32_t(CLAP_ABI* get)(const clap_plugin* plugin);
};

// ---- Presets built into the plug-in ----

constexpr const char* CLAP_PRESET_DISCOVERY_FACTORY_ID = "clap.preset-discovery-factory/2";
// Older name for the same factory table. Hosts ask under one name or the other, so get_factory has
// to know both, and the same goes for the two preset-load ids below.
constexpr const char* CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT = "clap.preset-discovery-factory/draft-2";
constexpr const char* CLAP_EXT_PRESET_LOAD = "clap.preset-load/2";
constexpr const char* CLAP_EXT_PRESET_LOAD_COMPAT = "clap.preset-load.draft/2";

enum : uint32_t {
    // The kind settles how location is read: for a file it is a path; for a plug-in it is null and
    // load_key alone picks the preset.
    CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
    CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1,
};
enum : uint32_t {
    CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1,
};

struct clap_universal_plugin_id {
    // Names the plug-in format, "clap" for this one; id is then the id from that format's
    // descriptor.
    const char* abi;
    const char* id;
};

// The host's collector for preset details. begin_preset opens an entry, and the calls after it
// describe that entry until the next begin_preset, so add_plugin_id for the first of two presets
// must come before the second begin_preset.
struct clap_preset_discovery_metadata_receiver {
    void* receiver_data;
    void(CLAP_ABI* on_error)(const clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                             const char* error_message);
    // False asks the provider to stop. load_key is the text that later comes back in
    // from_location, so it must identify the preset within its location.
    bool(CLAP_ABI* begin_preset)(const clap_preset_discovery_metadata_receiver* receiver, const char* name,
                                 const char* load_key);
    void(CLAP_ABI* add_plugin_id)(const clap_preset_discovery_metadata_receiver* receiver,
                                  const clap_universal_plugin_id* plugin_id);
    void(CLAP_ABI* set_soundpack_id)(const clap_preset_discovery_metadata_receiver* receiver, const char* soundpack_id);
    void(CLAP_ABI* set_flags)(const clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
    void(CLAP_ABI* add_creator)(const clap_preset_discovery_metadata_receiver* receiver, const char* creator);
    void(CLAP_ABI* set_description)(const clap_preset_discovery_metadata_receiver* receiver, const char* description);
    // Both times are seconds since the Unix epoch.
    void(CLAP_ABI* set_timestamps)(const clap_preset_discovery_metadata_receiver* receiver, uint64_t creation_time,
                                   uint64_t modification_time);
    void(CLAP_ABI* add_feature)(const clap_preset_discovery_metadata_receiver* receiver, const char* feature);
    void(CLAP_ABI* add_extra_info)(const clap_preset_discovery_metadata_receiver* receiver, const char* key,
                                   const char* value);
};

struct clap_preset_discovery_location {
    uint32_t flags;
    const char* name;
    uint32_t kind;
    const char* location;
};

// Only pointers to these two types are passed, so a provider can leave them incomplete as long as
// it declares no file types or sound packs.
struct clap_preset_discovery_filetype;
struct clap_preset_discovery_soundpack;

// The host's side of preset discovery. A provider keeps the pointer from create and makes its
// declare calls during its init.
struct clap_preset_discovery_indexer {
    struct clap_version clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool(CLAP_ABI* declare_filetype)(const clap_preset_discovery_indexer* indexer,
                                     const clap_preset_discovery_filetype* filetype);
    bool(CLAP_ABI* declare_location)(const clap_preset_discovery_indexer* indexer,
                                     const clap_preset_discovery_location* location);
    bool(CLAP_ABI* declare_soundpack)(const clap_preset_discovery_indexer* indexer,
                                      const clap_preset_discovery_soundpack* soundpack);
    const void*(CLAP_ABI* get_extension)(const clap_preset_discovery_indexer* indexer, const char* extension_id);
};

struct clap_preset_discovery_provider_descriptor {
    struct clap_version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

// Lives apart from any clap_plugin, so it can list presets with no instance created. After init
// the host calls get_metadata for the declared locations, and destroy ends it.
struct clap_preset_discovery_provider {
    const clap_preset_discovery_provider_descriptor* desc;
    void* provider_data;
    bool(CLAP_ABI* init)(const clap_preset_discovery_provider* provider);
    void(CLAP_ABI* destroy)(const clap_preset_discovery_provider* provider);
    bool(CLAP_ABI* get_metadata)(const clap_preset_discovery_provider* provider, uint32_t location_kind,
                                 const char* location, const clap_preset_discovery_metadata_receiver* receiver);
    const void*(CLAP_ABI* get_extension)(const clap_preset_discovery_provider* provider, const char* extension_id);
};

// Works like clap_plugin_factory: count, then descriptors by index, then creation by id.
struct clap_preset_discovery_factory {
    uint32_t(CLAP_ABI* count)(const clap_preset_discovery_factory* factory);
    const clap_preset_discovery_provider_descriptor*(CLAP_ABI* get_descriptor)(
        const clap_preset_discovery_factory* factory, uint32_t index);
    const clap_preset_discovery_provider*(CLAP_ABI* create)(const clap_preset_discovery_factory* factory,
                                                            const clap_preset_discovery_indexer* indexer,
                                                            const char* provider_id);
};

// Takes the kind, location and load_key that discovery reported. Success or failure also goes to
// the host through clap_host_preset_load with the same three values, so the host can tell which
// preset is meant.
struct clap_plugin_preset_load {
    bool(CLAP_ABI* from_location)(const clap_plugin* plugin, uint32_t location_kind, const char* location,
                                  const char* load_key);
};

struct clap_host_preset_load {
    void(CLAP_ABI* on_error)(const clap_host* host, uint32_t location_kind, const char* location, const char* load_key,
                             int32_t os_error, const char* msg);
    void(CLAP_ABI* loaded)(const clap_host* host, uint32_t location_kind, const char* location, const char* load_key);
};

// ---- The sizes hosts and plug-ins agree on ----

#if defined(__x86_64__) || defined(_M_X64)
static_assert(sizeof(clap_event_header) == 16, "event header");
// Checks the offset as well as the size, because a misplaced value could hide behind an unchanged
// total.
static_assert(sizeof(clap_event_param_value) == 56 && offsetof(clap_event_param_value, value) == 48, "value event");
static_assert(sizeof(clap_event_param_gesture) == 20, "gesture event");
static_assert(sizeof(clap_process) == 64, "process record");
static_assert(sizeof(clap_audio_buffer) == 32, "audio buffer");
static_assert(sizeof(clap_plugin) == 96, "plug-in record");
static_assert(sizeof(clap_host) == 88, "host record");
// The version takes 12 bytes and 4 of padding; nine pointers add 72, which gives 88.
static_assert(sizeof(clap_plugin_descriptor) == 88, "descriptor");
static_assert(sizeof(clap_plugin_entry) == 40, "entry");
static_assert(sizeof(clap_audio_port_info) == 288, "audio port info");
// Id and flags take 8 bytes, cookie 8, the two texts 256 + 1024, and three doubles 24: 1320.
static_assert(sizeof(clap_param_info) == 1320, "parameter info");
#elif defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(clap_event_header) == 16, "event header");
static_assert(sizeof(clap_event_param_value) == 48 && offsetof(clap_event_param_value, value) == 40, "value event");
static_assert(sizeof(clap_event_param_gesture) == 20, "gesture event");
// The 64-bit time and the frame count take 12 bytes; seven 4-byte members add 28.
static_assert(sizeof(clap_process) == 40, "process record");
static_assert(sizeof(clap_audio_buffer) == 24, "audio buffer");
static_assert(sizeof(clap_plugin) == 48, "plug-in record");
static_assert(sizeof(clap_host) == 48, "host record");
static_assert(sizeof(clap_plugin_descriptor) == 48, "descriptor");
static_assert(sizeof(clap_plugin_entry) == 24, "entry");
static_assert(sizeof(clap_audio_port_info) == 276, "audio port info");
static_assert(sizeof(clap_param_info) == 1320, "parameter info");
#endif
