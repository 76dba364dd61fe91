// The editor, embedded in the host's window inside a key window of ours:
// opened in set_parent, closed while hidden, kept running by the editor
// timer.
#include <cstdint>
#include <cstring>

#include "clap_adapter.h"
#include "editor_drag_request.h"

namespace {

// Hosts call idle every 10 to 50 ms; each tick takes the moves of a drag.
constexpr uint32_t kIdlePeriodMs = 20;

#if defined(_WIN32)
constexpr const char* kOurApi = CLAP_WINDOW_API_WIN32;
#else
constexpr const char* kOurApi = CLAP_WINDOW_API_X11;
#endif

}  // namespace

bool ClapAdapter::guiApiSupported(const char* api, bool floating) {
    return api && !floating && std::strcmp(api, kOurApi) == 0;
}

bool ClapAdapter::guiUsable() const {
    return initialized() && (effect_->record()->flags & effFlagsHasEditor) != 0 &&
           EditorTimer::available(host_, hostTimers_);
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

bool ClapAdapter::guiSize(uint32_t* width, uint32_t* height) const {
    if (!initialized() || !width || !height) return false;
    ERect* rect = nullptr;
    if (!effect_->dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return false;
    *width = static_cast<uint32_t>(rect->right - rect->left);
    *height = static_cast<uint32_t>(rect->bottom - rect->top);
    return true;
}

bool ClapAdapter::guiSetSize(uint32_t width, uint32_t height) const {
    uint32_t ourWidth = 0, ourHeight = 0;
    return guiSize(&ourWidth, &ourHeight) && width == ourWidth && height == ourHeight;
}

bool ClapAdapter::guiSetParent(const clap_window* window) {
    if (!guiCreated_ || !window || !window->api || std::strcmp(window->api, kOurApi) != 0) return false;
#if defined(_WIN32)
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(window->x11));
#endif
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
        keyWindow_ = KeyWindow::open(parent_, static_cast<int>(width), static_cast<int>(height),
                                     [this](bool down, const VstKeyCode& key) { onEditorKey(down, key); });
    } catch (...) {
        keyWindow_.reset();
    }
    if (!keyWindow_) return false;
    // The host's loop runs ours: no drag may hold it until the release.
    effect_->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents);
    if (!effect_->dispatch(effEditOpen, 0, 0, keyWindow_->handle())) {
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

void ClapAdapter::closeEditor() {
    timer_.stop();
    if (!editorOpen_) return;
    editorOpen_ = false;
    effect_->dispatch(effEditClose);
    keyWindow_.reset();
}

// Keys go to the editor as a VST 2.4 host forwards them.
void ClapAdapter::onEditorKey(bool down, const VstKeyCode& key) {
    if (!editorOpen_) return;
    effect_->dispatch(down ? effEditKeyDown : effEditKeyUp, key.character, key.virt, nullptr,
                      static_cast<float>(key.modifier));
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
    if (editorOpen_) effect_->dispatch(effEditIdle);
    askForFlush();
    inEditorIdle_ = false;
}
