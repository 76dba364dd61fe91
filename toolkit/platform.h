// What the toolkit needs from the system it runs on, and nothing more. The
// toolkit paints every control into one software pixel surface that it owns;
// a platform only shows that surface in a child window of the host's window,
// feeds in the mouse, keys and time, and draws single lines of text into the
// surface. Exactly one implementation under platform/ is linked into a
// library (win32, x11, or headless for tests). The toolkit's sources include
// this header (its public headers name these types forward), and so do the
// format adapters for the few things they need of the system around the
// editor (the last part below), so that no adapter holds window-system code.
//
// Threads: every function here is called on the host's user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/cinput.h"

namespace platform {

// A view of 32-bit pixels 0x00RRGGBB (native byte order), rows top-down,
// `stride` pixels from one row to the next. The fourth byte is unused.
struct Pixels {
    uint32_t* data;
    int width;
    int height;
    int stride;
};

// A rectangle in pixels, right and bottom exclusive.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

// One input event, in window coordinates (the surface's pixel grid).
struct Event {
    enum Type { kMouseDown, kMouseUp, kMouseMove, kKeyDown, kKeyUp } type;
    int x;
    int y;
    // The toolkit's CButton bits held, for a press including the button
    // pressed.
    long buttons;
    // Keys only.
    CKeyEvent key;
};

// The state the toolkit polls while the user drags a control.
struct Pointer {
    int x;
    int y;
    long buttons;  // CButton bits held right now
};

// A child window of the host's window, as large as the surface it shows. It
// keeps a pointer to the surface it was made for (which outlives it) so that
// it can repaint itself from it when the system asks (expose, WM_PAINT).
class Window {
public:
    virtual ~Window() = default;  // destroys the system window

    // Copies `area` of the surface to the screen.
    virtual void present(const Rect& area) = 0;

    // Takes the next pending input event; false when there is none. Called
    // when the editor idles; a platform also does its own housekeeping here
    // (repaints after expose, forgets events of other windows). From a left
    // press to its release the window gets every move and the release
    // wherever the pointer goes (coordinates may lie outside); should the
    // system take that away, a release that holds no button comes instead.
    virtual bool nextEvent(Event* event) = 0;

    // Where the pointer is and what is held now, for polling during a drag.
    // When the pointer has left the window the coordinates may lie outside.
    virtual Pointer pointer() = 0;

    // A millisecond clock (wraps after 2^32 ms) and a pause of the UI thread.
    virtual uint32_t milliseconds() = 0;
    virtual void sleep(uint32_t ms) = 0;
};

// Makes a child window of `parent` (an HWND on Windows, an X11 window id on
// Linux, the test's parent record headless) showing `surface`. Null when no
// window can be made; nothing is left behind then.
std::unique_ptr<Window> createWindow(void* parent, const Pixels& surface);

// The scale the system shows windows at (1 = 96 dots per inch), for the
// editor that `parent` will hold or holds (its HWND, X11 window id or the
// headless record), or for the desktop when `parent` is null. Read afresh on
// every call; the caller keeps the result within its own limits.
double systemScale(void* parent);
// Whether a window's scale can change while it is open without the window
// hearing of it (Windows), so that the editor asks again now and then.
bool systemScaleIsPolled();

// How a font is asked for: a face name such as "Arial", the character height
// in pixels, and style bits.
struct Font {
    enum Style : int { kBold = 1, kItalic = 2 };
    const char* face;
    int height;
    int style;
};

// One line of text as anti-aliased coverage, for art lettered at run time.
struct LineCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cover;  // width * height, rows top-down, 0 (none) to 255 (full)
    int originX = 0;             // the pen's start column
    int baseline = 0;            // the row just below the baseline
    int advance = 0;             // the pen's travel over the whole line, in pixels
};

// Draws single lines of text into a pixel surface.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Draws `text` (UTF-8, one line) in `colour` (0x00RRGGBB) with no
    // background, centred horizontally and vertically in `box`, touching no
    // pixel outside `box` or outside `target`.
    virtual void drawCentred(const Pixels& target, const Rect& box, const char* text, const Font& font,
                             uint32_t colour) = 0;

    // `text` (UTF-8, one line) in `face` with `style` (Font::Style bits) at
    // `pixelSize` pixels to the em (1 to 1000; fractional sizes are drawn as
    // such), glyphs laid out by their advances. False, with `line` empty,
    // when the size is out of range or the system has no usable font.
    virtual bool coverLine(const char* text, const char* face, int style, double pixelSize, LineCoverage* line) = 0;
};

// The platform's text renderer; never null (it draws nothing if the system
// has no usable font).
std::unique_ptr<TextRenderer> createTextRenderer();

// ---- For format adapters ----

// The system window of the editor's Window made in `parent` (by createWindow,
// still open), as an LV2 host takes the UI's widget: an X11 window id, an
// HWND, or the parent record itself headless. Null when there is none.
void* windowIn(void* parent);

// A child window of `parent` at its top left, `width` x `height`, for hosts
// that forward no keys: the editor opens inside it (handle() is its parent),
// and the keys the user types while it has the focus come to onKey. Only the
// keys the editor uses come: the arrows (keypad ones too) with the kShift,
// kControl and kAlt bits.
class KeyWindow {
public:
    using OnKey = std::function<void(bool down, const CKeyEvent& key)>;
    // Gives the focus back to the parent if this window has it.
    virtual ~KeyWindow() = default;

    virtual void* handle() const = 0;
    virtual void takeFocus() = 0;
    // Hands on the keys that arrived since the last call, where they queue
    // (X11); on Windows they come through the host's message loop at once.
    virtual void deliverKeys() = 0;
    // Follows the editor's window to a new size.
    virtual void resize(int width, int height) = 0;
};

// Null when the window cannot be made in parent (gone, no display) or the
// system has no such window.
std::unique_ptr<KeyWindow> createKeyWindow(void* parent, int width, int height, KeyWindow::OnKey onKey);

// A timer of the library's own on the calling thread, for hosts that offer
// none: `tick` runs every `periodMs` from the host's message loop until the
// Timer is destroyed. Only where every host runs such a loop (Windows); on
// X11 a plug-in gets main-thread time only from its host, so there is none.
class Timer {
public:
    virtual ~Timer() = default;  // stops it; no tick comes after
};
bool hasOwnTimer();
// Null when hasOwnTimer() is false or the system refuses one.
std::unique_ptr<Timer> startTimer(uint32_t periodMs, std::function<void()> tick);

}  // namespace platform
