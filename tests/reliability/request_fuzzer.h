// Drives one effect with random host calls: any dispatcher request with odd
// indices, values and options and buffers of the sizes hosts give, parameter
// writes and reads of any float, blocks of any size in both precisions, and
// the occasional close and re-creation. A small model of the programs and
// the parameter is kept alongside, and after every call the plug-in must
// agree with it and must not have written outside the buffers it was given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/platform/parent_headless.h"
#include "host/vst2/plugin_instance.h"
#include "host/vst2/plugin_library.h"

// Where the choices come from: a seeded generator for the suite's own runs,
// or a fuzzer's input bytes.
class ChoiceSource {
public:
    virtual ~ChoiceSource() = default;
    virtual uint32_t next() = 0;
    // True once a finite source has nothing more to give.
    virtual bool exhausted() const { return false; }
    uint32_t below(uint32_t n) { return n ? next() % n : 0; }
};

class SeededChoices : public ChoiceSource {
public:
    explicit SeededChoices(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
    uint32_t next() override;

private:
    uint64_t state_;
};

// Four bytes at a time; zeros once the bytes run out.
class ByteChoices : public ChoiceSource {
public:
    ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t next() override;
    bool exhausted() const override { return offset_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// The host side: answers like a plain host and watches what the plug-in
// reports (automation, and begin and end of each user edit).
class FuzzHost : public PluginHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

    long automations = 0;
    VstInt32 lastAutomatedIndex = -1;
    float lastAutomatedValue = 0;
    int editDepth = 0;          // begin-edits not yet ended
    bool editsBalanced = true;  // no end-edit without its begin
};

class RequestFuzzer {
public:
    // With a parent of the headless platform the editor is opened, idled,
    // closed and given random mouse and key input too.
    RequestFuzzer(const PluginLibrary& library, FuzzHost& host, AmbivellHeadlessParent* editorParent = nullptr);
    ~RequestFuzzer();

    // One random host call and the checks after it. Returns a description of
    // the first disagreement, or an empty text.
    std::string step(ChoiceSource& choices);

    // Calls made into the plug-in so far, checks included.
    long calls() const { return calls_; }
    // Steps in which input given to the editor changed the parameter.
    long userEdits() const { return userEdits_; }
    // A short account of the last step, for reports.
    const std::string& lastAction() const { return lastAction_; }

private:
    struct ProgramModel {
        uint32_t valueBits;
        std::string name;
    };

    void recreate();
    std::string dispatchRandom(ChoiceSource& choices);
    std::string setParameterRandom(ChoiceSource& choices);
    std::string processRandom(ChoiceSource& choices, bool doublePrecision);
    std::string processAccumulating(ChoiceSource& choices);
    std::string editorRandom(ChoiceSource& choices);
    std::string checkModel();

    const PluginLibrary& library_;
    FuzzHost& host_;
    AmbivellHeadlessParent* parent_;
    bool editorOpen_ = false;
    std::unique_ptr<PluginInstance> plugin_;
    std::vector<ProgramModel> programs_;
    VstInt32 current_ = 0;
    uint32_t gainBits_ = 0;
    long calls_ = 0;
    long userEdits_ = 0;
    std::string lastAction_;
};
