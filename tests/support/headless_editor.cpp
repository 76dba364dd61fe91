#include "headless_editor.h"

#include <png.h>

#include <cstdio>
#include <cstring>

HeadlessEditor::HeadlessEditor(const PluginInstance& instance)
    : plugin(instance), record(std::make_unique<AmbivellHeadlessParent>()),
      pixels(static_cast<size_t>(kWidth * kHeight), 0xDEADBEEF & 0x00FFFFFF) {
    std::memset(record.get(), 0, sizeof *record);
    record->magic = AMBIVELL_HEADLESS_MAGIC;
    record->milliseconds = 1000;
    record->pixels = pixels.data();
    record->pixelCapacity = kWidth * kHeight;
}

HeadlessEditor::~HeadlessEditor() {
    if (isOpen) close();
}

VstIntPtr HeadlessEditor::open() {
    const VstIntPtr answer = plugin.dispatch(effEditOpen, 0, 0, record.get());
    isOpen = answer != 0;
    return answer;
}

void HeadlessEditor::close() {
    plugin.dispatch(effEditClose);
    isOpen = false;
}

void HeadlessEditor::idle() { plugin.dispatch(effEditIdle); }

void HeadlessEditor::openShown() {
    open();
    idle();
}

void HeadlessEditor::press(int x, int y, int buttons, std::initializer_list<AmbivellHeadlessPointer> drag) {
    AmbivellHeadlessParent& p = *record;
    if (p.eventCount < kHeadlessMaxEvents) p.events[p.eventCount++] = {kHeadlessMouseDown, x, y, buttons, 0, 0, 0};
    for (const AmbivellHeadlessPointer& state : drag)
        if (p.pointerCount < kHeadlessMaxPointers) p.pointers[p.pointerCount++] = state;
}

void HeadlessEditor::click(int x, int y, int buttons) {
    press(x, y, buttons);
    idle();
}

VstIntPtr HeadlessEditor::keyDown(int virtualKey, int modifiers) {
    return plugin.dispatch(effEditKeyDown, 0, virtualKey, nullptr, static_cast<float>(modifiers));
}

bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}
