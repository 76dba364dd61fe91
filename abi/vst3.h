// The VST 3 binary interface as far as a stereo effect with parameters,
// programs, state and an embedded editor needs it: the records, the interface
// tables in slot order, the interface IDs and the result codes of each system.
// Plain data only; the plug-in and our test host both include it.
//
// An interface pointer points at an object whose first word points at its
// table; every slot takes the interface pointer first. A derived interface's
// table repeats its bases' slots first, so each table here is flat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// What differs between systems: the calling convention (stdcall on 32-bit
// Windows), the result codes (COM's on Windows) and the byte order of IDs
// (GUID layout on Windows).
#if defined(_WIN32)
#if !defined(_WIN64)
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif
// Feeds kComLayout below. Ordinary constant expressions can then choose by system, and the
// compiler still checks both branches on each of them.
#define VST3_COM_LAYOUT 1
#else
#define VST3_CALL
#define VST3_COM_LAYOUT 0
#endif

namespace vst3 {

struct FUnknown;

// One byte, in place of bool, so that its size doesn't depend on the compiler. Test for nonzero,
// not for equality with 1.
typedef uint8_t TBool;
typedef int32_t tresult;
typedef char16_t char16;
// Holds 127 UTF-16 units and the closing zero. As a function parameter this array type becomes a
// plain pointer, so sizeof there gives the pointer's size and not 256.
typedef char16 String128[128];
typedef const char* FIDString;
// Also turns into a pointer when used as a parameter. It can't be assigned or compared with ==;
// copy 16 bytes and compare with sameUid.
typedef uint8_t TUID[16];
typedef uint32_t ParamID;
// Carries normalized values from 0 to 1 as well as plain ones; the argument names tell which is
// meant.
typedef double ParamValue;
typedef uint64_t SpeakerArrangement;
typedef int32_t UnitID;
typedef int32_t ProgramListID;

constexpr bool kComLayout = VST3_COM_LAYOUT != 0;

// ---- Result codes ----

constexpr tresult kResultOk = 0;
// The same number as kResultOk, and zero. A result must therefore be compared with kResultOk; used
// as a condition it would read the wrong way round.
constexpr tresult kResultTrue = 0;
// A plain "no", not an error, but nonzero all the same: code that asks whether something worked
// must not count it as success.
constexpr tresult kResultFalse = 1;
// On Windows the error codes have the top bit set and so are negative: 0x80004002 becomes
// -2147467262. Elsewhere they are small positive numbers, apart from this one at -1. Testing for
// "< 0" thus gives different answers on different systems; compare with the named values.
constexpr tresult kNoInterface = kComLayout ? static_cast<tresult>(0x80004002u) : -1;
constexpr tresult kInvalidArgument = kComLayout ? static_cast<tresult>(0x80070057u) : 2;
constexpr tresult kNotImplemented = kComLayout ? static_cast<tresult>(0x80004001u) : 3;
constexpr tresult kInternalError = kComLayout ? static_cast<tresult>(0x80004005u) : 4;
constexpr tresult kNotInitialized = kComLayout ? static_cast<tresult>(0x8000FFFFu) : 5;
constexpr tresult kOutOfMemory = kComLayout ? static_cast<tresult>(0x8007000Eu) : 6;

// ---- IDs ----

// An ID written as four numbers l1 l2 l3 l4, as the 16 bytes this system
// compares.
struct Uid {
    // Wrapped in a struct because a function can't return a bare array, and makeUid has to return
    // one at compile time.
    uint8_t bytes[16];
};

// Turns the written form into the bytes that are compared in memory. For l1 = 0x7A4D811C the first
// four are 1C 81 4D 7A in COM layout and 7A 4D 81 1C otherwise. An ID built with the other layout
// matches nothing, and the interface would seem to be missing.
constexpr Uid makeUid(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
    // Starts from zeros because a constant expression may not leave the bytes uninitialized before
    // they are filled.
    Uid id{};
    if (kComLayout) {
        id.bytes[0] = static_cast<uint8_t>(l1);
        id.bytes[1] = static_cast<uint8_t>(l1 >> 8);
        id.bytes[2] = static_cast<uint8_t>(l1 >> 16);
        id.bytes[3] = static_cast<uint8_t>(l1 >> 24);
        // In a GUID, l2 is two 16-bit fields, each stored low byte first, with the upper half
        // leading. 0x52114A1F becomes 11 52 1F 4A, which is not the fully reversed 1F 4A 11 52.
        id.bytes[4] = static_cast<uint8_t>(l2 >> 16);
        id.bytes[5] = static_cast<uint8_t>(l2 >> 24);
        id.bytes[6] = static_cast<uint8_t>(l2);
        id.bytes[7] = static_cast<uint8_t>(l2 >> 8);
    } else {
        for (int i = 0; i < 4; ++i) {
            // The shifts run 24, 16, 8, 0, so the most significant byte comes first; the cast
            // drops the bits above it.
            id.bytes[i] = static_cast<uint8_t>(l1 >> (24 - 8 * i));
            id.bytes[4 + i] = static_cast<uint8_t>(l2 >> (24 - 8 * i));
        }
    }
    // The second half of a GUID is a plain byte sequence, so these eight bytes are the same in
    // both layouts.
    for (int i = 0; i < 4; ++i) {
        id.bytes[8 + i] = static_cast<uint8_t>(l3 >> (24 - 8 * i));
        id.bytes[12 + i] = static_cast<uint8_t>(l4 >> (24 - 8 * i));
    }
    return id;
}

// The four numbers back from the bytes, as hosts print them.
inline void uidWords(const uint8_t* bytes, uint32_t words[4]) {
    // Reads four bytes starting at the given position, most significant first. Each is widened to
    // uint32_t before the shift, since a byte would otherwise become an int and a shift by 24
    // could reach its sign bit.
    auto big = [&](int at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    if (kComLayout) {
        words[0] = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        // Mirrors the two swapped 16-bit halves: bytes 11 52 1F 4A give 0x00110000 | 0x52000000 |
        // 0x1F | 0x4A00 = 0x52114A1F.
        words[1] = uint32_t(bytes[4]) << 16 | uint32_t(bytes[5]) << 24 | uint32_t(bytes[6]) | uint32_t(bytes[7]) << 8;
    } else {
        words[0] = big(0);
        words[1] = big(4);
    }
    words[2] = big(8);
    words[3] = big(12);
}

// A null ID from the caller matches nothing instead of crashing. The length is written out because
// sizeof(a) would be the size of a pointer.
inline bool sameUid(const uint8_t* a, const Uid& b) { return a != nullptr && std::memcmp(a, b.bytes, 16) == 0; }

namespace iid {
// The same ID as COM's IUnknown. The constants in this namespace share their names with the
// interface types outside it, so write iid::IComponent in full; a using directive for iid would
// make those names ambiguous.
constexpr Uid FUnknown = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
constexpr Uid IPluginBase = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
constexpr Uid IPluginFactory = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
constexpr Uid IPluginFactory2 = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
constexpr Uid IPluginFactory3 = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
constexpr Uid IComponent = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
constexpr Uid IAudioProcessor = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
constexpr Uid IEditController = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
constexpr Uid IUnitInfo = makeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
constexpr Uid IBStream = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
constexpr Uid IParamValueQueue = makeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
constexpr Uid IParameterChanges = makeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
constexpr Uid IComponentHandler = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
constexpr Uid IEventList = makeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
constexpr Uid IHostApplication = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
constexpr Uid IConnectionPoint = makeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
constexpr Uid IPlugView = makeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
constexpr Uid IPlugFrame = makeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
constexpr Uid IPlugViewContentScaleSupport = makeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
constexpr Uid IRunLoop = makeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
constexpr Uid ITimerHandler = makeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
constexpr Uid IEventHandler = makeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
}  // namespace iid

// ---- Named values ----

enum : int32_t { kMediaAudio = 0, kMediaEvent = 1 };
// These are plain numbers, not bits: functions that take a type and dir expect one value of each,
// and inputs and outputs are indexed separately.
enum : int32_t { kDirectionInput = 0, kDirectionOutput = 1 };
enum : int32_t { kBusMain = 0, kBusAux = 1 };
// Bits for BusInfo::flags; a bus with kBusDefaultActive is one that the host should switch on
// without being told.
enum : uint32_t { kBusDefaultActive = 1, kBusControlVoltage = 2 };
// The value in symbolicSampleSize decides which member of the AudioBusBuffers union is valid.
enum : int32_t { kSample32 = 0, kSample64 = 1 };
enum : int32_t { kProcessRealtime = 0, kProcessPrefetch = 1, kProcessOffline = 2 };
enum : int32_t { kSeekSet = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// One bit per speaker, so the number of set bits is the number of channels, and left with right
// gives 1 | 2 = 3.
constexpr SpeakerArrangement kSpeakerL = 1;
constexpr SpeakerArrangement kSpeakerR = 2;
constexpr SpeakerArrangement kSpeakerC = 4;
constexpr SpeakerArrangement kSpeakerLfe = 8;
// Mono has a bit of its own and is not the centre speaker. A one-channel bus therefore arrives as
// 524288, not 4, and a check for mono must look for that.
constexpr SpeakerArrangement kSpeakerM = SpeakerArrangement(1) << 19;
constexpr SpeakerArrangement kArrangementStereo = kSpeakerL | kSpeakerR;

// Bits for ParameterInfo::flags. A parameter that selects programs from a list and can be
// automated has 1 + 8 + 32768 = 32777.
enum : int32_t {
    kParamCanAutomate = 1,
    kParamReadOnly = 2,
    kParamWrapAround = 4,
    kParamList = 8,
    kParamHidden = 16,
    kParamProgramChange = 1 << 15,
    kParamBypass = 1 << 16,
};

// Bits for restartComponent, which can report several changes in one call: new values together
// with a new latency are 4 | 8 = 12.
enum : int32_t {
    kRestartReload = 1,
    kRestartIoChanged = 2,
    kRestartParamValuesChanged = 4,
    kRestartLatencyChanged = 8,
    kRestartParamTitlesChanged = 16,
};

// Set in PFactoryInfo::flags to say that the class texts are Unicode.
constexpr int32_t kFactoryUnicode = 16;
// The cardinality for a class without a limit on its instances.
constexpr int32_t kManyInstances = 0x7FFFFFFF;
// For PClassInfo2::classFlags: component and controller may run in different processes, so they
// can exchange data only through the host and must not share pointers.
constexpr uint32_t kClassDistributable = 1;
constexpr UnitID kRootUnit = 0;
// Only the root unit has this parent; other units name an existing unit. It shares the value -1
// with kNoProgramList, but the two belong to different fields.
constexpr UnitID kNoParentUnit = -1;
constexpr ProgramListID kNoProgramList = -1;
// Returned by getTailSamples for sound that never ends by itself, such as full feedback.
constexpr uint32_t kInfiniteTail = 0xFFFFFFFFu;

// Hosts pick out the audio classes by comparing the category text with this exact string.
constexpr const char* kAudioModuleClass = "Audio Module Class";
constexpr const char* kEditorViewName = "editor";
// With this type the parent pointer given to attached holds the window's number itself and must
// not be dereferenced.
constexpr const char* kPlatformX11Window = "X11EmbedWindowID";
constexpr const char* kPlatformHwnd = "HWND";
constexpr const char* kPlatformNsView = "NSView";

// ---- Records ----

struct PFactoryInfo {
    // Text is stored in place, closing zero included, so 63 characters fit here. The sizes 64 +
    // 256 + 128 + 4 give the 452 bytes checked below.
    char vendor[64];
    char url[256];
    char email[128];
    int32_t flags;
};

struct PClassInfo {
    // The ID to pass to createInstance. Its bytes are in this system's order, so they can be
    // copied without conversion.
    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
};

// Begins with the four fields of PClassInfo at the same offsets, so both can be filled by common
// code for the first 116 bytes.
struct PClassInfo2 {
    TUID cid;
    int32_t cardinality;
    char category[32];
    char name[64];
    uint32_t classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

// Only name, vendor, version and sdkVersion become 16-bit text; category and subCategories stay
// 8-bit. The lengths count units, so name takes 128 bytes here and a byte-wise copy of the narrow
// text would be wrong.
struct PClassInfoW {
    TUID cid;
    int32_t cardinality;
    char category[32];
    char16 name[64];
    uint32_t classFlags;
    char subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

struct BusInfo {
    int32_t mediaType;
    int32_t direction;
    int32_t channelCount;
    String128 name;
    int32_t busType;
    // Separate from busType: the type says main or auxiliary, while the flag says whether the bus
    // starts out active.
    uint32_t flags;
};

// Layout not needed: passed through as pointers only.
struct RoutingInfo;
struct ProcessContext;

struct ProcessSetup {
    int32_t processMode;
    int32_t symbolicSampleSize;
    // The upper limit for numSamples in later process calls. Working buffers are sized from it
    // before processing starts; single blocks may be shorter.
    int32_t maxSamplesPerBlock;
    // The three integers before it end at 12, and the layout check below requires offset 16, so 4
    // bytes of padding lie in between.
    double sampleRate;
};

struct AudioBusBuffers {
    int32_t numChannels;
    // Bit n marks channel n as silent: 3 for a silent stereo bus. The plug-in sets it for outputs,
    // and a bit left set over sound lets the host skip that sound.
    uint64_t silenceFlags;
    union {
        // Points to numChannels channel pointers. Valid when symbolicSampleSize is kSample32; the
        // 64-bit member shares its place, so reading the wrong one takes floats for doubles.
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

struct IParameterChanges;
struct IEventList;
struct IPlugView;
struct IPlugFrame;

// One block of work, owned by the host and lent for the length of the call. Five integers and 4
// bytes of padding put inputs at 24 on x86-64; seven pointers then end the record at 80.
struct ProcessData {
    int32_t processMode;
    int32_t symbolicSampleSize;
    // May be 0: hosts deliver parameter changes that way when there is no audio, and the bus
    // counts can be 0 as well. Apply the changes before returning early.
    int32_t numSamples;
    int32_t numInputs;
    int32_t numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    // Can be null when nothing changed, and so can the other optional pointers after it; test
    // before calling through them.
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // The number of steps, not of states: 0 is continuous, 1 is a switch, and a list of 4 programs
    // has 3. Entry 2 of those four then has the normalized value 2 / 3.
    int32_t stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32_t flags;
};

// Units form a tree through parentUnitId. programListId ties a unit to the list with that ID, or
// holds kNoProgramList.
struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    // Program indices run from 0 to this number minus 1.
    int32_t programCount;
};

struct ViewRect {
    // Left comes first, unlike in the VST 2 rectangle, so the two can't be copied field by field
    // in order. Width is right - left and height is bottom - top.
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// ---- Interface tables ----

#define VST3_UNKNOWN_SLOTS(Self)                                                 \
    tresult(VST3_CALL* queryInterface)(Self * self, const TUID iid, void** obj); \
    uint32_t(VST3_CALL* addRef)(Self * self);                                    \
    uint32_t(VST3_CALL* release)(Self * self);

// C-style tables have no inheritance, so shared slots are repeated by macro. This one fills slots
// 0 to 4, and an interface built on it starts its own functions at 5. Self gives each table the
// right type for its first argument.
#define VST3_PLUGIN_BASE_SLOTS(Self)                                 \
    VST3_UNKNOWN_SLOTS(Self)                                         \
    tresult(VST3_CALL* initialize)(Self * self, FUnknown * context); \
    tresult(VST3_CALL* terminate)(Self * self);

// Slots 0 to 2 are the same in all tables, so any interface pointer can be used as an FUnknown. A
// successful queryInterface returns a reference that the caller must release; on failure obj is
// set to null.
struct FUnknownVtbl {
    VST3_UNKNOWN_SLOTS(FUnknown)
};
struct FUnknown {
    const FUnknownVtbl* vtbl;
};

// Known by ID only; we never call into them.
struct IHostApplication;
// Just the three common slots are declared, which is enough to hold and release a reference. The
// host's real table is longer, so its size must not be taken from this type.
struct IHostApplicationVtbl {
    VST3_UNKNOWN_SLOTS(IHostApplication)
};
struct IHostApplication {
    const IHostApplicationVtbl* vtbl;
};

// Also cut down to the common slots; the remaining functions can't be reached through this type.
struct IEventListVtbl {
    VST3_UNKNOWN_SLOTS(IEventList)
};
struct IEventList {
    const IEventListVtbl* vtbl;
};

struct IConnectionPoint;
struct IConnectionPointVtbl {
    VST3_UNKNOWN_SLOTS(IConnectionPoint)
};
struct IConnectionPoint {
    const IConnectionPointVtbl* vtbl;
};

struct IPluginBase;
// initialize comes first and terminate last, with the other work between them. References taken
// from the context must be released in terminate at the latest, or host objects stay alive too
// long.
struct IPluginBaseVtbl {
    VST3_PLUGIN_BASE_SLOTS(IPluginBase)
};
struct IPluginBase {
    const IPluginBaseVtbl* vtbl;
};

// Occupies slots 0 to 6. createInstance takes the class ID and the wanted interface ID in one
// call, and the object it returns already carries one reference for the caller.
#define VST3_FACTORY_SLOTS(Self)                                                     \
    VST3_UNKNOWN_SLOTS(Self)                                                         \
    tresult(VST3_CALL* getFactoryInfo)(Self * self, PFactoryInfo * info);            \
    int32_t(VST3_CALL* countClasses)(Self * self);                                   \
    tresult(VST3_CALL* getClassInfo)(Self * self, int32_t index, PClassInfo * info); \
    tresult(VST3_CALL* createInstance)(Self * self, const TUID cid, const TUID iid, void** obj);
// Adds slot 7 behind the first table, so a host that knows only IPluginFactory still finds its
// functions in place.
#define VST3_FACTORY2_SLOTS(Self) \
    VST3_FACTORY_SLOTS(Self)      \
    tresult(VST3_CALL* getClassInfo2)(Self * self, int32_t index, PClassInfo2 * info);
// Adds slots 8 and 9. New functions can only go at the end; inserting one would move the slots
// that the older IDs promise.
#define VST3_FACTORY3_SLOTS(Self)                                                            \
    VST3_FACTORY2_SLOTS(Self)                                                                \
    tresult(VST3_CALL* getClassInfoUnicode)(Self * self, int32_t index, PClassInfoW * info); \
    tresult(VST3_CALL* setHostContext)(Self * self, FUnknown * context);

// One 10-slot table serves all three factory IDs; the shorter tables are its
// beginning.
struct IPluginFactory;
struct IPluginFactoryVtbl {
    VST3_FACTORY_SLOTS(IPluginFactory)
};
struct IPluginFactory {
    const IPluginFactoryVtbl* vtbl;
};

struct IPluginFactory2;
struct IPluginFactory2Vtbl {
    VST3_FACTORY2_SLOTS(IPluginFactory2)
};
struct IPluginFactory2 {
    const IPluginFactory2Vtbl* vtbl;
};

struct IPluginFactory3;
// The table an implementation fills in. The slot checks below use this longest form, which covers
// the shorter two as well because they come from the same macros.
struct IPluginFactory3Vtbl {
    VST3_FACTORY3_SLOTS(IPluginFactory3)
};
struct IPluginFactory3 {
    const IPluginFactory3Vtbl* vtbl;
};

struct IBStream;
// The byte counts are signed 32-bit. A read near the end can deliver fewer bytes than asked, so
// success has to be judged by done as well as by the result code. done may be null, which an
// implementation must allow for.
struct IBStreamVtbl {
    VST3_UNKNOWN_SLOTS(IBStream)
    tresult(VST3_CALL* read)(IBStream* self, void* buffer, int32_t n, int32_t* done);
    tresult(VST3_CALL* write)(IBStream* self, void* buffer, int32_t n, int32_t* done);
    // Positions are 64-bit, and pos may be negative when counted from the current place or the
    // end. result returns the new position from the start and may be null.
    tresult(VST3_CALL* seek)(IBStream* self, int64_t pos, int32_t mode, int64_t* result);
    tresult(VST3_CALL* tell)(IBStream* self, int64_t* pos);
};
struct IBStream {
    const IBStreamVtbl* vtbl;
};

struct IComponent;
// The processing half of a plug-in, with its own functions in slots 5 to 13. Buses and state are
// handled here; the audio call itself belongs to IAudioProcessor, which the host gets from the
// same object with queryInterface.
struct IComponentVtbl {
    VST3_PLUGIN_BASE_SLOTS(IComponent)
    tresult(VST3_CALL* getControllerClassId)(IComponent* self, TUID classId);
    tresult(VST3_CALL* setIoMode)(IComponent* self, int32_t mode);
    // Returns the number itself, not a result code. An unknown type or direction has to give 0,
    // since a negative error code would be taken for a count.
    int32_t(VST3_CALL* getBusCount)(IComponent* self, int32_t type, int32_t dir);
    tresult(VST3_CALL* getBusInfo)(IComponent* self, int32_t type, int32_t dir, int32_t index, BusInfo* bus);
    tresult(VST3_CALL* getRoutingInfo)(IComponent* self, RoutingInfo* in, RoutingInfo* out);
    tresult(VST3_CALL* activateBus)(IComponent* self, int32_t type, int32_t dir, int32_t index, TBool state);
    // Called with 1 once setup is known and with 0 before setup changes, which makes it the place
    // to allocate and free what processing needs.
    tresult(VST3_CALL* setActive)(IComponent* self, TBool state);
    tresult(VST3_CALL* setState)(IComponent* self, IBStream* state);
    // The host also passes these bytes to the controller's setComponentState. A change to the
    // format therefore has two readers, and projects saved earlier must still load.
    tresult(VST3_CALL* getState)(IComponent* self, IBStream* state);
};
struct IComponent {
    const IComponentVtbl* vtbl;
};

struct IAudioProcessor;
// Own functions in slots 3 to 10. The order is setupProcessing, then IComponent::setActive, then
// setProcessing and process; the sample rate and block size stay fixed while the component is
// active.
struct IAudioProcessorVtbl {
    VST3_UNKNOWN_SLOTS(IAudioProcessor)
    tresult(VST3_CALL* setBusArrangements)(IAudioProcessor* self, SpeakerArrangement* inputs, int32_t numIns,
                                           SpeakerArrangement* outputs, int32_t numOuts);
    tresult(VST3_CALL* getBusArrangement)(IAudioProcessor* self, int32_t dir, int32_t index, SpeakerArrangement* arr);
    tresult(VST3_CALL* canProcessSampleSize)(IAudioProcessor* self, int32_t symbolicSampleSize);
    // Returns samples, not a result code, so an error constant returned here would be read as a
    // latency.
    uint32_t(VST3_CALL* getLatencySamples)(IAudioProcessor* self);
    tresult(VST3_CALL* setupProcessing)(IAudioProcessor* self, ProcessSetup* setup);
    tresult(VST3_CALL* setProcessing)(IAudioProcessor* self, TBool state);
    tresult(VST3_CALL* process)(IAudioProcessor* self, ProcessData* data);
    uint32_t(VST3_CALL* getTailSamples)(IAudioProcessor* self);
};
struct IAudioProcessor {
    const IAudioProcessorVtbl* vtbl;
};

struct IParamValueQueue;
// All changes of one parameter within one block. Points are ordered by sampleOffset, so the last
// one, at getPointCount() - 1, holds the value after the block; with no points there is nothing to
// apply.
struct IParamValueQueueVtbl {
    VST3_UNKNOWN_SLOTS(IParamValueQueue)
    ParamID(VST3_CALL* getParameterId)(IParamValueQueue* self);
    int32_t(VST3_CALL* getPointCount)(IParamValueQueue* self);
    tresult(VST3_CALL* getPoint)(IParamValueQueue* self, int32_t index, int32_t* sampleOffset, ParamValue* value);
    // Writes the position of the new point to index. Used for queues in the output direction,
    // which report changes back to the host.
    tresult(VST3_CALL* addPoint)(IParamValueQueue* self, int32_t sampleOffset, ParamValue value, int32_t* index);
};
struct IParamValueQueue {
    const IParamValueQueueVtbl* vtbl;
};

// A collection of queues, at most one per parameter. The index is a position from 0 to
// getParameterCount() - 1 and says nothing about the parameter; ask the queue for its ID.
struct IParameterChangesVtbl {
    VST3_UNKNOWN_SLOTS(IParameterChanges)
    int32_t(VST3_CALL* getParameterCount)(IParameterChanges* self);
    IParamValueQueue*(VST3_CALL* getParameterData)(IParameterChanges* self, int32_t index);
    // The ID is passed by address, unlike in other calls. The returned queue belongs to the list
    // and can be null if there is no room.
    IParamValueQueue*(VST3_CALL* addParameterData)(IParameterChanges* self, const ParamID* id, int32_t* index);
};
struct IParameterChanges {
    const IParameterChangesVtbl* vtbl;
};

struct IComponentHandler;
// How an edit made in the plug-in reaches the host: beginEdit, performEdit for each new value,
// then endEdit, all with the same ID. Without the final call the host goes on treating the control
// as held.
struct IComponentHandlerVtbl {
    VST3_UNKNOWN_SLOTS(IComponentHandler)
    tresult(VST3_CALL* beginEdit)(IComponentHandler* self, ParamID id);
    tresult(VST3_CALL* performEdit)(IComponentHandler* self, ParamID id, ParamValue valueNormalized);
    tresult(VST3_CALL* endEdit)(IComponentHandler* self, ParamID id);
    tresult(VST3_CALL* restartComponent)(IComponentHandler* self, int32_t flags);
};
struct IComponentHandler {
    const IComponentHandlerVtbl* vtbl;
};

struct IEditController;
// The editing half, with its own functions in slots 5 to 17. It keeps its own view of the
// parameters: the host fills it through setComponentState and setParamNormalized, and the editor's
// changes leave through the IComponentHandler.
struct IEditControllerVtbl {
    VST3_PLUGIN_BASE_SLOTS(IEditController)
    tresult(VST3_CALL* setComponentState)(IEditController* self, IBStream* state);
    tresult(VST3_CALL* setState)(IEditController* self, IBStream* state);
    tresult(VST3_CALL* getState)(IEditController* self, IBStream* state);
    int32_t(VST3_CALL* getParameterCount)(IEditController* self);
    tresult(VST3_CALL* getParameterInfo)(IEditController* self, int32_t index, ParameterInfo* info);
    // string is a pointer to room for 128 units including the closing zero, although its type
    // looks like an array passed by value.
    tresult(VST3_CALL* getParamStringByValue)(IEditController* self, ParamID id, ParamValue valueNormalized,
                                              String128 string);
    tresult(VST3_CALL* getParamValueByString)(IEditController* self, ParamID id, const char16* string,
                                              ParamValue* valueNormalized);
    // Converts only and changes no parameter. For a range of 0 to 200, a normalized 0.25 becomes
    // 50, and plainParamToNormalized takes 50 back to 0.25.
    ParamValue(VST3_CALL* normalizedParamToPlain)(IEditController* self, ParamID id, ParamValue valueNormalized);
    ParamValue(VST3_CALL* plainParamToNormalized)(IEditController* self, ParamID id, ParamValue plainValue);
    ParamValue(VST3_CALL* getParamNormalized)(IEditController* self, ParamID id);
    // A message from the host. Answering it with performEdit would send the host its own change
    // back as if the user had made it.
    tresult(VST3_CALL* setParamNormalized)(IEditController* self, ParamID id, ParamValue value);
    // Replaces the earlier handler and can be null, so a stored one is released and the new one,
    // if there is one, gets an addRef.
    tresult(VST3_CALL* setComponentHandler)(IEditController* self, IComponentHandler* handler);
    // Returns the view with one reference for the caller, or null if the name isn't
    // kEditorViewName or there is no editor.
    IPlugView*(VST3_CALL* createView)(IEditController* self, FIDString name);
};
struct IEditController {
    const IEditControllerVtbl* vtbl;
};

struct IUnitInfo;
// Own functions in slots 3 to 14. Listing goes by index, but program calls take the ID from
// ProgramListInfo, so the list's position must not be passed in its place.
struct IUnitInfoVtbl {
    VST3_UNKNOWN_SLOTS(IUnitInfo)
    int32_t(VST3_CALL* getUnitCount)(IUnitInfo* self);
    tresult(VST3_CALL* getUnitInfo)(IUnitInfo* self, int32_t unitIndex, UnitInfo* info);
    int32_t(VST3_CALL* getProgramListCount)(IUnitInfo* self);
    tresult(VST3_CALL* getProgramListInfo)(IUnitInfo* self, int32_t listIndex, ProgramListInfo* info);
    tresult(VST3_CALL* getProgramName)(IUnitInfo* self, ProgramListID listId, int32_t programIndex, String128 name);
    tresult(VST3_CALL* getProgramInfo)(IUnitInfo* self, ProgramListID listId, int32_t programIndex,
                                       FIDString attributeId, String128 attributeValue);
    tresult(VST3_CALL* hasProgramPitchNames)(IUnitInfo* self, ProgramListID listId, int32_t programIndex);
    tresult(VST3_CALL* getProgramPitchName)(IUnitInfo* self, ProgramListID listId, int32_t programIndex,
                                            int16_t midiPitch, String128 name);
    // Returns an ID, so with a single unit the answer is kRootUnit, which is also 0.
    UnitID(VST3_CALL* getSelectedUnit)(IUnitInfo* self);
    tresult(VST3_CALL* selectUnit)(IUnitInfo* self, UnitID unitId);
    tresult(VST3_CALL* getUnitByBus)(IUnitInfo* self, int32_t type, int32_t dir, int32_t busIndex, int32_t channel,
                                     UnitID* unitId);
    // The second argument is a list ID or a unit ID; programIndex tells them apart, being -1 for a
    // unit.
    tresult(VST3_CALL* setUnitProgramData)(IUnitInfo* self, int32_t listOrUnitId, int32_t programIndex, IBStream* data);
};
struct IUnitInfo {
    const IUnitInfoVtbl* vtbl;
};

// Own functions in slots 3 to 14. The host asks isPlatformTypeSupported, sets the frame, then
// calls attached with its window, and removed before that window goes. Native child windows exist
// only between those two calls.
struct IPlugViewVtbl {
    VST3_UNKNOWN_SLOTS(IPlugView)
    tresult(VST3_CALL* isPlatformTypeSupported)(IPlugView* self, FIDString type);
    tresult(VST3_CALL* attached)(IPlugView* self, void* parent, FIDString type);
    tresult(VST3_CALL* removed)(IPlugView* self);
    tresult(VST3_CALL* onWheel)(IPlugView* self, float distance);
    // key is the character, if there is one, and keyCode stands for keys without one. Returning
    // kResultTrue claims the key, so unused keys must get kResultFalse or the host loses its
    // shortcuts.
    tresult(VST3_CALL* onKeyDown)(IPlugView* self, char16 key, int16_t keyCode, int16_t modifiers);
    tresult(VST3_CALL* onKeyUp)(IPlugView* self, char16 key, int16_t keyCode, int16_t modifiers);
    tresult(VST3_CALL* getSize)(IPlugView* self, ViewRect* size);
    // The size has been decided and the view must follow it. checkSizeConstraint is the step for
    // objections: it changes the proposed rectangle in place.
    tresult(VST3_CALL* onSize)(IPlugView* self, ViewRect* newSize);
    tresult(VST3_CALL* onFocus)(IPlugView* self, TBool state);
    tresult(VST3_CALL* setFrame)(IPlugView* self, IPlugFrame* frame);
    tresult(VST3_CALL* canResize)(IPlugView* self);
    tresult(VST3_CALL* checkSizeConstraint)(IPlugView* self, ViewRect* rect);
};
struct IPlugView {
    const IPlugViewVtbl* vtbl;
};

// Lets the view ask for a new size. The host can call the view's onSize before resizeView returns,
// so the view's own data must be consistent before this call.
struct IPlugFrameVtbl {
    VST3_UNKNOWN_SLOTS(IPlugFrame)
    tresult(VST3_CALL* resizeView)(IPlugFrame* self, IPlugView* view, ViewRect* newSize);
};
struct IPlugFrame {
    const IPlugFrameVtbl* vtbl;
};

struct IPlugViewContentScaleSupport;
// An interface of its own, which the host looks for on the view. 1.0 is normal size and 1.5 is 150
// percent.
struct IPlugViewContentScaleSupportVtbl {
    VST3_UNKNOWN_SLOTS(IPlugViewContentScaleSupport)
    tresult(VST3_CALL* setContentScaleFactor)(IPlugViewContentScaleSupport* self, float factor);
};
struct IPlugViewContentScaleSupport {
    const IPlugViewContentScaleSupportVtbl* vtbl;
};

struct ITimerHandler;
// Implemented by the plug-in and called by the host's run loop. It gets nothing but self, so two
// timers need two handlers to be told apart.
struct ITimerHandlerVtbl {
    VST3_UNKNOWN_SLOTS(ITimerHandler)
    void(VST3_CALL* onTimer)(ITimerHandler* self);
};
struct ITimerHandler {
    const ITimerHandlerVtbl* vtbl;
};

struct IEventHandler;
// Called when the registered descriptor is ready; fd says which one, so a single handler can serve
// several.
struct IEventHandlerVtbl {
    VST3_UNKNOWN_SLOTS(IEventHandler)
    void(VST3_CALL* onFDIsSet)(IEventHandler* self, int fd);
};
struct IEventHandler {
    const IEventHandlerVtbl* vtbl;
};

struct IRunLoop;
// Used on Linux, where the plug-in has no event loop of its own and obtains this one from the host
// with queryInterface, normally on the frame. Unregistering goes by handler pointer, so the very
// pointer that was registered must be passed, and before the handler is destroyed.
struct IRunLoopVtbl {
    VST3_UNKNOWN_SLOTS(IRunLoop)
    tresult(VST3_CALL* registerEventHandler)(IRunLoop* self, IEventHandler* handler, int fd);
    tresult(VST3_CALL* unregisterEventHandler)(IRunLoop* self, IEventHandler* handler);
    tresult(VST3_CALL* registerTimer)(IRunLoop* self, ITimerHandler* handler, uint64_t milliseconds);
    tresult(VST3_CALL* unregisterTimer)(IRunLoop* self, ITimerHandler* handler);
};
struct IRunLoop {
    const IRunLoopVtbl* vtbl;
};

// ---- The module's exported functions ----

typedef IPluginFactory*(VST3_CALL* GetPluginFactoryProc)();
// On Linux the handle is the one from dlopen. False stops the host from using the module, and the
// exit function balances a successful entry.
typedef bool(VST3_CALL* ModuleEntryProc)(void* sharedLibraryHandle);
typedef bool(VST3_CALL* ModuleExitProc)();
// The Windows pair takes no handle.
typedef bool(VST3_CALL* InitDllProc)();
typedef bool(VST3_CALL* ExitDllProc)();

// ---- What hosts and plug-ins agree on ----

// Slot n of a table sits at n pointers.
#define VST3_SLOT(Vtbl, slot, n) static_assert(offsetof(Vtbl, slot) == (n) * sizeof(void*), #Vtbl "::" #slot)

// Slot 2 lies at 16 bytes with 8-byte pointers and at 8 with 4-byte ones. Checking a late slot in
// a table also catches a missing or extra function before it, though not two earlier ones that
// were swapped.
VST3_SLOT(FUnknownVtbl, release, 2);
VST3_SLOT(IPluginBaseVtbl, terminate, 4);
VST3_SLOT(IPluginFactory3Vtbl, createInstance, 6);
VST3_SLOT(IPluginFactory3Vtbl, getClassInfo2, 7);
VST3_SLOT(IPluginFactory3Vtbl, setHostContext, 9);
VST3_SLOT(IBStreamVtbl, tell, 6);
VST3_SLOT(IComponentVtbl, getControllerClassId, 5);
// Three common slots, two from the plug-in base and nine of its own, the last of which is number
// 13.
VST3_SLOT(IComponentVtbl, getState, 13);
VST3_SLOT(IAudioProcessorVtbl, process, 9);
VST3_SLOT(IAudioProcessorVtbl, getTailSamples, 10);
VST3_SLOT(IParamValueQueueVtbl, addPoint, 6);
VST3_SLOT(IParameterChangesVtbl, addParameterData, 5);
VST3_SLOT(IComponentHandlerVtbl, restartComponent, 6);
VST3_SLOT(IEditControllerVtbl, setComponentState, 5);
VST3_SLOT(IEditControllerVtbl, createView, 17);
VST3_SLOT(IUnitInfoVtbl, getSelectedUnit, 11);
VST3_SLOT(IUnitInfoVtbl, setUnitProgramData, 14);
VST3_SLOT(IPlugViewVtbl, getSize, 9);
VST3_SLOT(IPlugViewVtbl, checkSizeConstraint, 14);
VST3_SLOT(IPlugFrameVtbl, resizeView, 3);
VST3_SLOT(IPlugViewContentScaleSupportVtbl, setContentScaleFactor, 3);
VST3_SLOT(IRunLoopVtbl, unregisterTimer, 6);
VST3_SLOT(ITimerHandlerVtbl, onTimer, 3);
VST3_SLOT(IEventHandlerVtbl, onFDIsSet, 3);
#undef VST3_SLOT

static_assert(sizeof(Uid) == 16 && sizeof(TUID) == 16, "IDs are 16 bytes");
// char16_t has two bytes on these targets, unlike wchar_t, which has four on Linux and macOS.
static_assert(sizeof(char16) == 2 && sizeof(String128) == 256, "UTF-16 strings");
static_assert(sizeof(PFactoryInfo) == 452, "factory info");
static_assert(sizeof(PClassInfo) == 116, "class info");
// 116 bytes from the first version, then 4 + 128 + 64 + 64 + 64 = 324 more.
static_assert(sizeof(PClassInfo2) == 440, "class info 2");
static_assert(sizeof(PClassInfoW) == 696, "class info unicode");
static_assert(sizeof(BusInfo) == 276, "bus info");
// The ID, three strings of 256 bytes and stepCount come to 4 + 768 + 4 = 776, already a multiple
// of 8, so the double follows without padding.
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, defaultNormalizedValue) == 776, "parameter info");
static_assert(sizeof(UnitInfo) == 268, "unit info");
static_assert(sizeof(ProgramListInfo) == 264, "program list info");
static_assert(sizeof(ViewRect) == 16, "view rectangle");
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16, "process setup");
// numChannels is followed by 4 bytes of padding. The total is 24 with 4-byte pointers too, where
// the padding comes after the union instead of the pointer filling it.
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
                  offsetof(AudioBusBuffers, channelBuffers32) == 16,
              "audio bus buffers");
#if defined(__x86_64__) || defined(_M_X64)
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24, "process data on x86-64");
static_assert(offsetof(ProcessData, processContext) == 72, "process data on x86-64");
#elif defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20, "process data on i686");
static_assert(offsetof(ProcessData, processContext) == 44, "process data on i686");
#endif

// Tests makeUid while compiling, with the factory ID as sample. Byte 0 shows the order of l1,
// bytes 4 and 6 the two halves of l2, and byte 8, which begins 0xAED9D2EE, must be 0xAE in either
// layout.
static_assert(makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F).bytes[0] == (kComLayout ? 0x1C : 0x7A) &&
                  makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F).bytes[4] == (kComLayout ? 0x11 : 0x52) &&
                  makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F).bytes[6] == (kComLayout ? 0x1F : 0x4A) &&
                  makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F).bytes[8] == 0xAE,
              "ID bytes in this system's order");

}  // namespace vst3
