/*
 * Finds a plug-in's X11 UI through lilv, then loads its binary and runs it inside a parent window.
 * find() copies the URIs and paths that open() later needs, so it comes first, and a scale has to
 * be set before open() for the UI to read it while it is created. While open, the UI calls back
 * through write() and resize(), which recover the editor from the pointer they are handed. close()
 * undoes open() and also serves its failure paths.
 */
#include "host/cli/plugins/lv2_editor.h"

#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstring>

namespace {

constexpr const char kSupportedOption[] = LV2_OPTIONS__supportedOption;

std::string pathOf(const LilvNode* fileUri) {
    // lilv allocates the parsed path, so it is copied and then released with lilv_free; a URI that
    // is no file URI gives an empty string.
    char* path = lilv_file_uri_parse(lilv_node_as_uri(fileUri), nullptr);
    std::string text = path ? path : "";
    lilv_free(path);
    return text;
}

}  // namespace

void Lv2Editor::find(LilvWorld* world, const LilvPlugin* plugin) {
    LilvNode* x11 = lilv_new_uri(world, LV2_UI__X11UI);
    LilvNode* supported = lilv_new_uri(world, kSupportedOption);
    LilvNode* scaleFactor = lilv_new_uri(world, LV2_UI__scaleFactor);
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        if (!lilv_ui_is_a(ui, x11)) continue;
        uri_ = lilv_node_as_uri(lilv_ui_get_uri(ui));
        binary_ = pathOf(lilv_ui_get_binary_uri(ui));
        bundle_ = pathOf(lilv_ui_get_bundle_uri(ui));
        takesScale_ = lilv_world_ask(world, lilv_ui_get_uri(ui), supported, scaleFactor);
        // The first X11 UI wins. Its strings have been copied by now, so they outlast the list
        // freed below.
        break;
    }
    lilv_uis_free(uis);
    pluginUri_ = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    lilv_node_free(scaleFactor);
    lilv_node_free(supported);
    lilv_node_free(x11);
}

bool Lv2Editor::open(void* parent, const std::vector<std::pair<uint32_t, float>>& controls, Lv2UridMap& urids,
                     std::function<void(uint32_t, float)> onWrite) {
    close();
    library_ = binary_.empty() ? nullptr : dlopen(binary_.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library_ ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library_, "lv2ui_descriptor")) : nullptr;
    // The binary may hold several UIs: entry(0), entry(1) and so on are asked until the URI
    // matches or a null ends the list. The loop relies on close() having reset descriptor_.
    for (uint32_t i = 0; entry && !descriptor_; ++i) {
        const LV2UI_Descriptor* candidate = entry(i);
        if (!candidate) break;
        if (candidate->URI && uri_ == candidate->URI) descriptor_ = candidate;
    }
    if (!descriptor_ || !descriptor_->instantiate) {
        close();
        return false;
    }

    // The callback and the resize record are set before instantiate, since a UI may already call
    // either from inside it. The record and the options are members because the UI keeps using
    // them after this function returns.
    onWrite_ = std::move(onWrite);
    resizeFeature_ = LV2UI_Resize{this, &Lv2Editor::resize};
    // The option points at scale_ itself, and the zeroed entry ends the array.
    options_ = {
        {LV2_OPTIONS_INSTANCE, 0, urids.id(LV2_UI__scaleFactor), sizeof scale_, urids.id(LV2_ATOM__Float), &scale_},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature parentFeature{LV2_UI__parent, parent};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resizeFeature_};
    const LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    const LV2_Feature mapFeature{LV2_URID__map, urids.feature()};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options, options_.data()};
    const LV2_Feature* features[] = {&parentFeature, &resizeFeature,  &idleFeature,
                                     &mapFeature,    &optionsFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    handle_ = descriptor_->instantiate(descriptor_, pluginUri_.c_str(), bundle_.c_str(), &Lv2Editor::write, this,
                                       &widget, features);
    if (!handle_) {
        close();
        return false;
    }
    if (descriptor_->extension_data)
        idle_ = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
    // Format 0 means a plain float, so each control goes over as its port index and 4 bytes,
    // bringing the new UI in line with the host's values.
    if (descriptor_->port_event) {
        for (const auto& control : controls)
            descriptor_->port_event(handle_, control.first, sizeof control.second, 0, &control.second);
    }
    return true;
}

bool Lv2Editor::size(int* width, int* height) const {
    // close() zeroes both sizes, so a reopened UI does not report the size of the one before.
    if (!handle_ || width_ <= 0 || height_ <= 0) return false;
    *width = width_;
    *height = height_;
    return true;
}

void Lv2Editor::idle() {
    if (handle_ && idle_ && idle_->idle) idle_->idle(handle_);
}

void Lv2Editor::close() {
    // The cleanup code and the descriptor both live in the library, so the instance goes first and
    // dlclose last. Every pointer is nulled, which makes a second call do nothing.
    if (handle_ && descriptor_->cleanup) descriptor_->cleanup(handle_);
    handle_ = nullptr;
    descriptor_ = nullptr;
    idle_ = nullptr;
    if (library_) dlclose(library_);
    library_ = nullptr;
    width_ = height_ = 0;
}

void Lv2Editor::write(LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
    // Only plain control values (protocol 0) are ports of ours.
    auto* editor = static_cast<Lv2Editor*>(self);
    if (protocol != 0 || size != sizeof(float) || !editor->onWrite_) return;
    float value = 0;
    std::memcpy(&value, buffer, sizeof value);
    editor->onWrite_(port, value);
}

// Only records the wish, returning 0 for success; the caller reads it through size() and fits the
// window itself.
int Lv2Editor::resize(LV2UI_Feature_Handle self, int width, int height) {
    auto* editor = static_cast<Lv2Editor*>(self);
    editor->width_ = width;
    editor->height_ = height;
    return 0;
}
