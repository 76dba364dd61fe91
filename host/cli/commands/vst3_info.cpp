/*
 * Prints a loaded VST 3 plug-in as aligned text: first its class, then the editor, audio buses,
 * programs and parameters. The class details come from the richer second factory interface when
 * the plug-in offers it and lists the loaded class there, and otherwise from the basic records.
 * Buses and parameters that the plug-in fails to describe are left out, while the others keep
 * their own index numbers.
 */
#include "host/cli/commands/vst3_info.h"

#include <cstring>
#include <string>

#include "host/vst3/vst3_strings.h"
#include "host/vst3/platform/editor_frame.h"

namespace {

// A fixed-size text field, cut at its end if the plug-in left it open.
template <size_t N>
std::string field(const char (&text)[N]) {
    // strnlen stops at N, so a field without a terminating zero is not read past its end.
    const std::string value(text, strnlen(text, N));
    return value.empty() ? "(none)" : value;
}

// Each name brings its own leading ", " because the result is appended to a parameter's details;
// with no known flag set it is empty and the line simply closes.
std::string flagNames(int32_t flags) {
    static const struct {
        int32_t bit;
        const char* name;
    } known[] = {{vst3::kParamCanAutomate, "automatable"},
                 {vst3::kParamReadOnly, "read-only"},
                 {vst3::kParamWrapAround, "wraps"},
                 {vst3::kParamList, "list"},
                 {vst3::kParamHidden, "hidden"},
                 {vst3::kParamProgramChange, "program change"},
                 {vst3::kParamBypass, "bypass"}};
    std::string text;
    for (const auto& flag : known)
        if (flags & flag.bit) text += ", " + std::string(flag.name);
    return text;
}

// Lists the audio buses of one direction. A negative count prints as 0 and the loop does not run.
void writeBuses(const char* title, vst3::IComponent* c, int32_t dir, std::ostream& out) {
    const int32_t count = c->vtbl->getBusCount(c, vst3::kMediaAudio, dir);
    out << title << (count > 0 ? count : 0) << "\n";
    for (int32_t i = 0; i < count; ++i) {
        vst3::BusInfo bus{};
        if (c->vtbl->getBusInfo(c, vst3::kMediaAudio, dir, i, &bus) != vst3::kResultOk) continue;
        out << "  " << i << "  " << utf8FromUtf16(bus.name) << "  (" << bus.channelCount << " channels, "
            << (bus.busType == vst3::kBusMain ? "main" : "aux") << ")\n";
    }
}

}  // namespace

void writeVst3Info(Vst3StereoEffect& loaded, std::ostream& out) {
    const vst3::PClassInfo& c = loaded.classInfo();
    vst3::IPluginFactory* factory = loaded.module().factory();
    vst3::PFactoryInfo factoryInfo{};
    // The record starts zeroed, so a vendor the factory leaves blank prints as "(none)".
    factory->vtbl->getFactoryInfo(factory, &factoryInfo);
    vst3::PClassInfo2 c2{};
    bool haveInfo2 = false;
    // The class is found by comparing class ids, not by index. c2 is overwritten on each turn, so
    // the loop stops at the match; without one, c2 may hold another class, and haveInfo2 keeps it
    // from being printed.
    if (auto* factory2 = loaded.module().factoryAs<vst3::IPluginFactory2>(vst3::iid::IPluginFactory2)) {
        const int32_t count = factory2->vtbl->countClasses(factory2);
        for (int32_t i = 0; i < count && !haveInfo2; ++i)
            haveInfo2 = factory2->vtbl->getClassInfo2(factory2, i, &c2) == vst3::kResultOk &&
                        std::memcmp(c2.cid, c.cid, sizeof c.cid) == 0;
        // factoryAs handed out a reference of its own, which is given back here; c2 is a copy and
        // stays valid.
        factory2->vtbl->release(factory2);
    }

    out << "format:      VST 3" << (haveInfo2 ? " (" + field(c2.sdkVersion) + ")" : std::string()) << "\n"
        << "name:        " << field(c.name) << "\n"
        << "vendor:      " << (haveInfo2 ? field(c2.vendor) : field(factoryInfo.vendor)) << "\n"
        << "class id:    " << uidText(c.cid) << "\n"
        << "version:     " << (haveInfo2 ? field(c2.version) : "(none)") << "\n"
        << "categories:  " << field(c.category) << (haveInfo2 ? ", " + field(c2.subCategories) : std::string()) << "\n";
    int width = 0, height = 0;
    out << "editor:      ";
    // An editor that gives no size at this point is also shown as "none".
    if (loaded.hasEditor() && loaded.editorSize(&width, &height))
        out << nativeViewType() << ", " << width << " x " << height << "\n";
    else
        out << "none\n";
    Vst3Instance& plugin = loaded.plugin();
    writeBuses("inputs:      ", plugin.component(), vst3::kDirectionInput, out);
    writeBuses("outputs:     ", plugin.component(), vst3::kDirectionOutput, out);

    out << "programs:    " << loaded.programs().size() << "\n";
    for (size_t i = 0; i < loaded.programs().size(); ++i) out << "  " << i << "  " << loaded.programs()[i] << "\n";

    const int32_t count = plugin.parameterCount();
    out << "parameters:  " << count << "\n";
    for (int32_t i = 0; i < count; ++i) {
        vst3::ParameterInfo info{};
        // A skipped parameter still counts in the total above, so the list can be shorter than
        // that number.
        if (!plugin.parameterInfo(i, &info)) continue;
        // The normalized value is printed twice: as the plug-in's own text for it, and raw in the
        // brackets.
        const double value = plugin.normalized(info.id);
        const std::string units = utf8FromUtf16(info.units);
        out << "  " << i << "  " << utf8FromUtf16(info.title) << " = " << plugin.valueText(info.id, value)
            << (units.empty() ? "" : " " + units) << "  (value " << value << ", id " << info.id << ", default "
            << info.defaultNormalizedValue;
        // A step count of 0 means a continuous parameter, so nothing is printed; 1 is a two-state
        // switch.
        if (info.stepCount > 0) out << ", " << info.stepCount << (info.stepCount == 1 ? " step" : " steps");
        out << flagNames(info.flags) << ")\n";
    }
}
