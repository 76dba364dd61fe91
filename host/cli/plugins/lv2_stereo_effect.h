// An LV2 plug-in opened for stereo audio: the bundle loaded alone into a
// lilv world of its own, the first plug-in it describes, checked to have two
// audio inputs and two audio outputs, and run through its instance with the
// control ports kept here. Presets are the plug-in's pset:Preset resources,
// set on the control ports; --param reaches the first control input. The
// editor is the bundle's X11 UI.
#pragma once

#include <lilv/lilv.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cli/plugins/lv2_editor.h"
#include "host/cli/plugins/lv2_urid_map.h"
#include "host/cli/plugins/stereo_effect.h"

class Lv2StereoEffect : public StereoEffect {
public:
    // Throws CommandError (plug-in).
    Lv2StereoEffect(const std::string& path, bool requireStereo);
    ~Lv2StereoEffect() override;

    struct Port {
        enum Kind { kAudioInput, kAudioOutput, kControlInput, kControlOutput, kOther };
        uint32_t index;
        Kind kind;
        std::string symbol, name;
        float minimum, maximum, fallback;  // fallback: the port's default
        bool optional;                     // lv2:connectionOptional
    };
    struct Preset {
        std::string uri, name;
    };

    LilvWorld* world() const { return world_.get(); }
    const LilvPlugin* plugin() const { return plugin_; }
    const std::vector<Port>& ports() const { return ports_; }
    const std::vector<Preset>& presets() const { return presets_; }
    float control(uint32_t index) const { return controls_[index]; }
    // The port values preset gives, by symbol.
    std::vector<std::pair<std::string, float>> presetValues(const Preset& preset);
    const Lv2Editor& editor() const { return editor_; }

    static const PluginFormat kFormat;
    const PluginFormat& format() const override { return kFormat; }
    std::string kind() const override { return "LV2 plug-in"; }
    std::string name() const override;
    void writeInfo(std::ostream& out) override;

    // A preset by its place in the plug-in's list (from 0) or its exact
    // label, its port values set as a host restores them.
    void selectProgram(const std::string& numberOrName) override;
    // The first control input, within its range.
    void setParameterText(const std::string& text) override;
    // The preset set, if any, and the first control input's name and value.
    std::string describeSettings() const override;

    void checkProcessing(bool doublePrecision) const override;
    // Instantiates the plug-in at sampleRate (again when the rate changes).
    void activate(int sampleRate, size_t maxBlock, bool doublePrecision) override;
    void deactivate() override;
    void startProcessing() override {}
    void stopProcessing() override {}
    void process(float* const* inputs, float* const* outputs, size_t frames) override;
    void process(double* const* inputs, double* const* outputs, size_t frames) override;

    bool hasEditor() const override { return editor_.found(); }
    // Through the UI's ui:scaleFactor option.
    void setEditorScale(double scale) override;
    bool editorSize(int* width, int* height) override { return editor_.size(width, height); }
    bool sizesEditorWhenOpen() const override { return true; }
    bool openEditor(void* parent, bool headless) override;
    void idleEditor() override { editor_.idle(); }
    void closeEditor() override { editor_.close(); }

private:
    struct WorldFree {
        void operator()(LilvWorld* world) const { lilv_world_free(world); }
    };
    // The first control input; null when there is none.
    const Port* firstControl() const;
    const LilvNode* node(const char* uri);

    std::unique_ptr<LilvWorld, WorldFree> world_;
    std::vector<LilvNode*> nodes_;
    const LilvPlugin* plugin_ = nullptr;
    std::vector<Port> ports_;
    std::vector<float> controls_;  // by port index; audio ports' unused
    std::vector<Preset> presets_;
    int preset_ = -1;  // the preset set, or -1
    Lv2UridMap urids_;
    LilvInstance* instance_ = nullptr;
    int instanceRate_ = 0;
    Lv2Editor editor_;
};
