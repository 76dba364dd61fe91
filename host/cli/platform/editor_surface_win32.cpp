// The parent of an editor on Windows: a borderless top-level window of the
// host's own. The editor's child window paints into it while messages are
// handled, and BitBlt reads the result from the window's device context.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

#include "host/cli/command_error.h"
#include "host/cli/platform/editor_surface.h"

namespace {

const wchar_t kClassName[] = L"AmbivellHostSnapshot";

bool runsUnderWineWithoutDisplay() {
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0;
}

ATOM registerClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        description.lpszClassName = kClassName;
        return RegisterClassExW(&description);
    }();
    return atom;
}

class Win32Surface : public EditorSurface {
public:
    Win32Surface(int width, int height) {
        // Wine without an X display draws its windows nowhere: the picture
        // would be black.
        if (runsUnderWineWithoutDisplay())
            throw CommandError(kExitFailed, "wine has no X display (DISPLAY is not set), so no window shows anything");
        if (!registerClass()) throw CommandError(kExitFailed, "cannot register the snapshot window's class");
        // A tool window stays off the task bar; a popup's client area is the
        // whole window.
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"ambivell-host snapshot", WS_POPUP, 0, 0, width,
                                  height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window_) {
            throw CommandError(kExitFailed,
                               "cannot create the snapshot window (error " + std::to_string(GetLastError()) + ")");
        }
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
        pump(20);
    }
    ~Win32Surface() override {
        DestroyWindow(window_);
        pump(5);
    }
    Win32Surface(const Win32Surface&) = delete;
    Win32Surface& operator=(const Win32Surface&) = delete;

    void* parent() override { return window_; }
    void resize(int width, int height) override {
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pump(20);
    }
    std::string where() const override { return windowSurfacePlace(); }

    void settle() override {
        pump(20);
        GdiFlush();
    }

    std::vector<uint32_t> capture(int width, int height) override {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        HDC source = GetDC(window_);
        HDC memory = CreateCompatibleDC(source);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // rows top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        bool copied = false;
        if (bitmap && bits) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            // Only what is on the screen can be read: a window larger than
            // the screen is moved so that each part of it comes on in turn.
            const int screenWidth = std::max(1, GetSystemMetrics(SM_CXSCREEN));
            const int screenHeight = std::max(1, GetSystemMetrics(SM_CYSCREEN));
            copied = true;
            for (int top = 0; top < height; top += screenHeight) {
                for (int left = 0; left < width; left += screenWidth) {
                    if (left > 0 || top > 0) moveTo(-left, -top);
                    copied = copied && BitBlt(memory, left, top, std::min(screenWidth, width - left),
                                              std::min(screenHeight, height - top), source, left, top, SRCCOPY) != 0;
                }
            }
            if (width > screenWidth || height > screenHeight) moveTo(0, 0);
            GdiFlush();
            const uint32_t* from = static_cast<const uint32_t*>(bits);
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = from[i] & 0xFFFFFF;
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        if (memory) DeleteDC(memory);
        ReleaseDC(window_, source);
        if (!copied) throw CommandError(kExitFailed, "cannot read the editor's window back");
        return pixels;
    }

private:
    // Puts the window's top left corner at (x, y) and lets the editor paint
    // what comes on the screen.
    void moveTo(int x, int y) {
        SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(window_);
        pump(50);
        GdiFlush();
    }

    // Handles the messages that arrive within ms milliseconds: the editor
    // paints on WM_PAINT.
    static void pump(DWORD ms) {
        const DWORD start = GetTickCount();
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(1);
        } while (GetTickCount() - start < ms);
    }

    HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<EditorSurface> openWindowSurface(int width, int height) {
    return std::unique_ptr<EditorSurface>(new Win32Surface(width, height));
}

std::string windowSurfacePlace() { return "in a Win32 window"; }
