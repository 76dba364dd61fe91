// The Windows platform: the editor's window is a child of the host's window,
// of a class this library registers once under "Plugin<module handle>" and
// removes when it is unloaded. Its window procedure paints from the surface
// and queues the mouse for the editor's idle; from a left press to its
// release the window captures the mouse, and a polling drag reads the
// pointer and the physical buttons. The window never takes the keyboard
// focus: keys stay with the host, which forwards those meant for the editor.
//
// Nothing here accepts drops and every pixel is blended in the surface, so
// the window needs neither OLE (which would have to be initialised on the
// host's thread, whose COM apartment is the host's choice) nor msimg32.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <deque>

#include "toolkit/platform/open_windows.h"
#include "toolkit/platform.h"

namespace platform {
namespace {

LRESULT CALLBACK windowProcedure(HWND, UINT, WPARAM, LPARAM);

HMODULE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

// The window class: registered when the first window is made, unregistered
// when the library's static objects go, which is when it is unloaded.
class WindowClass {
public:
    ~WindowClass() {
        if (atom) UnregisterClassW(name, module);
    }

    const wchar_t* use() {
        if (atom) return name;
        module = thisModule();
        swprintf(name, sizeof name / sizeof name[0], L"Plugin%p", static_cast<void*>(module));
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = windowProcedure;
        description.hInstance = module;
        description.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
        description.lpszClassName = name;
        atom = RegisterClassExW(&description);
        return atom ? name : nullptr;
    }

private:
    ATOM atom = 0;
    HMODULE module = nullptr;
    wchar_t name[40] = {};
};

WindowClass windowClass;

long modifierBits(WPARAM keys) {
    long buttons = 0;
    if (keys & MK_LBUTTON) buttons |= kLButton;
    if (keys & MK_MBUTTON) buttons |= kMButton;
    if (keys & MK_RBUTTON) buttons |= kRButton;
    if (keys & MK_SHIFT) buttons |= kShift;
    if (keys & MK_CONTROL) buttons |= kControl;
    if (GetKeyState(VK_MENU) < 0) buttons |= kAlt;
    return buttons;
}

bool held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

class Win32Window : public Window, public ListedWindow {
public:
    explicit Win32Window(const Pixels& shown) : surface(shown) {}

    ~Win32Window() override {
        // The host may have destroyed its window, and ours with it.
        if (window && IsWindow(window)) DestroyWindow(window);
    }
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool open(HWND parent) {
        const wchar_t* className = windowClass.use();
        if (!className || !parent || !IsWindow(parent)) return false;
        window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, surface.width,
                                 surface.height, parent, nullptr, thisModule(), this);
        return window != nullptr;
    }

    void present(const Rect& area) override {
        if (!window) return;
        if (HDC dc = GetDC(window)) {
            show(dc, area);
            ReleaseDC(window, dc);
        }
    }

    bool nextEvent(Event* event) override {
        if (queue.empty()) return false;
        *event = queue.front();
        queue.pop_front();
        return true;
    }

    Pointer pointer() override {
        POINT where{};
        if (!window || !GetCursorPos(&where) || !ScreenToClient(window, &where)) return Pointer{0, 0, 0};
        // The asynchronous state is of the physical buttons.
        const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
        long buttons = 0;
        if (held(swapped ? VK_RBUTTON : VK_LBUTTON)) buttons |= kLButton;
        if (held(swapped ? VK_LBUTTON : VK_RBUTTON)) buttons |= kRButton;
        if (held(VK_MBUTTON)) buttons |= kMButton;
        if (held(VK_SHIFT)) buttons |= kShift;
        if (held(VK_CONTROL)) buttons |= kControl;
        if (held(VK_MENU)) buttons |= kAlt;
        return Pointer{static_cast<int>(where.x), static_cast<int>(where.y), buttons};
    }

    void* systemHandle() const override { return window; }

    uint32_t milliseconds() override { return GetTickCount(); }
    void sleep(uint32_t ms) override { Sleep(ms); }

    LRESULT handle(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                if (HDC dc = BeginPaint(hwnd, &paint)) {
                    show(dc, Rect{static_cast<int>(paint.rcPaint.left), static_cast<int>(paint.rcPaint.top),
                                  static_cast<int>(paint.rcPaint.right), static_cast<int>(paint.rcPaint.bottom)});
                    EndPaint(hwnd, &paint);
                }
                return 0;
            }
            case WM_ERASEBKGND: return 1;  // every pixel is painted from the surface
            case WM_LBUTTONDOWN:
                // Every move and the release come here until the button is
                // let go, as X11's grab of a press does.
                capturing = true;
                SetCapture(hwnd);
                queueMouse(Event::kMouseDown, w, l);
                return 0;
            case WM_MBUTTONDOWN:
            case WM_RBUTTONDOWN: queueMouse(Event::kMouseDown, w, l); return 0;
            case WM_LBUTTONUP:
                capturing = false;
                if (GetCapture() == hwnd) ReleaseCapture();
                queueMouse(Event::kMouseUp, w, l);
                return 0;
            case WM_MBUTTONUP:
            case WM_RBUTTONUP: queueMouse(Event::kMouseUp, w, l); return 0;
            case WM_MOUSEMOVE:
                // Only the latest position matters.
                if (!queue.empty() && queue.back().type == Event::kMouseMove) queue.pop_back();
                queueMouse(Event::kMouseMove, w, l);
                return 0;
            case WM_CAPTURECHANGED:
                // Taken away before the release: the drag ends.
                if (capturing) {
                    capturing = false;
                    queueMouse(Event::kMouseUp, 0, lastPosition);
                }
                return 0;
            case WM_NCDESTROY:
                // The last message: from here on this object knows no window.
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
                window = nullptr;
                break;
            default: break;
        }
        return DefWindowProcW(hwnd, message, w, l);
    }

    void attach(HWND created) { window = created; }

private:
    // Copies an area of the surface to a device context of the window.
    void show(HDC dc, const Rect& area) {
        const int left = area.left > 0 ? area.left : 0;
        const int top = area.top > 0 ? area.top : 0;
        const int right = area.right < surface.width ? area.right : surface.width;
        const int bottom = area.bottom < surface.height ? area.bottom : surface.height;
        if (right <= left || bottom <= top) return;
        // The rows of the area as a top-down bitmap of their own, so that no
        // row arithmetic of bottom-up bitmaps is involved.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = surface.stride;
        info.bmiHeader.biHeight = -(bottom - top);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left, 0, 0,
                          static_cast<UINT>(bottom - top), surface.data + top * surface.stride, &info, DIB_RGB_COLORS);
    }

    void queueMouse(Event::Type type, WPARAM w, LPARAM l) {
        lastPosition = l;
        // A bound keeps a window that is never idled from growing without end.
        if (queue.size() >= kMaxQueued) return;
        // Nothing may leave a window procedure; out of memory the press is lost.
        try {
            queue.push_back(Event{type, GET_X_LPARAM(l), GET_Y_LPARAM(l), modifierBits(w), CKeyEvent{}});
        } catch (...) {
        }
    }

    static constexpr size_t kMaxQueued = 256;
    Pixels surface;
    HWND window = nullptr;
    std::deque<Event> queue;
    bool capturing = false;
    LPARAM lastPosition = 0;
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self) self->attach(window);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->handle(window, message, w, l);
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

std::unique_ptr<Window> createWindow(void* parent, const Pixels& surface) {
    if (!surface.data || surface.width <= 0 || surface.height <= 0) return nullptr;
    auto window = std::make_unique<Win32Window>(surface);
    if (!window->open(static_cast<HWND>(parent))) return nullptr;
    window->list(parent);
    return window;
}

void* windowIn(void* parent) { return ListedWindow::handleIn(parent); }

}  // namespace platform
