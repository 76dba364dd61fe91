// The LV2 X11 UI: the plug-in's own editor, opened through the record of an
// effect that this UI keeps for itself purely as the editor's model, inside
// the host's window. The UI may run in another process than the DSP, so it
// shares nothing with it: values come in through port_event, and what the
// user does with the fader goes out through the host's write function.
//
// The record's host callback is where the editor reaches the host: its
// automation becomes a write of the gain port, and its begin and end of an
// edit become the host's touch gesture, where the host offers one.
#include <lv2/ui/ui.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "editor_drag_request.h"
#include "effect_record.h"
#include "lv2_ports.h"
#include "x11_child_windows.h"

namespace {

using namespace ambivell_lv2;

struct UiInstance {
    AEffect* effect = nullptr;
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    const LV2UI_Touch* touch = nullptr;
    bool editorOpen = false;
};

VstIntPtr VSTCALLBACK uiHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    if (opcode == audioMasterVersion) return 2400;
    UiInstance* ui = effect ? static_cast<UiInstance*>(effect->user) : nullptr;
    if (!ui || index != kGainParameter) return 0;
    switch (opcode) {
        case audioMasterAutomate: {
            const float value = opt;
            if (ui->write) ui->write(ui->controller, kGain, sizeof value, 0, &value);
            return 0;
        }
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
            if (!ui->touch || !ui->touch->touch) return 0;
            ui->touch->touch(ui->touch->handle, kGain, opcode == audioMasterBeginEdit);
            return 1;
        default: return 0;
    }
}

const void* feature(const LV2_Feature* const* features, const char* uri) {
    if (!features) return nullptr;
    for (; *features; ++features)
        if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
    return nullptr;
}

void destroy(UiInstance* ui) {
    if (ui->effect) {
        if (ui->editorOpen) dispatchEffect(ui->effect, effEditClose);
        closeEffectRecord(ui->effect);
    }
    delete ui;
}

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
    ui->effect = createEffectRecord(uiHostCallback);
    if (!ui->effect) {
        destroy(ui);
        return nullptr;
    }
    ui->effect->user = ui;
    dispatchEffect(ui->effect, effOpen);

    ERect* rect = nullptr;
    if (!dispatchEffect(ui->effect, effEditGetRect, 0, 0, &rect) || !rect) {
        destroy(ui);
        return nullptr;
    }
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;

    X11ChildWindows windows;
    const uintptr_t parentWindow = reinterpret_cast<uintptr_t>(parent);
    const std::vector<uintptr_t> before = windows.of(parentWindow);
    // The host's idle calls are all the editor gets: no drag may hold one.
    dispatchEffect(ui->effect, effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents);
    ui->editorOpen = dispatchEffect(ui->effect, effEditOpen, 0, 0, parent) != 0;
    const uintptr_t editorWindow = ui->editorOpen ? X11ChildWindows::added(before, windows.of(parentWindow)) : 0;
    if (!editorWindow) {
        destroy(ui);
        return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(editorWindow);

    const auto* resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
    if (resize && resize->ui_resize) resize->ui_resize(resize->handle, width, height);
    return ui;
}

void cleanup(LV2UI_Handle handle) { destroy(static_cast<UiInstance*>(handle)); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    UiInstance* ui = static_cast<UiInstance*>(handle);
    if (port != kGain || format != 0 || size != sizeof(float) || !buffer) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    // Moves the fader and the read-out; the effect tells no host about it.
    ui->effect->setParameter(ui->effect, kGainParameter, value);
}

// The editor handles its window's events and draws when the host idles it.
int idle(LV2UI_Handle handle) {
    UiInstance* ui = static_cast<UiInstance*>(handle);
    dispatchEffect(ui->effect, effEditIdle);
    return 0;
}

const LV2UI_Idle_Interface idleInterface = {idle};

const void* extensionData(const char* uri) {
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor descriptor = {AMBIVELL_LV2_UI_URI, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
