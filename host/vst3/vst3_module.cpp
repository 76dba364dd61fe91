/*
 * Finds a bundle's binary, loads it and brings up its factory. open records each completed step in
 * the module object, so a failure part way runs the destructor, which undoes just those steps.
 */
#include "host/vst3/vst3_module.h"

#include <cstring>

#include "host/module/module_library.h"

namespace {

// The bundle's name without its folders and without ".vst3".
std::string baseName(std::string bundle) {
    while (!bundle.empty() && (bundle.back() == '/' || bundle.back() == '\\')) bundle.pop_back();
    const size_t slash = bundle.find_last_of("/\\");
    std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
    const std::string suffix = ".vst3";
    // A name that is only ".vst3" is left whole, so the result does not become empty.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

// Stops at one character so that the root "/" survives.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

// On 64-bit x86 Linux, "/p/Foo.vst3/" gives "/p/Foo.vst3/Contents/x86_64-linux/Foo.so".
std::string Vst3Module::binaryIn(const std::string& bundle) {
    return withoutTrailingSeparators(bundle) + "/Contents/" + systemFolder() + "/" + baseName(bundle) + binarySuffix();
}

std::unique_ptr<Vst3Module> Vst3Module::open(const std::string& bundle, std::string* error) {
    const std::string binary = binaryIn(bundle);
    std::unique_ptr<ModuleLibrary> library = ModuleLibrary::open(binary, error);
    if (!library) return nullptr;
    // Looked up before the entry is called, so a library without a factory export is never
    // entered.
    auto getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(library->symbol("GetPluginFactory"));
    if (!getFactory) {
        if (error) *error = binary + " exports no GetPluginFactory";
        return nullptr;
    }
    std::unique_ptr<Vst3Module> module(new Vst3Module(bundle, std::move(library)));
    if (!enterModule(*module->library_, error)) return nullptr;
    // Set only after the entry succeeded, since the destructor calls the exit on its strength.
    module->entered_ = true;
    module->getFactory_ = getFactory;
    module->factory_ = getFactory();
    if (!module->factory_) {
        if (error) *error = binary + " gave no factory";
        return nullptr;
    }
    return module;
}

Vst3Module::Vst3Module(std::string bundle, std::unique_ptr<ModuleLibrary> library)
    : bundle_(std::move(bundle)), library_(std::move(library)) {}

// The factory's code lives in the library, so it is released before the exit; library_ itself is
// destroyed after this body.
Vst3Module::~Vst3Module() {
    if (factory_) factory_->vtbl->release(factory_);
    if (entered_) leaveModule(*library_);
}

bool Vst3Module::firstAudioClass(vst3::PClassInfo* info) const {
    const int32_t count = factory_->vtbl->countClasses(factory_);
    for (int32_t i = 0; i < count; ++i) {
        vst3::PClassInfo candidate{};
        if (factory_->vtbl->getClassInfo(factory_, i, &candidate) != vst3::kResultOk) continue;
        // Ends the text inside the array even if the plug-in filled it completely, as strcmp
        // needs.
        candidate.category[sizeof candidate.category - 1] = 0;
        if (std::strcmp(candidate.category, vst3::kAudioModuleClass) == 0) {
            *info = candidate;
            return true;
        }
    }
    return false;
}
