// A host's side of the headless editor: the parent record handed to
// effEditOpen, the input a user would give, and the pixels the window shows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/platform/parent_headless.h"
#include "host/vst2/plugin_instance.h"

class HeadlessEditor {
public:
    static constexpr int kWidth = 237;
    static constexpr int kHeight = 305;
    // The window at the largest scale, 4.
    static constexpr int kMaxWidth = 948;
    static constexpr int kMaxHeight = 1220;

    explicit HeadlessEditor(const PluginInstance& plugin);
    // Closes the editor if it is still open.
    ~HeadlessEditor();
    HeadlessEditor(const HeadlessEditor&) = delete;
    HeadlessEditor& operator=(const HeadlessEditor&) = delete;

    // effEditOpen with this parent; the answer.
    VstIntPtr open();
    void close();
    // For a host that destroys the effect with the editor open: the editor
    // is gone with it, so nothing is sent any more.
    void effectDestroyed() { isOpen = false; }
    // effEditIdle, as a host's timer calls it.
    void idle();
    // Opens and idles once, so the whole panel has been shown.
    void openShown();

    // A press at (x, y) with buttons and modifiers, then the pointer states
    // its drag polls, taken at the next idle.
    void press(int x, int y, int buttons, std::initializer_list<AmbivellHeadlessPointer> drag = {});
    // A mouse event (kHeadlessMouseDown, ...Up, ...Move) for the next idle.
    void mouse(int type, int x, int y, int buttons);
    // A press that is released at once, dispatched by an idle.
    void click(int x, int y, int buttons);
    // effEditKeyDown with a virtual key and modifier bits; the answer.
    VstIntPtr keyDown(int virtualKey, int modifiers = 0);

    // At 1x.
    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y * kWidth + x)]; }
    // The window's pixels as last presented, width x height of the record
    // (at 1x until a window was made). A copy each time: take it once.
    std::vector<uint32_t> shown() const;
    AmbivellHeadlessParent& parent() { return *record; }

private:
    const PluginInstance& plugin;
    std::unique_ptr<AmbivellHeadlessParent> record;
    std::vector<uint32_t> pixels;
    bool isOpen = false;
};
