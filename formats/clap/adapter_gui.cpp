// The editor, embedded in the host's window inside a key window of ours:
// opened in set_parent, closed while hidden, kept running by the editor
// timer, at the host's scale (set_scale) or else the system's.
#include <cstdint>
#include <cstring>

#include "formats/clap/clap_adapter.h"
#include "formats/core/editor_key.h"
#include "formats/clap/platform/editor_parent.h"

namespace {

// Hosts call idle every 10 to 50 ms; each tick takes the moves of a drag.
constexpr uint32_t kIdlePeriodMs = 20;

}  // namespace

bool ClapAdapter::guiApiSupported(const char* api, bool floating) {
    return api && !floating && std::strcmp(api, kOurWindowApi) == 0;
}

bool ClapAdapter::guiUsable() const {
    return initialized() && effect_->hasEditor() && EditorTimer::available(host_, hostTimers_);
}

bool ClapAdapter::guiCreate(const char* api, bool floating) {
    if (guiCreated_ || !guiUsable() || !guiApiSupported(api, floating)) return false;
    guiCreated_ = true;
    return true;
}

void ClapAdapter::guiDestroy() {
    if (!guiCreated_) return;
    closeEditor();
    guiCreated_ = false;
    parent_ = nullptr;
}

// Both our window systems count physical pixels, so a host's scale always
// applies; a bad one is refused and changes nothing.
bool ClapAdapter::guiSetScale(double scale) const {
    return initialized() && effect_->hasEditor() && effect_->setEditorScale(scale);
}

bool ClapAdapter::guiSize(uint32_t* width, uint32_t* height) const {
    if (!initialized() || !width || !height) return false;
    int editorWidth = 0, editorHeight = 0;
    if (!effect_->editorSize(&editorWidth, &editorHeight)) return false;
    *width = static_cast<uint32_t>(editorWidth);
    *height = static_cast<uint32_t>(editorHeight);
    return true;
}

bool ClapAdapter::guiSetSize(uint32_t width, uint32_t height) const {
    uint32_t ourWidth = 0, ourHeight = 0;
    return guiSize(&ourWidth, &ourHeight) && width == ourWidth && height == ourHeight;
}

bool ClapAdapter::guiSetParent(const clap_window* window) {
    if (!guiCreated_ || !window || !window->api || std::strcmp(window->api, kOurWindowApi) != 0) return false;
    void* parent = parentWindowOf(*window);
    if (!parent) return false;
    closeEditor();
    parent_ = parent;
    return openEditor();
}

bool ClapAdapter::guiShow() {
    if (!guiCreated_ || !parent_) return false;
    return editorOpen_ || openEditor();
}

bool ClapAdapter::guiHide() {
    if (!guiCreated_) return false;
    closeEditor();
    return true;
}

bool ClapAdapter::openEditor() {
    if (editorOpen_) return true;
    uint32_t width = 0, height = 0;
    if (!guiSize(&width, &height)) return false;
    try {
        keyWindow_ = platform::createKeyWindow(parent_, static_cast<int>(width), static_cast<int>(height),
                                               [this](bool down, const CKeyEvent& key) { onEditorKey(down, key); });
    } catch (...) {
        keyWindow_.reset();
    }
    if (!keyWindow_) return false;
    if (!effect_->openEditor(keyWindow_->handle())) {
        keyWindow_.reset();
        return false;
    }
    editorOpen_ = true;
    if (!timer_.start(host_, hostTimers_, kIdlePeriodMs)) {
        closeEditor();
        return false;
    }
    return true;
}

// The open editor at a new scale: the host's window is asked to follow;
// ours holds the editor's whatever the host says.
bool ClapAdapter::onSizeWindow(int width, int height) {
    if (!keyWindow_ || width <= 0 || height <= 0) return false;
    const bool taken = hostGui_ && hostGui_->request_resize &&
                       hostGui_->request_resize(host_, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    keyWindow_->resize(width, height);
    return taken;
}

void ClapAdapter::closeEditor() {
    timer_.stop();
    if (!editorOpen_) return;
    editorOpen_ = false;
    effect_->closeEditor();
    keyWindow_.reset();
}

// Keys go to the editor as a VST 2.4 host forwards them.
void ClapAdapter::onEditorKey(bool down, const CKeyEvent& key) {
    if (!editorOpen_) return;
    effect_->editorKey(down, vstKeyOf(key));
}

void ClapAdapter::editorWantsKeys() {
    if (editorOpen_ && keyWindow_) keyWindow_->takeFocus();
}

void ClapAdapter::onTimer(clap_id id) { timer_.onHostTimer(id); }

void ClapAdapter::editorIdle() {
    // A host that runs its message loop from one of our callbacks (or a
    // timer that fires again) must not enter the editor's idle again.
    if (inEditorIdle_) return;
    inEditorIdle_ = true;
    if (editorOpen_ && keyWindow_) keyWindow_->deliverKeys();
    if (editorOpen_) effect_->idleEditor();
    askForFlush();
    inEditorIdle_ = false;
}
