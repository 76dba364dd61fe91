// The editor's window: a child of the host's window showing one software
// pixel surface. It owns its views, draws those that changed when idling,
// dispatches the mouse and keys, and keeps the view that has the focus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/cdrawcontext.h"
#include "toolkit/cframeeditor.h"
#include "toolkit/cgeometry.h"
#include "toolkit/cscale.h"
#include "toolkit/cview.h"

class CBitmap;
namespace platform {
class TextRenderer;
class Window;
}  // namespace platform

class CFrame {
public:
    // Makes the window in systemWindow, the host's parent window. isOpen()
    // tells whether that worked.
    // At a scale the window has size's lengths times scale in physical
    // pixels (rounded half up); views, input and drawing stay logical.
    CFrame(const CRect& size, void* systemWindow, CFrameEditor* editor, double scale = 1.0);
    // Destroys the window and every view.
    ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    bool isOpen() const { return window != nullptr; }
    CFrameEditor* getEditor() const { return editor; }
    const CRect& getViewSize() const { return size; }
    const CScale& getScale() const { return scale; }

    // Drawn opaque under the views; the frame holds a reference.
    void setBackground(CBitmap* bitmap);

    // The frame takes ownership; later views lie on top.
    bool addView(CView* view);

    // Draws the views that changed (and any area marked for redrawing) and
    // shows that area; nothing when nothing changed.
    void idle();
    // Takes the window's pending input and dispatches it. Does nothing while
    // already dispatching (a polling drag runs inside a dispatch).
    void handleEvents();
    // Marks an area to be drawn at the next idle.
    void invalidate(const CRect& area);

    // True while input is being handled: a mouse press (with a polling
    // drag), a move or release of a drag by events, or a key. A frame closed
    // then must live on until the handling returns.
    bool isDispatching() const { return dispatchDepth > 0; }
    // Asks a drag in progress to end; the frame is about to go.
    void requestClose() { closing = true; }
    bool isClosing() const { return closing; }

    void onMouseDown(const CPoint& where, long buttons);
    // 1 when a view used the key, -1 when not.
    long onKeyDown(const CKeyEvent& key);
    long onKeyUp(const CKeyEvent& key);

    void setFocusView(CView* view) { focusView = view; }

    // From now on the view gets the pointer's moves and releases, wherever
    // the pointer goes, until it releases them; presses meanwhile are
    // ignored. A frame that goes while a view holds the capture tells it.
    void captureMouse(CView* view);
    void releaseMouse(CView* view);

    // Where the pointer is now (the logical pixel under it) and which
    // buttons and modifiers are held.
    void getCurrentMouse(CPoint& where, long& buttons);
    uint32_t getTicks();
    void sleep(uint32_t ms);

private:
    void drawArea(const CRect& area);
    // Keys go to the focus view alone.
    long dispatchKey(const CKeyEvent& key, long (CView::*handler)(const CKeyEvent&));
    // Moves and releases go to the view holding the capture alone.
    void dispatchCaptured(const CPoint& where, long buttons,
                          void (CView::*handler)(CDrawContext*, const CPoint&, long));

    CRect size;
    CScale scale;
    CFrameEditor* editor;
    CBitmap* background = nullptr;
    std::vector<CView*> views;
    CView* focusView = nullptr;
    CView* mouseCapture = nullptr;
    CRect pendingArea;
    bool dispatching = false;
    int dispatchDepth = 0;
    bool closing = false;

    std::vector<uint32_t> pixels;
    std::unique_ptr<platform::TextRenderer> textRenderer;
    std::unique_ptr<CDrawContext> context;
    std::unique_ptr<platform::Window> window;
};
