// The VST 2.4 binary interface as hosts speak it: the effect record, the
// request codes in both directions and the small structs passed with them.
// This header is plain data; hosts and the framework both include it.
#pragma once

#include <cstdint>

typedef int32_t VstInt32;
// As wide as a pointer, so one argument or result can carry either a number or an address. Storing
// it in a VstInt32 would cut off addresses in a 64-bit process.
typedef intptr_t VstIntPtr;

#if defined(_WIN32) && !defined(_WIN64)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

// Needed first because the record holds function pointers whose own arguments point to the record.
struct AEffect;

// One function serves all requests to the host; the opcode alone decides what index, value, ptr
// and opt mean and whether they are used. It has the same shape as the dispatcher but the opposite
// direction.
typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                    void* ptr, float opt);
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                      void* ptr, float opt);
// inputs and outputs are arrays of channel pointers, with numInputs and numOutputs entries; each
// channel holds sampleFrames samples.
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
// Values passed here and returned by the getter are normalized to 0 to 1, whatever the parameter
// shows as text.
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float value);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// Four characters packed most significant first, as identifiers are written.
constexpr VstInt32 vstFourCC(char a, char b, char c, char d) {
    // The step through unsigned char stops a negative char from filling the upper bits, and
    // uint32_t keeps the shift by 24 out of the sign bit of an int. 'V', 's', 't', 'P' gives
    // 0x56737450.
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// Hosts check this number before they use the rest of the record.
constexpr VstInt32 kEffectMagic = vstFourCC('V', 's', 't', 'P');

// Host and plug-in both access this record by offset, so no member may be moved, resized or
// dropped. On x86-64, padding after magic and after flags puts dispatcher at 8 and resvd1 at 64;
// future starts at 136 and ends the record at 192.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // old accumulating process; ours does nothing
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    // Reserved for the host; the plug-in hands the record over with both at zero.
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    // Latency in samples. A change after opening has to be announced with audioMasterIOChanged, or
    // the host keeps compensating with the old number.
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // Where the plug-in keeps its own instance, as the callbacks receive only the AEffect pointer.
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    // Overwrites the outputs, while the old process adds to them. effFlagsCanReplacing announces
    // it, and effFlagsCanDoubleReplacing does the same for the double version below.
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

#if defined(__x86_64__) || defined(_M_X64)
static_assert(sizeof(AEffect) == 192, "the effect record is 192 bytes on x86-64");
#elif defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(AEffect) == 144, "the effect record is 144 bytes on i686");
#endif

// Bits combined in AEffect::flags: an effect with an editor, replacing output and its own state
// chunks has 1 + 16 + 32 = 49.
enum VstEffectFlags : VstInt32 {
    effFlagsHasEditor = 1,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in, through the dispatcher.
enum VstEffectOpcode : VstInt32 {
    // The numbers are the protocol itself, gaps included. Hosts may send codes not named here, and
    // a dispatcher answers those with 0.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    // A value of 1 switches processing on and 0 switches it off.
    effMainsChanged = 12,
    // ptr is an ERect**: the plug-in stores the address of its own rectangle there, so that
    // rectangle must outlive the call.
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    // ptr receives the address of the plug-in's data and the return value is its length in bytes.
    // The host reads after the call returns, so the buffer must not be a local one. effSetChunk
    // passes the length in value and the data in ptr.
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    // ptr is a question as text; 1 means yes, -1 no and 0 that the answer isn't known.
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Plug-in to host, through the host callback.
enum VstHostOpcode : VstInt32 {
    // index names the parameter and opt holds its new value. Send audioMasterBeginEdit before the
    // first and audioMasterEndEdit after the last of a drag, so the host treats it as one gesture.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterIOChanged = 13,
    // index carries the width and value the height; a result of 0 means that the host did not
    // resize.
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// The categories an effect of this framework answers with.
enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
};

// Host text limits, in characters; buffers hold one byte more.
enum VstStringLimits : VstInt32 {
    // The limits exclude the closing zero: a 24-character program name needs 25 bytes. Longer text
    // must be cut before copying, as the host's buffer can't be measured.
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
};

// Editor rectangle, four 16-bit values in this order.
struct ERect {
    // Top comes before left. An editor 500 wide and 300 high is {0, 0, 300, 500}, and each edge
    // must fit in 16 bits.
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Codes for keys without a character. The list jumps from 16 to 54, so other codes can arrive and
// need a default case.
enum VstVirtualKey : unsigned char {
    VKEY_BACK = 1,
    VKEY_TAB = 2,
    VKEY_CLEAR = 3,
    VKEY_RETURN = 4,
    VKEY_PAUSE = 5,
    VKEY_ESCAPE = 6,
    VKEY_SPACE = 7,
    VKEY_NEXT = 8,
    VKEY_END = 9,
    VKEY_HOME = 10,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14,
    VKEY_PAGEUP = 15,
    VKEY_PAGEDOWN = 16,
    VKEY_SHIFT = 54,
    VKEY_CONTROL = 55,
    VKEY_ALT = 56,
};

// Bits, unlike the key codes above: Shift with Control is 1 | 8 = 9.
enum VstModifierKey : unsigned char {
    MODIFIER_SHIFT = 1,
    MODIFIER_ALTERNATE = 2,
    MODIFIER_COMMAND = 4,
    MODIFIER_CONTROL = 8,
};

// A key as the dispatcher hands it to the editor.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};
