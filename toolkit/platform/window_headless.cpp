// The headless platform: the editor's "window" is a record of the test's
// (parent_headless.h). Presents copy pixels into it, input and pointer
// states come from it, and time is its virtual clock.
#include <algorithm>
#include <cstring>

#include "toolkit/platform/parent_headless.h"
#include "toolkit/platform/open_windows.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

// Keeps no script of its own: it advances the taken counters in the parent record and writes
// results back there, so the record must outlive the window, whose destructor still writes to it.
class HeadlessWindow : public Window, public ListedWindow {
public:
    HeadlessWindow(AmbivellHeadlessParent* owner, const Pixels& shown) : parent(owner), surface(shown) {
        parent->width = surface.width;
        parent->height = surface.height;
        ++parent->windowsOpen;
        ++parent->windowsMade;
    }
    ~HeadlessWindow() override { --parent->windowsOpen; }
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    void present(const Rect& area) override {
        const int left = std::max(0, area.left);
        const int top = std::max(0, area.top);
        const int right = std::min(surface.width, area.right);
        const int bottom = std::min(surface.height, area.bottom);
        // Counted and recorded before the buffer check, so a record without pixels still sees each
        // present and its clipped area.
        ++parent->presentCount;
        parent->lastPresent[0] = left;
        parent->lastPresent[1] = top;
        parent->lastPresent[2] = right;
        parent->lastPresent[3] = bottom;
        if (!parent->pixels || parent->pixelCapacity < surface.width * surface.height) return;
        for (int y = top; y < bottom; ++y) {
            // Source rows are stride apart, the record's rows are packed at width. With width 100,
            // stride 128, top 2 and left 5, the first copy goes from offset 261 to 205.
            const uint32_t* from = surface.data + y * surface.stride + left;
            uint32_t* to = parent->pixels + y * surface.width + left;
            // An area beyond the right edge clips to right < left; cast to size_t, that negative
            // width would become a huge length.
            if (right > left) std::memcpy(to, from, static_cast<size_t>(right - left) * sizeof(uint32_t));
        }
    }

    bool nextEvent(Event* event) override {
        const int count = std::min(parent->eventCount, static_cast<int>(kHeadlessMaxEvents));
        if (parent->eventsTaken >= count) return false;
        const AmbivellHeadlessEvent& e = parent->events[parent->eventsTaken++];
        // An entry of a type outside the range is already counted as taken, so the call moves on
        // to the next one and ends at count at the latest.
        if (e.type < kHeadlessMouseDown || e.type > kHeadlessKeyUp) return nextEvent(event);
        *event = Event{static_cast<Event::Type>(e.type), e.x, e.y, e.buttons,
                       CKeyEvent{e.character, static_cast<CVirtualKey>(e.virtualKey), e.modifiers}};
        // A later pointer() with no states left reports this position.
        if (e.type <= kHeadlessMouseMove) last = Pointer{e.x, e.y, 0};
        return true;
    }

    Pointer pointer() override {
        const int count = std::min(parent->pointerCount, static_cast<int>(kHeadlessMaxPointers));
        if (parent->pointersTaken < count) {
            const AmbivellHeadlessPointer& p = parent->pointers[parent->pointersTaken++];
            last = Pointer{p.x, p.y, p.buttons};
            return last;
        }
        // Once the states run out, the position stays but the buttons read as released, so a loop
        // polling until release ends.
        last.buttons = 0;
        return last;
    }

    // The record stands for the window.
    void* systemHandle() const override { return parent; }

    uint32_t milliseconds() override { return parent->milliseconds; }

    void sleep(uint32_t ms) override {
        // No real waiting: sleep(20) at 100 makes milliseconds() return 120 at once.
        parent->milliseconds += ms;
        parent->sleptMilliseconds += ms;
    }

private:
    AmbivellHeadlessParent* parent;
    Pixels surface;
    Pointer last{0, 0, 0};
};

}  // namespace

std::unique_ptr<Window> createWindow(void* parentWindow, const Pixels& surface) {
    auto* parent = static_cast<AmbivellHeadlessParent*>(parentWindow);
    // The pointer arrives untyped, so the magic is compared before any other field is used;
    // refuseWindow lets a test make opening fail.
    if (!parent || parent->magic != AMBIVELL_HEADLESS_MAGIC || parent->refuseWindow) return nullptr;
    auto window = std::make_unique<HeadlessWindow>(parent, surface);
    window->list(parent);
    return window;
}

void* windowIn(void* parent) { return ListedWindow::handleIn(parent); }

}  // namespace platform
