// The key window on Windows: a child of the host's window of a class
// registered while any of ours exists, so none is left behind when the DLL
// is unloaded. With the focus, the keys come to its procedure through the
// host's message loop.
#include <windows.h>

#include <cstdio>
#include <new>

#include "toolkit/platform.h"

namespace platform {
namespace {

// Looks the module up by the address of this very function, which gives the module holding this
// code rather than the host's executable. The refcount flag keeps the lookup from holding the DLL
// in memory.
HMODULE ourModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ourModule), &module);
    return module;
}

// Unique per loaded DLL, so two copies of the library never share a class.
const wchar_t* className() {
    static wchar_t name[48] = {};
    if (!name[0]) swprintf(name, 48, L"AmbivellKeys%p", static_cast<void*>(ourModule()));
    return name;
}

// How many objects hold the class registration: the first registers it, the last to go unregisters
// it. A plain int will do, as all calls come on the user-interface thread.
int windowsOfOurClass = 0;

CVirtualKey arrowOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_LEFT: return kVirtualKeyLeft;
        case VK_UP: return kVirtualKeyUp;
        case VK_RIGHT: return kVirtualKeyRight;
        case VK_DOWN: return kVirtualKeyDown;
        default: return kVirtualKeyNone;
    }
}

long modifiersNow() {
    long modifiers = 0;
    // A negative result means the key is down, as of the message being handled rather than this
    // instant.
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= kShift;
    if (GetKeyState(VK_MENU) < 0) modifiers |= kAlt;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= kControl;
    return modifiers;
}

// The object and its system window can end in either order. window_ is cleared when the system
// window goes, and from then on the methods find null and do nothing.
class Win32KeyWindow final : public KeyWindow {
public:
    explicit Win32KeyWindow(OnKey onKey) : onKey_(std::move(onKey)) {}

    ~Win32KeyWindow() override {
        // The host may have destroyed its window, and ours with it.
        if (window_ && IsWindow(window_)) {
            // Without this the keys would go to no window at all.
            const HWND focus = GetFocus();
            // The focus may also sit in the editor's window inside this one, which is destroyed
            // along with it.
            if (focus && (focus == window_ || IsChild(window_, focus))) SetFocus(GetParent(window_));
            DestroyWindow(window_);
        }
        // Comes after DestroyWindow, because a class cannot be unregistered while a window of it
        // exists. registered_ is false when make gave up early, and the count is then left alone.
        if (registered_ && --windowsOfOurClass == 0) UnregisterClassW(className(), ourModule());
    }
    Win32KeyWindow(const Win32KeyWindow&) = delete;
    Win32KeyWindow& operator=(const Win32KeyWindow&) = delete;

    bool make(HWND parent, int width, int height) {
        if (!parent || !IsWindow(parent) || width <= 0 || height <= 0) return false;
        if (windowsOfOurClass == 0) {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = procedure;
            windowClass.hInstance = ourModule();
            windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            windowClass.lpszClassName = className();
            if (!RegisterClassW(&windowClass)) return false;
        }
        // Counted before the window is made, so that if this fails the destructor still takes the
        // count back and drops the class.
        ++windowsOfOurClass;
        registered_ = true;
        window_ = CreateWindowExW(0, className(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                  parent, nullptr, ourModule(), this);
        return window_ != nullptr;
    }

    void* handle() const override { return window_; }

    void takeFocus() override {
        if (window_ && IsWindow(window_) && GetFocus() != window_) SetFocus(window_);
    }

    void deliverKeys() override {}

    void resize(int width, int height) override {
        if (!window_ || !IsWindow(window_) || width <= 0 || height <= 0) return;
        // The flags keep position, stacking order and activation as they are, so the two zeros are
        // ignored.
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The creation parameter is the object itself, passed as this in make. Until it is stored
        // here self is null, hence the tests below.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32KeyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
            case WM_KEYDOWN:
            case WM_KEYUP: {
                const CVirtualKey arrow = arrowOf(wParam);
                if (self && arrow != kVirtualKeyNone) {
                    // A held arrow repeats WM_KEYDOWN, so onKey_ can hear several downs before one
                    // up. Other keys go on to DefWindowProcW.
                    self->onKey_(message == WM_KEYDOWN, CKeyEvent{0, arrow, modifiersNow()});
                    return 0;
                }
                break;
            }
            case WM_ERASEBKGND: return 1;  // the editor covers it all
            case WM_NCDESTROY:
                // The last message the window gets, whether the destructor or the host ended it.
                // Both links are cut, since the object may live on.
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                if (self) self->window_ = nullptr;
                break;
            default: break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    OnKey onKey_;
    HWND window_ = nullptr;
    bool registered_ = false;
};

}  // namespace

std::unique_ptr<KeyWindow> createKeyWindow(void* parent, int width, int height, KeyWindow::OnKey onKey) {
    auto window = std::make_unique<Win32KeyWindow>(std::move(onKey));
    // On failure the object is destroyed on return, and its destructor undoes as much as make had
    // done.
    if (!window->make(static_cast<HWND>(parent), width, height)) return nullptr;
    return window;
}

}  // namespace platform
