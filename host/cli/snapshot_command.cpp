/*
 * Opens a plug-in's editor in a window or headless surface, lets it draw, and saves the captured
 * pixels as a PNG. Program and parameter are set before the editor opens, so that it shows them.
 * The surface outlives the open editor, and the picture file is created only once the pixels are
 * in hand.
 */
#include "snapshot_command.h"

#include <ostream>

#include "arguments.h"
#include "command_error.h"
#include "editor_surface.h"
#include "file_names.h"
#include "output_file.h"
#include "png_file.h"
#include "stereo_effect.h"

namespace {

// Idle rounds after opening: the editor draws on idle, and the window
// system needs a moment to show it.
constexpr int kIdleRounds = 10;

}  // namespace

int runSnapshot(const std::vector<std::string>& argList, std::ostream& out) {
    OptionDescriptions acceptedOptions;
    acceptedOptions.withValue = {"program", "param"};
    acceptedOptions.flags = {"headless"};
    const Arguments args(argList, acceptedOptions);
    if (args.positionals().size() != 2)
        throw CommandError(kExitUsage, "snapshot needs PLUGIN OUT.png (see ambivell-host --help)");
    const std::string& pluginPath = args.positionals()[0];
    const std::string& picture = args.positionals()[1];
    if (extensionOf(picture) != "png") throw CommandError(kExitUsage, "the picture's name " + picture + " must end in .png");

    // Any bus layout will do here, since no audio is processed.
    StereoEffect effect(pluginPath, false);
    PluginInstance& plugin = effect.instance();
    if (!(effect.effect()->flags & effFlagsHasEditor)) throw CommandError(kExitPlugin, pluginPath + " has no editor");
    if (args.has("program")) effect.selectProgram(args.value("program"));
    if (args.has("param")) effect.setParameterText(args.value("param"));

    // Starts as null, so a plug-in that supplies no rectangle ends up with size 0 and is refused.
    // The limit of 8192 per side also keeps width * height, at most 67108864, within an int.
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    const int width = rect ? rect->right - rect->left : 0, height = rect ? rect->bottom - rect->top : 0;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw CommandError(kExitPlugin, pluginPath + " gives no usable editor size");

    auto surface = args.has("headless") ? openHeadlessSurface(width, height) : openWindowSurface(width, height);
    // OpenEditor is declared after this test, so effEditClose is sent only for an editor that did
    // open.
    if (!plugin.dispatch(effEditOpen, 0, 0, surface->parent()))
        throw CommandError(kExitPlugin, pluginPath + " could not open its editor " + surface->where());
    // Closed whatever happens next, while its parent window still exists.
    struct OpenEditor {
        PluginInstance& plugin;
        ~OpenEditor() { plugin.dispatch(effEditClose); }
    } openEditor{plugin};
    // Each round lets the editor draw first and then gives the surface time to take it in.
    for (int round = 0; round < kIdleRounds; ++round) {
        plugin.dispatch(effEditIdle);
        surface->settle();
    }
    const std::vector<uint32_t> pixels = surface->capture(width, height);

    OutputFile file(picture);
    writePng(RgbImage::fromPixels(pixels, width, height), file.stream(), picture);
    file.commit();
    out << "editor:  " << width << " x " << height << ", " << effect.describeSettings() << "\n"
        << "picture: " << picture << "\n";
    return kExitOk;
}
