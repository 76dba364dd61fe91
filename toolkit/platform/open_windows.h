// The editor windows a platform has open, newest first, so that windowIn can
// name the one made in a parent. A platform's window class derives from
// ListedWindow and lists itself once it is made; it leaves the list when it
// goes. Main thread only, like every platform call.
#pragma once

namespace platform {

class ListedWindow {
public:
    ListedWindow() = default;
    virtual ~ListedWindow() { unlist(); }
    ListedWindow(const ListedWindow&) = delete;
    ListedWindow& operator=(const ListedWindow&) = delete;

    // The system window, or null once the system has destroyed it.
    virtual void* systemHandle() const = 0;

    void list(void* parent) {
        parent_ = parent;
        older_ = newest();
        if (older_) older_->newer_ = this;
        newest() = this;
        listed_ = true;
    }

    // The newest window made in parent that still has its system window.
    static void* handleIn(void* parent) {
        for (const ListedWindow* w = newest(); w; w = w->older_)
            if (w->parent_ == parent) return w->systemHandle();
        return nullptr;
    }

private:
    static ListedWindow*& newest() {
        static ListedWindow* first = nullptr;
        return first;
    }

    void unlist() {
        if (!listed_) return;
        if (newer_)
            newer_->older_ = older_;
        else
            newest() = older_;
        if (older_) older_->newer_ = newer_;
        listed_ = false;
    }

    void* parent_ = nullptr;
    ListedWindow* older_ = nullptr;
    ListedWindow* newer_ = nullptr;
    bool listed_ = false;
};

}  // namespace platform
