// An LV2 plug-in's X11 UI, as a host embeds it: the UI the bundle names
// found through lilv, its binary opened and its descriptor instantiated
// inside a parent window (ui:parent), told the scale (ui:scaleFactor among
// the options) and the control ports' values, and idled through its
// ui:idleInterface. Its size is what it asks for through ui:resize.
#pragma once

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/cli/plugins/lv2_urid_map.h"

class Lv2Editor {
public:
    Lv2Editor() = default;
    ~Lv2Editor() { close(); }
    Lv2Editor(const Lv2Editor&) = delete;
    Lv2Editor& operator=(const Lv2Editor&) = delete;

    // Looks for the plug-in's X11 UI.
    void find(LilvWorld* world, const LilvPlugin* plugin);
    bool found() const { return !uri_.empty(); }
    const std::string& uri() const { return uri_; }
    const std::string& binary() const { return binary_; }
    // Whether the UI lists ui:scaleFactor among its supported options.
    bool takesScale() const { return takesScale_; }

    void setScale(double scale) { scale_ = static_cast<float>(scale); }
    // Instantiates the UI inside parent and sends it each control input's
    // value; onWrite gets what the UI writes to a port. False when the
    // binary, its descriptor or the instance cannot be had.
    bool open(void* parent, const std::vector<std::pair<uint32_t, float>>& controls, Lv2UridMap& urids,
              std::function<void(uint32_t, float)> onWrite);
    // The size the open UI asked for; false before it asks.
    bool size(int* width, int* height) const;
    void idle();
    void close();

private:
    static void write(LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
    static int resize(LV2UI_Feature_Handle self, int width, int height);

    std::string uri_, binary_, pluginUri_, bundle_;
    bool takesScale_ = false;
    float scale_ = 1.0f;

    void* library_ = nullptr;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    const LV2UI_Idle_Interface* idle_ = nullptr;
    std::function<void(uint32_t, float)> onWrite_;
    LV2UI_Resize resizeFeature_{};
    std::vector<LV2_Options_Option> options_;
    int width_ = 0, height_ = 0;
};
