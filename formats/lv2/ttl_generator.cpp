// Writes the bundle's Turtle files from the effect itself: it creates the
// effect as every format adapter does and reads the name, the vendor, the
// parameter and the programs through the record. So what an LV2 host shows
// can never drift from what the effect is.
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

struct Preset {
    std::string name;
    float value;
};

struct EffectFacts {
    std::string name, vendor, gainName;
    float gainDefault = 0.0f;
    std::vector<Preset> presets;
};

// A Turtle string literal.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A Turtle decimal that reads back as exactly this float.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string out = text;
    if (out.find_first_of(".en") == std::string::npos) out += ".0";
    return out;
}

// The part of a preset's URI after the prefix: lower-case letters, digits
// and dashes.
std::string slug(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

bool readEffect(EffectFacts* facts, std::string* error) {
    std::unique_ptr<HostedEffect> effect = HostedEffect::create();
    if (!effect) {
        *error = "the effect could not be made";
        return false;
    }
    if (effect->inputs() != 2 || effect->outputs() != 2 || effect->parameterCount() < 1 || !effect->canReplacing()) {
        *error = "the effect is not a stereo effect with a parameter and replacing processing";
        return false;
    }
    facts->name = effect->name();
    facts->vendor = effect->vendor();
    facts->gainName = effect->parameterName(kGainParameter);
    // What a fresh effect holds is the port's default.
    facts->gainDefault = effect->parameter(kGainParameter);

    // The bank's unused slots read "Tu programa N"; hosts list only the
    // programs that carry a preset.
    for (const HostedEffect::ProgramInfo& program : effect->readPrograms())
        if (program.name != HostedEffect::kUnnamedProgram)
            facts->presets.push_back(Preset{program.name, program.value});
    return true;
}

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

std::string manifest(const EffectFacts& facts) {
    std::ostringstream out;
    out << kPrefixes;
    out << "<" AMBIVELL_LV2_URI ">\n    a lv2:Plugin ;\n    lv2:binary <" << kDspBinary
        << "> ;\n    rdfs:seeAlso <ambivell.ttl> .\n\n";
    out << "<" AMBIVELL_LV2_UI_URI ">\n    a ui:X11UI ;\n    ui:binary <" << kUiBinary
        << "> ;\n    rdfs:seeAlso <ambivell.ttl> .\n";
    for (const Preset& preset : facts.presets)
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
    if (!group.input) out << "    pg:source <" << kInputGroup.uri << "> ;\n";
    out << "    rdfs:label " << quoted(group.name) << " .\n\n";
    return out.str();
}

std::string plugin(const EffectFacts& facts) {
    std::ostringstream out;
    out << kPrefixes;
    // Hosts sort plug-ins by class; a stereo-image tool is a spatial one.
    out << "<" AMBIVELL_LV2_URI ">\n    a lv2:SpatialPlugin , lv2:Plugin , doap:Project ;\n"
        << "    doap:name " << quoted(facts.name) << " ;\n"
        << "    doap:maintainer [\n        foaf:name " << quoted(facts.vendor) << "\n    ] ;\n"
        << "    lv2:minorVersion " << AMBIVELL_VERSION_MINOR << " ;\n"
        << "    lv2:microVersion " << AMBIVELL_VERSION_PATCH << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    pg:mainInput <" << kInputGroup.uri << "> ;\n"
        << "    pg:mainOutput <" << kOutputGroup.uri << "> ;\n"
        << "    ui:ui <" AMBIVELL_LV2_UI_URI "> ;\n"
        << "    lv2:port";
    for (const AudioPortInfo& port : kAudioPorts)
        out << " [\n        a lv2:AudioPort , " << (port.input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
            << "        lv2:index " << port.index << " ;\n"
            << "        lv2:symbol " << quoted(port.symbol) << " ;\n"
            << "        lv2:name " << quoted(port.name) << " ;\n"
            << "        pg:group <" << (port.input ? kInputGroup.uri : kOutputGroup.uri) << "> ;\n"
            << "        lv2:designation " << (port.left ? "pg:left" : "pg:right") << "\n    ] ,";
    out << " [\n        a lv2:ControlPort , lv2:InputPort ;\n"
        << "        lv2:index " << kGain << " ;\n"
        << "        lv2:symbol " << quoted(kGainSymbol) << " ;\n"
        << "        lv2:name " << quoted(facts.gainName) << " ;\n"
        << "        lv2:default " << number(facts.gainDefault) << " ;\n"
        << "        lv2:minimum " << number(kGainMinimum) << " ;\n"
        << "        lv2:maximum " << number(kGainMaximum) << "\n    ] .\n\n";
    out << portGroup(kInputGroup) << portGroup(kOutputGroup);
    // The scale comes as an option, named through the host's URID map; a
    // host without them gets the desktop's.
    out << "<" AMBIVELL_LV2_UI_URI ">\n    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent , ui:idleInterface ;\n"
        << "    lv2:optionalFeature ui:resize , ui:touch , ui:noUserResize , opts:options , urid:map ;\n"
        << "    opts:supportedOption ui:scaleFactor ;\n"
        << "    lv2:extensionData ui:idleInterface ;\n"
        << "    ui:portNotification [\n        ui:plugin <" AMBIVELL_LV2_URI "> ;\n"
        << "        lv2:symbol " << quoted(kGainSymbol) << " ;\n"
        << "        ui:protocol ui:floatProtocol\n    ] .\n";
    return out.str();
}

std::string presets(const EffectFacts& facts) {
    std::ostringstream out;
    out << kPrefixes;
    for (const Preset& preset : facts.presets)
        out << "<" AMBIVELL_LV2_PRESET_PREFIX << slug(preset.name) << ">\n    a pset:Preset ;\n"
            << "    lv2:appliesTo <" AMBIVELL_LV2_URI "> ;\n"
            << "    rdfs:label " << quoted(preset.name) << " ;\n"
            << "    lv2:port [\n        lv2:symbol " << quoted(kGainSymbol) << " ;\n"
            << "        pset:value " << number(preset.value) << "\n    ] .\n\n";
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (file.fail()) {
        std::fprintf(stderr, "ambivell-lv2-ttl: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ambivell-lv2-ttl BUNDLE_FOLDER\n");
        return 2;
    }
    EffectFacts facts;
    std::string error;
    if (!readEffect(&facts, &error)) {
        std::fprintf(stderr, "ambivell-lv2-ttl: %s\n", error.c_str());
        return 3;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const bool written = writeFile(folder + "manifest.ttl", manifest(facts)) &&
                         writeFile(folder + "ambivell.ttl", plugin(facts)) &&
                         writeFile(folder + "presets.ttl", presets(facts));
    return written ? 0 : 1;
}
