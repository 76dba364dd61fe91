#include "resources/generator/manifest.h"

#include <string>

std::vector<uint8_t> libraryManifest() {
    // The assembly namespace is what makes Windows accept the manifest; a DLL
    // whose manifest it rejects does not load at all.
    std::string text =
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n"
        "<assembly xmlns='urn:schemas-microsoft-com:asm.v1' manifestVersion='1.0'>\r\n"
        "</assembly>\r\n";
    text.resize(kManifestSize, ' ');
    return std::vector<uint8_t>(text.begin(), text.end());
}
