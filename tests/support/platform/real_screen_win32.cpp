// The real screen on Windows: a top-level window whose timer calls the
// editor's idle, as hosts do; the pointer and keys moved with SendInput;
// pixels read from the window's device context with BitBlt.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "tests/support/platform/real_screen.h"

namespace {

constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleMs = 10;
// Only bounds waits for what must come (a timer message, input the system
// has taken), generously for a loaded machine under wine.
constexpr DWORD kArrivalBoundMs = 120000;

// The host side of one test window. Everything but the button releaser runs on the test's thread,
// and messages are handled only while pump runs, so each action pumps until its effect can be
// seen.
class Win32Screen : public RealScreen {
public:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_TIMER && w == kIdleTimer) {
            auto* self = reinterpret_cast<Win32Screen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self && self->pendingIdle) {
                // The function is copied and the pending mark cleared before the call, so a timer
                // message handled while idle runs finds nothing to do and cannot start it again.
                const std::function<void()> idle = *self->pendingIdle;
                self->pendingIdle = nullptr;
                idle();
            }
            return 0;
        }
        return DefWindowProcW(window, message, w, l);
    }

    explicit Win32Screen(HWND made) : parent(made) { attach(); }
    ~Win32Screen() override {
        KillTimer(parent, kIdleTimer);
        DestroyWindow(parent);
        pump(20);
    }
    Win32Screen(const Win32Screen&) = delete;
    Win32Screen& operator=(const Win32Screen&) = delete;

    void* parentWindow() override { return parent; }

    // Sets the function out for the next timer message and handles messages until that has taken
    // it.
    void idleRound(const std::function<void()>& editIdle) override {
        pendingIdle = &editIdle;
        // The unsigned difference of two tick counts stays right when the counter wraps: from
        // 0xFFFFFFF0 to 0x10 is 32 ms.
        const DWORD start = GetTickCount();
        while (pendingIdle && GetTickCount() - start < kArrivalBoundMs) pump(1);
        // The pointer refers to the caller's function, so it must not outlive this call, even when
        // no timer message came.
        pendingIdle = nullptr;
    }

    void moveTo(int x, int y) override {
        POINT target{x, y};
        ClientToScreen(parent, &target);
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute positions are in 65536ths of the screen.
        input.mi.dx = static_cast<LONG>((static_cast<long long>(target.x) * 65536 + width - 1) / width);
        // Rounded up, because the system rounds down on the way back. On a screen 1080 high, y =
        // 100 gives 6069, which maps to 100 again; 6068 would land on 99.
        input.mi.dy = static_cast<LONG>((static_cast<long long>(target.y) * 65536 + height - 1) / height);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
        pumpUntil([&] {
            POINT now{};
            return GetCursorPos(&now) && now.x == target.x && now.y == target.y;
        });
        // Under wine a move is seen through the X server, which knows nothing
        // of keys sent here and so takes the modifiers away again: held keys
        // repeat their key-down, as a real keyboard's auto-repeat does.
        for (WORD held : {static_cast<WORD>(VK_SHIFT), static_cast<WORD>(VK_CONTROL)})
            if (isHeld(held)) sendKey(held, true);
    }

    void leftButton(bool down) override {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        SendInput(1, &input, sizeof input);
        // SendInput only queues the event. The top bit of the key state shows whether the button
        // is down now.
        pumpUntil([down] { return ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down; });
    }

    // SendInput may be called from any thread.
    std::function<void()> leftButtonReleaser() override {
        // Captures nothing and does not wait, so another thread can run it without touching this
        // object or the test's messages.
        return [] {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(1, &input, sizeof input);
        };
    }

    // Taking the capture makes the window that held it lose it, and the system tells that window
    // so with a message.
    void takePointer(bool take) override {
        if (take)
            SetCapture(parent);
        else
            ReleaseCapture();
        pump(5);
    }

    void key(Modifier modifier, bool down) override {
        // The held state is noted before the key is sent, since moveTo repeats the keys marked as
        // held.
        const WORD virtualKey = modifier == kShiftKey ? VK_SHIFT : VK_CONTROL;
        (virtualKey == VK_SHIFT ? shiftHeld : controlHeld) = down;
        sendKey(virtualKey, down);
    }

    void tap(Arrow arrow) override {
        const WORD virtualKey = arrow == kUpArrow ? VK_UP : VK_DOWN;
        // The extended flag marks the arrow keys proper; without it they would be those of the
        // numeric keypad. Each call waits, so the press is seen before the release.
        sendKey(virtualKey, true, KEYEVENTF_EXTENDEDKEY);
        sendKey(virtualKey, false, KEYEVENTF_EXTENDEDKEY);
    }

    std::vector<uint32_t> capture(int width, int height) override {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        // Lets paint messages that are still waiting be handled before the pixels are read.
        pump(5);
        HDC source = GetDC(parent);
        HDC memory = CreateCompatibleDC(source);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height asks for rows from the top down. At 32 bits a pixel they have no
        // padding, so the bits can be read as one array.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap && bits) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
            // GDI may batch its calls, so the copy must be finished before the bits are read
            // directly.
            GdiFlush();
            const uint32_t* from = static_cast<const uint32_t*>(bits);
            // The top byte of each pixel is unused in this format and its value is not defined.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = from[i] & 0xFFFFFF;
            // A bitmap cannot be deleted while a device context still has it selected.
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(parent, source);
        return pixels;
    }

    bool childSize(int* width, int* height) override {
        HWND child = GetWindow(parent, GW_CHILD);
        RECT area{};
        if (!child || !GetWindowRect(child, &area)) return false;
        *width = area.right - area.left;
        *height = area.bottom - area.top;
        return true;
    }

    int childWindows() override {
        int count = 0;
        // Walks the direct children only; windows inside those are not counted.
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
        return count;
    }

    void resizeParent(int width, int height) override {
        // Remembered so that replaceParent makes the new window in the same size.
        parentWidth = width;
        parentHeight = height;
        SetWindowPos(parent, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pump(5);
    }

    // Windows tells a process its DPI once (LogPixels at its start).
    bool setDesktopDpi(int /*dpi*/) override { return false; }

    void replaceParent() override {
        KillTimer(parent, kIdleTimer);
        DestroyWindow(parent);
        // Lets the messages that follow the destruction be handled before a new window exists.
        pump(5);
        parent = makeParent(parentWidth, parentHeight);
        // The timer and the pointer to this object belonged to the old window, so the new one
        // needs its own.
        attach();
    }

    static HWND makeParent(int width = 300, int height = 360) {
        // A popup style without a border makes the client area as large as the window, so the
        // given size is also the area that capture reads.
        HWND made = CreateWindowExW(0, L"AmbivellTestHost", L"Ambivell test host", WS_POPUP | WS_VISIBLE, 40, 40, width,
                                    height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!made) return nullptr;
        ShowWindow(made, SW_SHOW);
        UpdateWindow(made);
        // Keyboard input goes to the foreground window's thread.
        SetForegroundWindow(made);
        SetFocus(made);
        return made;
    }

    void spoilChildWindow() override {
        HWND child = GetWindow(parent, GW_CHILD);
        if (!child) return;
        if (HDC dc = GetDC(child)) {
            // Drawing is clipped to the window, so the rectangle only has to be large enough.
            RECT all{0, 0, 4096, 4096};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            ReleaseDC(child, dc);
        }
        // Only marks the window as needing paint. The repaint comes when messages are next
        // handled, for instance by an idle round or a capture.
        InvalidateRect(child, nullptr, FALSE);
    }

private:
    void attach() {
        // The pointer goes in before the timer starts, because the window procedure finds this
        // object through it.
        SetWindowLongPtrW(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetTimer(parent, kIdleTimer, kIdleMs, nullptr);
    }

    // Meant for the two modifiers only: any key other than Shift gets the answer for Control.
    bool isHeld(WORD virtualKey) const { return virtualKey == VK_SHIFT ? shiftHeld : controlHeld; }

    void sendKey(WORD virtualKey, bool down, DWORD flags = 0) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags | (down ? 0 : KEYEVENTF_KEYUP);
        SendInput(1, &input, sizeof input);
        pumpUntil([virtualKey, down] { return ((GetAsyncKeyState(virtualKey) & 0x8000) != 0) == down; });
    }

    // Handles messages until the input has arrived, and those that come
    // with it.
    template <typename Condition>
    void pumpUntil(Condition arrived) {
        const DWORD start = GetTickCount();
        while (!arrived() && GetTickCount() - start < kArrivalBoundMs) pump(1);
        // Runs after a timeout as well, and the caller is not told which of the two ended the
        // wait.
        pump(5);
    }

    // Handles the messages that arrive within ms milliseconds.
    void pump(DWORD ms) {
        const DWORD start = GetTickCount();
        // Handles waiting messages at least once, even for 0 ms. The null window below takes in
        // every window of this thread, the editor's included.
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(1);
        } while (GetTickCount() - start < ms);
    }

    HWND parent;
    int parentWidth = 300;
    int parentHeight = 360;
    // Null when no idle round is waiting, and then timer messages do nothing.
    const std::function<void()>* pendingIdle = nullptr;
    bool shiftHeld = false;
    bool controlHeld = false;
};

}  // namespace

std::unique_ptr<RealScreen> RealScreen::openOwnDesktop(std::string* why) {
    *why = "Windows gives a process its desktop's DPI at its start only";
    return nullptr;
}

std::unique_ptr<RealScreen> RealScreen::open(std::string* why) {
    // Under wine, windows without an X display are drawn nowhere.
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    // With no buffer the call returns the size it would need, so 0 means the variable is not set.
    if (wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) {
        *why = "wine has no X display (DISPLAY is not set)";
        return nullptr;
    }
    // Registered once per process, at the first open, because registering the same class name
    // again would fail.
    static ATOM atom = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = Win32Screen::procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        description.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
        description.lpszClassName = L"AmbivellTestHost";
        return RegisterClassExW(&description);
    }();
    if (!atom) {
        *why = "cannot register the host window's class";
        return nullptr;
    }
    HWND parent = Win32Screen::makeParent();
    if (!parent) {
        *why = "cannot create the host window (is there a display?)";
        return nullptr;
    }
    return std::make_unique<Win32Screen>(parent);
}
