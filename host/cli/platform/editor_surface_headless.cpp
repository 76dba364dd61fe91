// The parent of an editor drawn by our headless platform: a plain record
// that receives the window's pixels when the editor presents them.
#include <cstring>

#include "host/cli/platform/editor_surface.h"
#include "toolkit/platform/parent_headless.h"

namespace {

// record_ points into pixels_, so the two have to change together: whatever reallocates pixels_
// must renew the pointer and the capacity.
class HeadlessSurface : public EditorSurface {
public:
    HeadlessSurface(int width, int height) : pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {
        std::memset(&record_, 0, sizeof record_);
        record_.magic = AMBIVELL_HEADLESS_MAGIC;
        record_.pixels = pixels_.data();
        // Counted in pixels, not bytes: 400 x 300 gives 120000.
        record_.pixelCapacity = width * height;
    }
    void* parent() override { return &record_; }
    std::string where() const override { return "headless (is it built with the headless platform?)"; }
    void resize(int width, int height) override {
        pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        // Growing the vector may move its storage. The record itself stays where it is, so a
        // pointer from parent() remains valid.
        record_.pixels = pixels_.data();
        record_.pixelCapacity = width * height;
    }
    void settle() override {}
    std::vector<uint32_t> capture(int width, int height) override {
        std::vector<uint32_t> shown(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        // Rows lie record_.width apart in pixels_ but width apart in the result. With a record 2
        // wide and a width of 3, pixel (1, 1) goes from index 3 to index 4. What the record does
        // not cover stays 0.
        for (int y = 0; y < height && y < record_.height; ++y)
            for (int x = 0; x < width && x < record_.width; ++x)
                shown[static_cast<size_t>(y * width + x)] = pixels_[static_cast<size_t>(y * record_.width + x)];
        return shown;
    }

private:
    AmbivellHeadlessParent record_;
    std::vector<uint32_t> pixels_;
};

}  // namespace

std::unique_ptr<EditorSurface> openHeadlessSurface(int width, int height) {
    return std::unique_ptr<EditorSurface>(new HeadlessSurface(width, height));
}
