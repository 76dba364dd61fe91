// Writes the bundle's Turtle files from the effect itself: it creates the
// effect as every format adapter does and writes what the format core reads
// of it through the record (its name, vendor, parameters and presets). So
// what an LV2 host shows can never drift from what the effect is.
//
//   ambivell-lv2-ttl BUNDLE_FOLDER
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ambivell_version.h"
#include "formats/core/hosted_effect.h"
#include "formats/lv2/lv2_ports.h"

namespace {

using namespace ambivell_lv2;

// A Turtle string literal.
std::string quoted(const std::string& text) {
    // The opening quote goes in first and the closing one on return, so callers add none of their
    // own.
    std::string out = "\"";
    for (char c : text) {
        // Only the quote and the backslash get a backslash before them: a"b becomes "a\"b". Other
        // bytes, those of UTF-8 text included, pass unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A Turtle decimal that reads back as exactly this float.
std::string number(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart; 0.1f is written as
    // 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string out = text;
    // %g drops the point from whole values, and Turtle would read a bare 1 as an integer, so 1
    // becomes 1.0. Text that already has a point or an exponent is left as it is.
    if (out.find_first_of(".en") == std::string::npos) out += ".0";
    return out;
}

// The part of a preset's URI after the prefix: lower-case letters, digits
// and dashes.
std::string slug(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Letters are folded by hand so that the locale has no say in a URI.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // A run of other characters becomes one dash, and none is put at the start: "Wide & Warm!"
        // gives "wide-warm-", and the loop below takes off the last dash.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// Fills facts, or returns false with a reason in error. The effect lives only for this call; the
// writers below work from facts alone.
bool readEffect(EffectDescription* facts, std::string* error) {
    std::unique_ptr<HostedEffect> effect = HostedEffect::create();
    if (!effect) {
        *error = "the effect could not be made";
        return false;
    }
    // The audio ports are written from the fixed table kAudioPorts, not from the effect, so an
    // effect of any other shape must be turned away here.
    if (effect->inputs() != 2 || effect->outputs() != 2 || !effect->canReplacing()) {
        *error = "the effect is not a stereo effect with replacing processing";
        return false;
    }
    *facts = effect->description();
    // Exactly kMaxControls parameters still pass. By this point facts is already filled, so a
    // caller must go by the result and not by its contents.
    if (facts->parameters.size() > kMaxControls) {
        *error = "the effect has more parameters than the libraries take ports for";
        return false;
    }
    return true;
}

// Each of the three files starts with this block, whether or not it uses every prefix. The last
// line ends in a blank one to set off the first subject.
const char* const kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// The manifest is what a host reads first: it names the plug-in, its UI and each preset, and
// points to the file with the rest.
std::string manifest(const EffectDescription& facts) {
    std::ostringstream out;
    out << kPrefixes;
    // The URI macros are joined to the text around them by the preprocessor's literal joining, so
    // they must stay string literals.
    out << "<" AMBIVELL_LV2_URI ">\n    a lv2:Plugin ;\n    lv2:binary <" << kDspBinary
        << "> ;\n    rdfs:seeAlso <ambivell.ttl> .\n\n";
    out << "<" AMBIVELL_LV2_UI_URI ">\n    a ui:X11UI ;\n    ui:binary <" << kUiBinary
        << "> ;\n    rdfs:seeAlso <ambivell.ttl> .\n";
    // Each preset is listed here with the plug-in it applies to, so a host can find it before it
    // opens presets.ttl.
    for (const ProgramDescription& preset : facts.presets())
        out << "\n<" AMBIVELL_LV2_PRESET_PREFIX << slug(preset.name) << ">\n    a pset:Preset ;\n"
            << "    lv2:appliesTo <" AMBIVELL_LV2_URI "> ;\n    rdfs:seeAlso <presets.ttl> .\n";
    return out.str();
}

// A stereo port group; the output names the input as what it is made from.
std::string portGroup(const PortGroupInfo& group) {
    std::ostringstream out;
    out << "<" << group.uri << ">\n    a " << (group.input ? "pg:InputGroup" : "pg:OutputGroup")
        << " , pg:StereoGroup ;\n"
        << "    lv2:symbol " << quoted(group.symbol) << " ;\n";
    // Only the output group gets this line, which refers to the input group by the same URI that
    // group is written under.
    if (!group.input) out << "    pg:source <" << kInputGroup.uri << "> ;\n";
    out << "    rdfs:label " << quoted(group.name) << " .\n\n";
    return out.str();
}

// Writes the plug-in with all its ports as one statement, then the two port groups, then the UI.
// The ports are one comma-separated list across both loops, so whichever port comes last must end
// the statement.
std::string plugin(const EffectDescription& facts) {
    std::ostringstream out;
    out << kPrefixes;
    // Hosts sort plug-ins by class; a stereo-image tool is a spatial one.
    out << "<" AMBIVELL_LV2_URI ">\n    a lv2:SpatialPlugin , lv2:Plugin , doap:Project ;\n"
        << "    doap:name " << quoted(facts.name) << " ;\n"
        << "    doap:license <" AMBIVELL_LV2_LICENSE_URI "> ;\n"
        << "    doap:maintainer [\n        foaf:name " << quoted(facts.vendor) << "\n    ] ;\n"
        << "    lv2:minorVersion " << AMBIVELL_VERSION_MINOR << " ;\n"
        << "    lv2:microVersion " << AMBIVELL_VERSION_PATCH << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    pg:mainInput <" << kInputGroup.uri << "> ;\n"
        << "    pg:mainOutput <" << kOutputGroup.uri << "> ;\n"
        << "    ui:ui <" AMBIVELL_LV2_UI_URI "> ;\n"
        << "    lv2:port";
    // The loop variable must stay a reference, because the last port is known by its address. The
    // fourth audio port ends with a full stop only when no control ports follow.
    for (const AudioPortInfo& port : kAudioPorts)
        out << " [\n        a lv2:AudioPort , " << (port.input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
            << "        lv2:index " << port.index << " ;\n"
            << "        lv2:symbol " << quoted(port.symbol) << " ;\n"
            << "        lv2:name " << quoted(port.name) << " ;\n"
            << "        pg:group <" << (port.input ? kInputGroup.uri : kOutputGroup.uri) << "> ;\n"
            << "        lv2:designation " << (port.left ? "pg:left" : "pg:right") << "\n    ]"
            << (&port != &kAudioPorts[3] || !facts.parameters.empty() ? " ," : " .\n\n");
    // Control ports carry on the same list; the last one, again known by its address, closes it.
    // The port number comes from controlPort, not from the place in the loop.
    for (const ParameterDescription& parameter : facts.parameters)
        out << " [\n        a lv2:ControlPort , lv2:InputPort ;\n"
            << "        lv2:index " << controlPort(parameter.index) << " ;\n"
            << "        lv2:symbol " << quoted(portSymbol(parameter.name)) << " ;\n"
            << "        lv2:name " << quoted(parameter.name) << " ;\n"
            << "        lv2:default " << number(parameter.defaultValue) << " ;\n"
            << "        lv2:minimum " << number(parameter.minimum) << " ;\n"
            << "        lv2:maximum " << number(parameter.maximum) << "\n    ]"
            << (&parameter != &facts.parameters.back() ? " ," : " .\n\n");
    // The ports above refer to these groups by URI; here the groups get their own statements.
    out << portGroup(kInputGroup) << portGroup(kOutputGroup);
    // The scale comes as an option, named through the host's URID map; a
    // host without them gets the desktop's.
    out << "<" AMBIVELL_LV2_UI_URI ">\n    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent , ui:idleInterface ;\n"
        << "    lv2:optionalFeature ui:resize , ui:touch , ui:noUserResize , opts:options , urid:map ;\n"
        << "    opts:supportedOption ui:scaleFactor ;\n"
        << "    lv2:extensionData ui:idleInterface";
    // Asks the host to tell the UI of changes to each control port. The symbol must be made by
    // portSymbol as in the port list, or it would name no port. Each round opens with the
    // semicolon that ends the line before it.
    for (const ParameterDescription& parameter : facts.parameters)
        out << " ;\n    ui:portNotification [\n        ui:plugin <" AMBIVELL_LV2_URI "> ;\n"
            << "        lv2:symbol " << quoted(portSymbol(parameter.name)) << " ;\n"
            << "        ui:protocol ui:floatProtocol\n    ]";
    // Closes the UI statement, with or without parameters.
    out << " .\n";
    return out.str();
}

std::string presets(const EffectDescription& facts) {
    std::ostringstream out;
    out << kPrefixes;
    for (const ProgramDescription& preset : facts.presets()) {
        // The URI must be built just as in manifest(), or the host would find a listed preset
        // without its values.
        out << "<" AMBIVELL_LV2_PRESET_PREFIX << slug(preset.name) << ">\n    a pset:Preset ;\n"
            << "    lv2:appliesTo <" AMBIVELL_LV2_URI "> ;\n"
            << "    rdfs:label " << quoted(preset.name);
        // Each preset gives a value for every parameter, picked by the parameter's own index, so
        // values must reach at least that far.
        for (const ParameterDescription& parameter : facts.parameters)
            out << " ;\n    lv2:port [\n        lv2:symbol " << quoted(portSymbol(parameter.name)) << " ;\n"
                << "        pset:value " << number(preset.values[static_cast<size_t>(parameter.index)]) << "\n    ]";
        out << " .\n\n";
    }
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends the same on every system; an old file is replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so a full disk may show only now; the check must come after it.
    // A failed open is caught there too, as the stream stays failed.
    file.close();
    if (file.fail()) {
        std::fprintf(stderr, "ambivell-lv2-ttl: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exit codes: 0 when all is written, 1 when a file cannot be written, 2 for wrong usage, 3 when
// the effect does not fit.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ambivell-lv2-ttl BUNDLE_FOLDER\n");
        return 2;
    }
    EffectDescription facts;
    std::string error;
    if (!readEffect(&facts, &error)) {
        std::fprintf(stderr, "ambivell-lv2-ttl: %s\n", error.c_str());
        return 3;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // Stops at the first file that fails; those written before it stay. The folder must already
    // exist.
    const bool written = writeFile(folder + "manifest.ttl", manifest(facts)) &&
                         writeFile(folder + "ambivell.ttl", plugin(facts)) &&
                         writeFile(folder + "presets.ttl", presets(facts));
    return written ? 0 : 1;
}
