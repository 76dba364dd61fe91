/*
 * Turns one plug-in editor into a PNG. The arguments are checked before the plug-in is loaded;
 * then the program, parameter and scale are set, so that the editor already opens with them. The
 * editor draws into a headless or window surface during a fixed number of idle rounds, after which
 * the pixels are read back and written out. Width and height are shared by the surface, the
 * capture and the picture, and are filled either before or just after the editor opens. Every
 * failure found here leaves as a CommandError.
 */
#include "host/cli/commands/snapshot_command.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "host/cli/commands/arguments.h"
#include "host/cli/command_error.h"
#include "framework/editor_scale_request.h"
#include "host/cli/platform/editor_surface.h"
#include "host/cli/platform/file_names.h"
#include "host/cli/platform/output_file.h"
#include "pictures/png_file.h"
#include "pictures/rgb_image.h"
#include "host/cli/plugins/stereo_effect.h"

namespace {

// Idle rounds after opening: the editor draws on idle, and the window
// system needs a moment to show it.
constexpr int kIdleRounds = 10;

// The editor's scale from --scale: finite, 1 to 4. Throws CommandError
// (usage) before anything is opened.
double editorScale(const std::string& text) {
    char* end = nullptr;
    // Empty text skips strtod and leaves end null, which the next test refuses.
    const double scale = text.empty() ? std::nan("") : std::strtod(text.c_str(), &end);
    // The whole text must be a number: "1.5x" stops at the x and is refused. strtod also accepts
    // "nan", hence the separate test.
    if (!end || *end != '\0' || std::isnan(scale))
        throw CommandError(kExitUsage, "scale \"" + text + "\" is not a number");
    if (!isEditorScale(scale))
        throw CommandError(kExitUsage, "scale " + text + " is out of range: it goes from 1 to 4");
    return scale;
}

}  // namespace

int runSnapshot(const std::vector<std::string>& argList, std::ostream& out) {
    OptionDescriptions acceptedOptions;
    acceptedOptions.withValue = {"program", "param", "scale"};
    acceptedOptions.flags = {"headless"};
    const Arguments args(argList, acceptedOptions);
    if (args.positionals().size() != 2)
        throw CommandError(kExitUsage, "snapshot needs PLUGIN OUT.png (see ambivell-host --help)");
    const std::string& pluginPath = args.positionals()[0];
    const std::string& picture = args.positionals()[1];
    if (extensionOf(picture) != "png")
        throw CommandError(kExitUsage, "the picture's name " + picture + " must end in .png");
    const double scale = args.has("scale") ? editorScale(args.value("scale")) : 1.0;

    const bool headless = args.has("headless");
    const std::unique_ptr<StereoEffect> effect = openStereoEffect(pluginPath, false);
    // This can only be checked once the plug-in is loaded, since its format says whether it has a
    // headless editor.
    if (headless && !effect->format().headless) {
        throw CommandError(kExitUsage, "--headless is for " + formatNames(formatsWith(&PluginFormat::headless), "and") +
                                           " plug-ins built with our headless platform; " + pluginPath + " is " +
                                           effect->aKind() + ", whose editor opens " + windowSurfacePlace());
    }
    if (!effect->hasEditor()) throw CommandError(kExitPlugin, pluginPath + " has no editor");
    if (args.has("program")) effect->selectProgram(args.value("program"));
    if (args.has("param")) effect->setParameterText(args.value("param"));
    effect->setEditorScale(scale);

    int width = 0, height = 0;
    const auto askSize = [&] {
        // The upper limit also bounds the pixel count: 8192 x 8192 is 67108864, which still fits
        // an int.
        if (!effect->editorSize(&width, &height) || width <= 0 || height <= 0 || width > 8192 || height > 8192)
            throw CommandError(kExitPlugin, pluginPath + " gives no usable editor size");
    };
    // An editor that tells its size as it opens gets a window of its size
    // then.
    const bool sizedWhenOpen = effect->sizesEditorWhenOpen();
    if (!sizedWhenOpen) askSize();

    // An editor that sizes itself on opening gets a 1 x 1 window for now, because width and height
    // are still 0.
    auto surface = headless ? openHeadlessSurface(width, height)
                            : openWindowSurface(sizedWhenOpen ? 1 : width, sizedWhenOpen ? 1 : height);
    if (!effect->openEditor(surface->parent(), headless))
        throw CommandError(kExitPlugin, pluginPath + " could not open its editor " + surface->where());
    // Closed whatever happens next, while its parent window still exists.
    struct OpenEditor {
        // Locals are destroyed in reverse order, so this one, declared after surface and effect,
        // closes the editor before either goes. It is made only after openEditor succeeded, so a
        // failed opening is not followed by a close.
        StereoEffect& effect;
        ~OpenEditor() { effect.closeEditor(); }
    } openEditor{*effect};
    if (sizedWhenOpen) {
        askSize();
        surface->resize(width, height);
    }
    for (int round = 0; round < kIdleRounds; ++round) {
        effect->idleEditor();
        surface->settle();
    }
    const std::vector<uint32_t> pixels = surface->capture(width, height);

    // The output is begun only once the pixels are in hand, and an exception from writePng skips
    // the commit.
    OutputFile file(picture);
    writePng(RgbImage::fromPixels(pixels, width, height), file.stream(), picture);
    file.commit();
    out << "editor:  " << width << " x " << height;
    if (scale != 1) out << " at scale " << scale;
    out << ", " << effect->describeSettings() << "\n"
        << "picture: " << picture << "\n";
    return kExitOk;
}
