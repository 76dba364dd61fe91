/*
 * Draws the stereo field of one or two audio files side by side into a PNG and prints their
 * correlation, width and peak. runScope reads each input twice through forEachFrame: the first
 * pass fills the StereoFigures, whose largest extent becomes the common scale, and the second
 * feeds the points to a Goniometer of that scale. The figures are printed only after the picture
 * has been committed, so a failure to write it leaves no report.
 */
#include "host/cli/commands/scope_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "host/cli/commands/arguments.h"
#include "host/cli/audio_files/audio_file.h"
#include "host/cli/command_error.h"
#include "host/cli/platform/file_names.h"
#include "pictures/goniometer.h"
#include "host/cli/platform/signals.h"
#include "host/cli/commands/level.h"
#include "host/cli/platform/output_file.h"
#include "pictures/pixel_font.h"
#include "pictures/png_file.h"
#include "pictures/rgb_image.h"
#include "host/cli/commands/stereo_figures.h"

namespace {

constexpr int kPanel = 360;
constexpr int kMargin = 24;
constexpr size_t kBlock = 4096;
const Rgb kPage{8, 10, 13};
const Rgb kTitle{230, 234, 240};
const Rgb kNote{140, 150, 165};

// Calls frame(left, right) for every frame of the file.
template <typename Frame>
void forEachFrame(const std::string& path, bool mono, Frame frame) {
    auto reader = openAudioReader(path);
    const int channels = reader->format().channels;
    if (channels != 2 && !(channels == 1 && mono)) {
        throw CommandError(kExitInput, channels == 1 ? path +
                                                           " is mono, not stereo; add --mono to show it as "
                                                           "the same signal on both channels"
                                                     : path + " has " + std::to_string(channels) +
                                                           " channels; the scope shows stereo files (2 channels)");
    }
    std::vector<float> block(kBlock * static_cast<size_t>(channels));
    const size_t step = static_cast<size_t>(channels);
    // A read of 0 frames ends the loop; the interrupt is looked at once per block, not for every
    // frame.
    while (size_t frames = reader->read(block.data(), kBlock)) {
        if (const int signal = interruptionSignal()) throw CommandError(kExitInterrupted + signal, "interrupted");
        // step - 1 finds the right sample for both layouts: in stereo it is index 2 * i + 1, and
        // in mono index i again, so both sides get the same sample.
        for (size_t i = 0; i < frames; ++i) frame(block[i * step], block[i * step + step - 1]);
    }
}

}  // namespace

int runScope(const std::vector<std::string>& argList, std::ostream& out) {
    OptionDescriptions acceptedOptions;
    acceptedOptions.flags = {"mono"};
    const Arguments args(argList, acceptedOptions);
    const auto& positionals = args.positionals();
    if (positionals.size() != 2 && positionals.size() != 3)
        throw CommandError(kExitUsage, "scope needs IN [OUT2] PICTURE.png (see ambivell-host --help)");
    // The last name is the picture and the one or two before it are inputs. If the picture is
    // forgotten, an input lands here, and the .png test below stops it from being used as the
    // output.
    const std::string picture = positionals.back();
    const std::vector<std::string> inputs(positionals.begin(), positionals.end() - 1);
    if (extensionOf(picture) != "png")
        throw CommandError(kExitUsage, "the picture's name " + picture + " must end in .png");
    const bool mono = args.has("mono");

    std::vector<StereoFigures> figures(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Each file is read twice: once for the figures and the scale, once
        // for the points.
        struct stat st;
        // A pipe would have nothing left for the second pass. A stat that fails is passed over
        // here, as the file is opened right afterwards anyway.
        if (stat(inputs[i].c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            throw CommandError(kExitInput,
                               inputs[i] + " is a pipe; the scope reads its inputs twice, so give it a file");
        // Checked for each input, since the picture must not replace either of them.
        checkNotSameFile(inputs[i], picture);
        forEachFrame(inputs[i], mono, [&](double l, double r) { figures[i].add(l, r); });
    }
    // One scale for all panels, so that the wider picture looks wider.
    double extent = 0;
    for (const auto& f : figures) extent = std::max(extent, f.extent());

    const int count = static_cast<int>(inputs.size());
    const int titleTop = kMargin, nameTop = titleTop + 22, panelTop = nameTop + 18;
    const int figuresTop = panelTop + kPanel + 14;
    // Panels have a margin on both sides and between them: two inputs need 2 * 360 + 3 * 24 = 792
    // pixels, one needs 408. The height is 438 + 40 + 24 = 502 in both cases.
    RgbImage image(count * kPanel + (count + 1) * kMargin, figuresTop + 40 + kMargin, kPage);
    for (int i = 0; i < count; ++i) {
        Goniometer scope(kPanel, extent);
        forEachFrame(inputs[static_cast<size_t>(i)], mono, [&](double l, double r) { scope.add(l, r); });
        // The first panel starts at 24 and the second at 24 + 384 = 408.
        const int left = kMargin + i * (kPanel + kMargin);
        scope.draw(image, left, panelTop);
        const std::string title = count == 1 ? "STEREO FIELD" : (i == 0 ? "BEFORE" : "AFTER");
        drawText(image, left, titleTop, title, kTitle, 2);
        std::string name = baseName(inputs[static_cast<size_t>(i)]);
        // A longer name is cut to 55 characters plus three dots, so it is never drawn with more
        // than 58.
        if (name.size() > 58) name = name.substr(0, 55) + "...";
        drawText(image, left, nameTop, name, kNote, 1);
        const StereoFigures& f = figures[static_cast<size_t>(i)];
        drawText(image, left, figuresTop, "CORRELATION " + StereoFigures::formatCorrelation(f.correlation()), kTitle,
                 2);
        drawText(image, left, figuresTop + 22, "WIDTH " + StereoFigures::formatWidth(f.width()), kTitle, 2);
        // The channel directions at the ends of the diagonals.
        const int c = kPanel / 2, d = static_cast<int>(kPanel * 0.46 / std::sqrt(2.0));
        // With a panel of 360, c is 180 and d is 117, so the L starts 49 pixels from the panel's
        // left and top edges, and the R 303 from the left.
        drawText(image, left + c - d - 14, panelTop + c - d - 14, "L", kNote, 2);
        drawText(image, left + c + d + 6, panelTop + c - d - 14, "R", kNote, 2);
        drawText(image, left + c + 6, panelTop + 4, "M", kNote, 1);
        drawText(image, left + kPanel - 12, panelTop + c + 6, "S", kNote, 1);
    }

    // Opened only after both passes over the inputs, so an unsuitable input or an interrupt while
    // reading leaves the picture's path untouched.
    OutputFile file(picture);
    writePng(image, file.stream(), picture);
    file.commit();

    // The longest name gets one space after its colon and shorter ones more, so that the figures
    // line up.
    size_t nameWidth = 0;
    for (const auto& input : inputs) nameWidth = std::max(nameWidth, input.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        out << inputs[i] << ":" << std::string(nameWidth - inputs[i].size() + 1, ' ') << "correlation "
            << StereoFigures::formatCorrelation(figures[i].correlation()) << ", width "
            << StereoFigures::formatWidth(figures[i].width()) << ", peak " << decibelsFullScale(figures[i].peak())
            << "\n";
    }
    // The ratio needs a first width that is above 0 and finite, and a finite second one; otherwise
    // the line is left out. Widths of 0.5 before and 1 after give a ratio of 2.
    if (figures.size() == 2 && figures[0].width() > 0 && std::isfinite(figures[0].width()) &&
        std::isfinite(figures[1].width())) {
        out << "width after / before: " << StereoFigures::formatWidth(figures[1].width() / figures[0].width()) << "\n";
    }
    out << "picture: " << picture << "\n";
    return kExitOk;
}
