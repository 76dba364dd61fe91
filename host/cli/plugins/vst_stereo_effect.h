// A VST 2.4 plug-in opened for stereo audio: created through its exported
// entry, checked to have two inputs and two outputs, and driven through its
// record and dispatcher.
#pragma once

#include <memory>
#include <string>

#include "host/vst2/plugin_instance.h"
#include "host/vst2/plugin_library.h"
#include "host/cli/plugins/stereo_effect.h"

// Answers what a plug-in may ask while it processes a file.
class FileHost : public PluginHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

    float sampleRate = 44100;
    VstInt32 blockSize = 1024;
};

class VstStereoEffect : public StereoEffect {
public:
    // library exports the VST 2.4 entry. Throws CommandError (plug-in).
    VstStereoEffect(const std::string& path, std::unique_ptr<PluginLibrary> library, bool requireStereo);

    PluginInstance& instance() { return *instance_; }
    AEffect* effect() const { return instance_->effect(); }

    static const PluginFormat kFormat;
    const PluginFormat& format() const override { return kFormat; }
    std::string kind() const override { return "VST 2.4 plug-in"; }
    std::string name() const override { return instance_->text(effGetEffectName); }
    void writeInfo(std::ostream& out) override;

    void selectProgram(const std::string& numberOrName) override;
    // Parameter 0 from 0 to 1.
    void setParameterText(const std::string& text) override;
    // Program number and name, and the parameter's name, display text and
    // label.
    std::string describeSettings() const override;

    void checkProcessing(bool doublePrecision) const override;
    void activate(int sampleRate, size_t maxBlock, bool doublePrecision) override;
    void deactivate() override;
    void startProcessing() override;
    void stopProcessing() override;
    void process(float* const* inputs, float* const* outputs, size_t frames) override;
    void process(double* const* inputs, double* const* outputs, size_t frames) override;

    bool hasEditor() const override { return (effect()->flags & effFlagsHasEditor) != 0; }
    // Through the vendor-specific call of editors that answer canDo
    // "supportsViewDpiScaling".
    void setEditorScale(double scale) override;
    bool editorSize(int* width, int* height) override;
    bool openEditor(void* parent, bool headless) override;
    void idleEditor() override { instance_->dispatch(effEditIdle); }
    void closeEditor() override { instance_->dispatch(effEditClose); }

private:
    FileHost host_;
    std::unique_ptr<PluginLibrary> library_;
    std::unique_ptr<PluginInstance> instance_;
};
