// A VST 3 plug-in opened for stereo audio: the bundle's module opened by its
// layout, the first audio class created for a host of ours, checked to have
// one stereo main input bus and one stereo main output bus, and driven
// through its component, processor and controller. Programs come through
// the unit info's program list and are chosen on the program-change
// parameter; a parameter set from the command line reaches the plug-in as a
// queue point.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/vst3/plug_frame.h"
#include "host/cli/plugins/stereo_effect.h"
#include "host/vst3/vst3_instance.h"

class Vst3StereoEffect : public StereoEffect {
public:
    // bundle: the .vst3 folder. Throws CommandError (plug-in).
    Vst3StereoEffect(const std::string& path, bool requireStereo);
    ~Vst3StereoEffect() override;

    const Vst3Module& module() const { return *module_; }
    Vst3Instance& plugin() { return *plugin_; }
    const vst3::PClassInfo& classInfo() const { return class_; }
    const std::vector<std::string>& programs() const { return programs_; }

    static const PluginFormat kFormat;
    const PluginFormat& format() const override { return kFormat; }
    std::string kind() const override { return "VST 3 plug-in"; }
    std::string name() const override;
    void writeInfo(std::ostream& out) override;

    // A program of the program list, by number (from 0) or exact name.
    void selectProgram(const std::string& numberOrName) override;
    // The first parameter, 0 to 1, as a queue point.
    void setParameterText(const std::string& text) override;
    // The program chosen, if any, and the first parameter's title and text.
    std::string describeSettings() const override;

    void checkProcessing(bool doublePrecision) const override;
    void activate(int sampleRate, size_t maxBlock, bool doublePrecision) override;
    void deactivate() override;
    void startProcessing() override;
    void stopProcessing() override;
    void process(float* const* inputs, float* const* outputs, size_t frames) override;
    void process(double* const* inputs, double* const* outputs, size_t frames) override;

    bool hasEditor() const override;
    // Through the view's IPlugViewContentScaleSupport, before its frame is
    // set, so the size it then gives is already the scaled one.
    void setEditorScale(double scale) override;
    bool editorSize(int* width, int* height) override;
    bool openEditor(void* parent, bool headless) override;
    void idleEditor() override;
    void closeEditor() override;

    // The first parameter's info; false when there is none.
    bool firstParameter(vst3::ParameterInfo* info) const;

private:
    // The program-change parameter's ID; false when there is none.
    bool programParameter(vst3::ParamID* id) const;

    std::unique_ptr<Vst3Module> module_;
    HostContext context_;
    std::unique_ptr<Vst3Instance> plugin_;
    vst3::PClassInfo class_{};
    std::vector<std::string> programs_;
    int program_ = -1;  // the program chosen, or -1
    PlugFrame frame_;
    vst3::IPlugView* view_ = nullptr;
    bool framed_ = false;
    bool attached_ = false;
};
