// A plug-in opened for processing stereo audio: loaded through its exported
// entry, checked to be a VST 2.4 effect with two inputs and two outputs, and
// set to a program and parameter value chosen on the command line.
#pragma once

#include <memory>
#include <string>

#include "plugin_instance.h"
#include "plugin_library.h"

// Answers what a plug-in may ask while it processes a file.
class FileHost : public PluginHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

    float sampleRate = 44100;
    VstInt32 blockSize = 1024;
};

class StereoEffect {
public:
    // Throws CommandError (plug-in) with a message saying what is wrong.
    // requireStereo off accepts any bus layout (for showing what it is).
    explicit StereoEffect(const std::string& path, bool requireStereo = true);

    PluginInstance& instance() { return *instance_; }
    AEffect* effect() const { return instance_->effect(); }
    FileHost& host() { return host_; }
    const std::string& path() const { return path_; }

    // A program number or an exact program name. Throws CommandError (usage)
    // when there is no such program.
    void selectProgram(const std::string& numberOrName);
    // Parameter 0 from 0 to 1. Throws CommandError (usage) when out of range.
    void setParameterText(const std::string& text);

    // What the current settings are, for the report: program number and name,
    // and the parameter's name, display text and label.
    std::string describeSettings() const;

private:
    std::string path_;
    FileHost host_;
    std::unique_ptr<PluginLibrary> library_;
    std::unique_ptr<PluginInstance> instance_;
};
