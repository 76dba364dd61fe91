/*
 * Runs a window over one pixel buffer: input becomes calls on views, and changes wait until idle()
 * redraws and presents them. The draw context and the window are given the same buffer, so it is
 * sized once, in the constructor. handleEvents() routes presses by position, moves and releases to
 * the capturing view, and keys to the focus view. Once requestClose() has been called, no further
 * input reaches a view.
 */
#include "toolkit/cframe.h"

#include <algorithm>

#include "toolkit/cbitmap.h"
#include "toolkit/platform.h"

CFrame::CFrame(const CRect& frameSize, void* systemWindow, CFrameEditor* frameEditor, double frameScale)
    : size(0, 0, std::max(0L, frameSize.width()), std::max(0L, frameSize.height())),
      scale(frameScale),
      editor(frameEditor) {
    // At a scale of 1.5 a frame 101 wide gets floor(151.5 + 0.5) = 152 physical pixels per row,
    // which is also the stride.
    const int width = static_cast<int>(scale.physical(size.width()));
    const int height = static_cast<int>(scale.physical(size.height()));
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x00FFFFFF);
    const platform::Pixels surface{pixels.data(), width, height, width};
    textRenderer = platform::createTextRenderer();
    context = std::make_unique<CDrawContext>(surface, textRenderer.get(), scale);
    if (width > 0 && height > 0) window = platform::createWindow(systemWindow, surface);
    // The whole frame starts out pending, so the first idle() paints everything.
    pendingArea = size;
}

CFrame::~CFrame() {
    // A drag in progress ends its edit while its view is still there.
    if (CView* dragged = mouseCapture) {
        // Cleared before the call, so a releaseMouse() made from onMouseCancel() finds nothing
        // left to release.
        mouseCapture = nullptr;
        dragged->onMouseCancel();
    }
    // The window goes first, so that nothing shows views being destroyed.
    window.reset();
    focusView = nullptr;
    for (CView* view : views) delete view;
    views.clear();
    if (background) background->forget();
}

void CFrame::setBackground(CBitmap* bitmap) {
    if (bitmap == background) return;
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    invalidate(size);
}

bool CFrame::addView(CView* view) {
    if (!view) return false;
    // Should this throw, the view is still the caller's.
    views.push_back(view);
    view->attachTo(this);
    view->setDirty(true);
    return true;
}

void CFrame::invalidate(const CRect& area) { pendingArea = pendingArea.unite(area.intersection(size)); }

void CFrame::idle() {
    if (!window) return;
    // One rectangle covers all changes: dirty views at 0, 0, 10, 10 and 90, 90, 100, 100 cause 0,
    // 0, 100, 100 to be redrawn.
    CRect area = pendingArea;
    for (CView* view : views)
        if (view->isDirty()) area = area.unite(view->getViewSize());
    area = area.intersection(size);
    // Reset before drawing, so that an invalidate() made while views draw is kept for the next
    // idle().
    pendingArea = CRect();
    if (area.isEmpty()) return;
    drawArea(area);
    const CRect shown = scale.physical(area);
    window->present(platform::Rect{static_cast<int>(shown.left), static_cast<int>(shown.top),
                                   static_cast<int>(shown.right), static_cast<int>(shown.bottom)});
}

void CFrame::drawArea(const CRect& area) {
    context->setClipRect(area);
    // The offset is the area's own corner, so the bitmap stays fixed to the frame: for an area
    // starting at 20, 30 its pixel 20, 30 lands there.
    if (background)
        background->draw(context.get(), area, CPoint(area.left, area.top));
    else {
        context->setFillColor(kWhiteCColor);
        context->fillRect(area);
    }
    // Views that did not change are drawn too when they touch the area, since the background has
    // just covered them. Going in the order of adding keeps later views on top.
    for (CView* view : views) {
        if (view->getViewSize().intersection(area).isEmpty()) continue;
        view->draw(context.get());
    }
    context->resetClipRect();
}

void CFrame::handleEvents() {
    if (dispatching || !window) return;
    dispatching = true;
    platform::Event event{};
    // Tested again before each event, because a handler may call requestClose(); events still
    // waiting are then not taken.
    while (!closing && window && window->nextEvent(&event)) {
        const CPoint where = scale.logical(CPoint(event.x, event.y));
        switch (event.type) {
            case platform::Event::kMouseDown:
                if (!mouseCapture) onMouseDown(where, event.buttons);
                break;
            case platform::Event::kKeyDown: onKeyDown(event.key); break;
            case platform::Event::kKeyUp: onKeyUp(event.key); break;
            // A polling drag reads the pointer itself; moves and releases
            // outside a drag by events change nothing.
            case platform::Event::kMouseUp: dispatchCaptured(where, event.buttons, &CView::onMouseUp); break;
            case platform::Event::kMouseMove: dispatchCaptured(where, event.buttons, &CView::onMouseMoved); break;
        }
    }
    dispatching = false;
}

void CFrame::onMouseDown(const CPoint& where, long buttons) {
    if (closing) return;
    // A press takes the focus away; a control that keeps it sets it again.
    focusView = nullptr;
    // Backwards through the views, so that the topmost one under the pointer gets the press and
    // those beneath it do not.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->getViewSize().pointInside(where)) {
            // A depth rather than a flag: if one dispatch runs inside another, isDispatching()
            // stays true until the outer one returns.
            ++dispatchDepth;
            (*it)->onMouseDown(context.get(), where, buttons);
            --dispatchDepth;
            return;
        }
    }
}

void CFrame::captureMouse(CView* view) {
    if (view) mouseCapture = view;
}

void CFrame::releaseMouse(CView* view) {
    if (view && mouseCapture == view) mouseCapture = nullptr;
}

void CFrame::dispatchCaptured(const CPoint& where, long buttons,
                              void (CView::*handler)(CDrawContext*, const CPoint&, long)) {
    if (closing || !mouseCapture) return;
    ++dispatchDepth;
    (mouseCapture->*handler)(context.get(), where, buttons);
    --dispatchDepth;
}

long CFrame::onKeyDown(const CKeyEvent& key) { return dispatchKey(key, &CView::onKeyDown); }

long CFrame::onKeyUp(const CKeyEvent& key) { return dispatchKey(key, &CView::onKeyUp); }

long CFrame::dispatchKey(const CKeyEvent& key, long (CView::*handler)(const CKeyEvent&)) {
    if (closing || !focusView) return -1;
    ++dispatchDepth;
    const long used = (focusView->*handler)(key);
    --dispatchDepth;
    return used;
}

void CFrame::getCurrentMouse(CPoint& where, long& buttons) {
    // Without a window no button counts as held, and where keeps the caller's value.
    if (!window) {
        buttons = 0;
        return;
    }
    const platform::Pointer pointer = window->pointer();
    where = scale.logical(CPoint(pointer.x, pointer.y));
    buttons = pointer.buttons;
}

uint32_t CFrame::getTicks() { return window ? window->milliseconds() : 0; }

void CFrame::sleep(uint32_t ms) {
    if (window) window->sleep(ms);
}
