// A CLAP plug-in opened for stereo audio: the first plug-in of the library's
// factory, created for a host of ours, checked to have one stereo input port
// and one stereo output port, and driven through its record and extensions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/clap/clap_instance.h"
#include "host/cli/plugins/clap_presets.h"
#include "host/cli/plugins/stereo_effect.h"

class ClapStereoEffect : public StereoEffect {
public:
    // file: the path to load (path as the user gave it is for messages).
    // Throws CommandError (plug-in).
    ClapStereoEffect(const std::string& path, const std::string& file, bool requireStereo);
    ~ClapStereoEffect() override;

    const ClapLibrary& library() const { return *library_; }
    ClapInstance& instance() { return *instance_; }
    const clap_plugin_descriptor& descriptor() const { return *instance_->plugin()->desc; }
    const std::vector<ClapPreset>& presets() const { return presets_; }

    static const PluginFormat kFormat;
    const PluginFormat& format() const override { return kFormat; }
    std::string kind() const override { return "CLAP plug-in"; }
    std::string name() const override;
    void writeInfo(std::ostream& out) override;

    // A preset, by its place in the plug-in's list (from 0) or its exact
    // name, loaded through the plug-in's preset-load extension.
    void selectProgram(const std::string& numberOrName) override;
    // The first parameter, within its range, sent as a value event.
    void setParameterText(const std::string& text) override;
    // The preset loaded, if any, and the first parameter's name and text.
    std::string describeSettings() const override;

    void checkProcessing(bool doublePrecision) const override;
    void activate(int sampleRate, size_t maxBlock, bool doublePrecision) override;
    void deactivate() override;
    void startProcessing() override;
    void stopProcessing() override;
    void process(float* const* inputs, float* const* outputs, size_t frames) override;
    void process(double* const* inputs, double* const* outputs, size_t frames) override;

    void wakeOnRequests(std::function<void()> wake) override;
    void serveRequests() override;

    bool hasEditor() const override;
    // Through the gui's set_scale, right after create as the embedded order
    // has it.
    void setEditorScale(double scale) override;
    bool editorSize(int* width, int* height) override;
    bool openEditor(void* parent, bool headless) override;
    void idleEditor() override;
    void closeEditor() override;

    // The first parameter's info; false when there is none.
    bool firstParameter(clap_param_info* info) const;

private:
    // The gui created for the host's window system; false when it is not.
    bool createGui();

    std::unique_ptr<ClapLibrary> library_;
    ClapHost host_;
    std::unique_ptr<ClapInstance> instance_;
    std::vector<ClapPreset> presets_;
    int preset_ = -1;  // the preset loaded, or -1
    InputEvents noEvents_;
    bool guiCreated_ = false;
    bool scaleSent_ = false;
};
