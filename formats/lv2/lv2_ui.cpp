// The LV2 X11 UI: the plug-in's own editor, opened through the record of an
// effect that this UI keeps for itself purely as the editor's model, inside
// the host's window. The UI may run in another process than the DSP, so it
// shares nothing with it: values come in through port_event, and what the
// user does with the fader goes out through the host's write function.
//
// The effect's listener is where the editor reaches the host: its
// automation becomes a write of the gain port, its begin and end of an edit
// become the host's touch gesture, where the host offers one, and a new size
// of its window goes to the host's ui:resize.
//
// The editor's scale is the host's ui:scaleFactor option, read once here
// (hosts pass it at instantiation only), else the desktop's.
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "formats/core/hosted_effect.h"
#include "formats/lv2/lv2_ports.h"
#include "toolkit/platform.h"

namespace {

using namespace ambivell_lv2;

struct UiInstance final : EffectListener {
    std::unique_ptr<HostedEffect> effect;
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    const LV2UI_Touch* touch = nullptr;
    const LV2UI_Resize* resize = nullptr;

    void onAutomate(int index, float value) override {
        if (ours(index) && write) write(controller, controlPort(index), sizeof value, 0, &value);
    }
    void onBeginEdit(int index) override { touchControl(index, true); }
    void onEndEdit(int index) override { touchControl(index, false); }

    bool onSizeWindow(int width, int height) override { return report(width, height); }

    void touchControl(int index, bool grabbed) const {
        if (ours(index) && touch && touch->touch) touch->touch(touch->handle, controlPort(index), grabbed);
    }
    bool ours(int index) const {
        return effect && index >= 0 && static_cast<size_t>(index) < effect->description().parameters.size();
    }
    bool report(int width, int height) const {
        return resize && resize->ui_resize && resize->ui_resize(resize->handle, width, height) == 0;
    }
};

const void* feature(const LV2_Feature* const* features, const char* uri) {
    if (!features) return nullptr;
    for (; *features; ++features)
        if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
    return nullptr;
}

// The host's ui:scaleFactor among its options, a float of the instance;
// 0 when it gives none (or no way to name it).
float hostScale(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
    if (!map || !map->map || !options) return 0;
    const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID atomFloat = map->map(map->handle, LV2_ATOM__Float);
    for (const LV2_Options_Option* option = options; option->key || option->value; ++option) {
        if (option->context != LV2_OPTIONS_INSTANCE || option->key != scaleFactor || option->type != atomFloat ||
            option->size != sizeof(float) || !option->value)
            continue;
        float scale;
        std::memcpy(&scale, option->value, sizeof scale);
        return scale;
    }
    return 0;
}

// The effect closes its editor as it goes.
void destroy(UiInstance* ui) { delete ui; }

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    // Embedded only: without the host's window there is nothing to show in.
    void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
    if (!parent || !widget || (pluginUri && std::strcmp(pluginUri, AMBIVELL_LV2_URI) != 0)) return nullptr;

    UiInstance* ui = new (std::nothrow) UiInstance;
    if (!ui) return nullptr;
    ui->write = write;
    ui->controller = controller;
    ui->touch = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
    ui->resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
    ui->effect = HostedEffect::create(ui);
    if (!ui->effect) {
        destroy(ui);
        return nullptr;
    }
    // A bad scale is refused: the desktop's stays.
    if (const float scale = hostScale(features)) ui->effect->setEditorScale(scale);

    // The widget is the editor's own window inside the host's.
    void* editorWindow = ui->effect->openEditor(parent) ? platform::windowIn(parent) : nullptr;
    int width = 0, height = 0;
    if (!editorWindow || !ui->effect->editorSize(&width, &height)) {
        destroy(ui);
        return nullptr;
    }
    *widget = static_cast<LV2UI_Widget>(editorWindow);
    ui->report(width, height);
    return ui;
}

void cleanup(LV2UI_Handle handle) { destroy(static_cast<UiInstance*>(handle)); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    UiInstance* ui = static_cast<UiInstance*>(handle);
    const int parameter = parameterOfPort(port, ui->effect->description().parameters.size());
    if (parameter < 0 || format != 0 || size != sizeof(float) || !buffer) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    // Moves the fader and the read-out; the effect tells no host about it.
    ui->effect->setParameter(parameter, value);
}

// The editor handles its window's events and draws when the host idles it.
int idle(LV2UI_Handle handle) {
    static_cast<UiInstance*>(handle)->effect->idleEditor();
    return 0;
}

const LV2UI_Idle_Interface idleInterface = {idle};

const void* extensionData(const char* uri) {
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor descriptor = {AMBIVELL_LV2_UI_URI, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" AMBIVELL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
