// A plug-in opened for stereo audio, whatever its format: what the commands
// ask of it (programs and parameter, block processing, its editor), so that
// one audio loop and one snapshot serve every format.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "host/cli/plugins/plugin_format.h"

class StereoEffect {
public:
    virtual ~StereoEffect() = default;
    StereoEffect(const StereoEffect&) = delete;
    StereoEffect& operator=(const StereoEffect&) = delete;

    const std::string& path() const { return path_; }
    virtual const PluginFormat& format() const = 0;
    // "VST 2.4 plug-in", "CLAP plug-in", for reports.
    virtual std::string kind() const = 0;
    // kind() after its article: "a VST 3 plug-in", "an LV2 plug-in".
    std::string aKind() const;
    virtual std::string name() const = 0;
    // What info shows of it, in the format's own terms: identity, buses,
    // editor, programs and parameters.
    virtual void writeInfo(std::ostream& out) = 0;

    // A program number or an exact program name. Throws CommandError (usage)
    // when there is no such program.
    virtual void selectProgram(const std::string& numberOrName) = 0;
    // The first parameter, within its range. Throws CommandError (usage)
    // when out of range.
    virtual void setParameterText(const std::string& text) = 0;
    // What the current settings are, for the report: program and parameter.
    virtual std::string describeSettings() const = 0;

    // Throws CommandError when the effect cannot process in the precision
    // asked.
    virtual void checkProcessing(bool doublePrecision) const = 0;
    // Ready for blocks of up to maxBlock frames at sampleRate, and back:
    // activate and deactivate on the main thread (the thread that opened the
    // effect), startProcessing and stopProcessing on the thread that
    // processes, in between. activate and startProcessing throw
    // CommandError when the plug-in refuses.
    virtual void activate(int sampleRate, size_t maxBlock, bool doublePrecision) = 0;
    virtual void deactivate() = 0;
    virtual void startProcessing() = 0;
    virtual void stopProcessing() = 0;
    // One block of two channels in, two out. Throws CommandError when the
    // plug-in reports a failure.
    virtual void process(float* const* inputs, float* const* outputs, size_t frames) = 0;
    virtual void process(double* const* inputs, double* const* outputs, size_t frames) = 0;

    // What the plug-in asks the main thread to do (a CLAP plug-in's
    // request_callback): wake runs on the asking thread as it asks, so that
    // a waiting main thread gets going; serveRequests, on the main thread,
    // does what was asked. Set wake before processing starts.
    virtual void wakeOnRequests(std::function<void()> wake) { (void)wake; }
    virtual void serveRequests() {}

    virtual bool hasEditor() const = 0;
    // The scale the editor draws at (1 to 4), told before its size is asked,
    // in the format's own way. Throws CommandError (plug-in) saying why when
    // the plug-in cannot take it, but at 1, where an editor that knows no
    // scale draws as it always does.
    virtual void setEditorScale(double scale) = 0;
    // The editor's size in pixels; false when it gives none.
    virtual bool editorSize(int* width, int* height) = 0;
    // True when the editor gives its size only once it is open (an LV2 UI
    // tells it as it starts): the window is then sized after openEditor.
    virtual bool sizesEditorWhenOpen() const { return false; }
    // Opens the editor inside parent: for a window system's parent, its
    // window (an X11 window id or a Win32 HWND); headless, the headless
    // platform's parent record. False when the editor does not open.
    virtual bool openEditor(void* parent, bool headless) = 0;
    // The time the editor needs to draw, once per idle round.
    virtual void idleEditor() = 0;
    virtual void closeEditor() = 0;

protected:
    explicit StereoEffect(std::string path) : path_(std::move(path)) {}
    // checkProcessing of a format whose double precision is no path of its
    // own (only VST 2.4 has one): throws CommandError (usage) for doubles.
    void refuseDoublePrecision(bool doublePrecision) const;
    // setEditorScale's refusal, why being the reason: throws unless scale is 1.
    void refuseEditorScale(double scale, const std::string& why) const;
    // The entry of names that numberOrName chooses: its number (from 0) or
    // its exact name. Throws CommandError (usage) saying what there is;
    // what: "program" or "preset".
    size_t chooseByNumberOrName(const std::string& numberOrName, const std::vector<std::string>& names,
                                const std::string& what) const;

private:
    std::string path_;
};

// Opens a plug-in of any format we host. A folder named .vst3 is a VST 3
// bundle, one named .lv2 an LV2 bundle; a file that exports clap_entry is a CLAP plug-in, one that
// exports VSTPluginMain or main a VST 2.4 plug-in; a file exporting both is
// taken as CLAP when its name ends in .clap. Throws CommandError (plug-in) with a message saying what is
// wrong. requireStereo off accepts any bus layout (for showing what it is).
std::unique_ptr<StereoEffect> openStereoEffect(const std::string& path, bool requireStereo = true);
