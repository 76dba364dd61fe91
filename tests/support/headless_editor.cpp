/*
 * Plays the host for an editor without a real window. Input is queued in one parent record, which
 * the plug-in gets at open and reads at a later idle, while its drawing lands in the pixel buffer
 * the record points to. A test therefore opens, queues input, idles, and then reads the pixels.
 */
#include "tests/support/headless_editor.h"

#include <cstdio>
#include <cstring>

// A pixel nothing has drawn still reads 0x00ADBEEF.
HeadlessEditor::HeadlessEditor(const PluginInstance& instance)
    : plugin(instance),
      record(std::make_unique<AmbivellHeadlessParent>()),
      pixels(static_cast<size_t>(kMaxWidth * kMaxHeight), 0xDEADBEEF & 0x00FFFFFF) {
    std::memset(record.get(), 0, sizeof *record);
    record->magic = AMBIVELL_HEADLESS_MAGIC;
    record->milliseconds = 1000;
    // The record holds a bare pointer into the vector, so pixels must not be resized while the
    // editor is open.
    record->pixels = pixels.data();
    record->pixelCapacity = kMaxWidth * kMaxHeight;
}

std::vector<uint32_t> HeadlessEditor::shown() const {
    const bool made = record->windowsMade > 0;
    // Before a window is made the record's width and height are still zero, so the 1x size counts
    // instead: 237 x 305 = 72285 pixels.
    const size_t count = made ? static_cast<size_t>(record->width) * static_cast<size_t>(record->height)
                              : static_cast<size_t>(kWidth * kHeight);
    return std::vector<uint32_t>(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count));
}

HeadlessEditor::~HeadlessEditor() {
    if (isOpen) close();
}

VstIntPtr HeadlessEditor::open() {
    const VstIntPtr answer = plugin.dispatch(effEditOpen, 0, 0, record.get());
    isOpen = answer != 0;
    return answer;
}

void HeadlessEditor::close() {
    plugin.dispatch(effEditClose);
    isOpen = false;
}

void HeadlessEditor::idle() { plugin.dispatch(effEditIdle); }

void HeadlessEditor::openShown() {
    open();
    idle();
}

void HeadlessEditor::mouse(int type, int x, int y, int buttons) {
    AmbivellHeadlessParent& p = *record;
    // An event beyond the record's capacity is dropped without a word.
    if (p.eventCount < kHeadlessMaxEvents) p.events[p.eventCount++] = {type, x, y, buttons, 0, 0, 0};
}

void HeadlessEditor::press(int x, int y, int buttons, std::initializer_list<AmbivellHeadlessPointer> drag) {
    AmbivellHeadlessParent& p = *record;
    mouse(kHeadlessMouseDown, x, y, buttons);
    for (const AmbivellHeadlessPointer& state : drag)
        if (p.pointerCount < kHeadlessMaxPointers) p.pointers[p.pointerCount++] = state;
}

void HeadlessEditor::click(int x, int y, int buttons) {
    press(x, y, buttons);
    idle();
}

VstIntPtr HeadlessEditor::keyDown(int virtualKey, int modifiers) {
    return plugin.dispatch(effEditKeyDown, 0, virtualKey, nullptr, static_cast<float>(modifiers));
}
