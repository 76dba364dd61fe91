// Opens a VST 3 bundle as a host does: the binary found by the bundle's
// layout for this system, the module's entry called (ModuleEntry with the
// library's handle on Linux, InitDll on Windows), and its factory taken
// with GetPluginFactory. On destruction: the factory released, the module's
// exit called, the library unloaded.
#pragma once

#include <memory>
#include <string>

#include "abi/vst3.h"

class ModuleLibrary;

class Vst3Module {
public:
    // Null with a message in *error when the bundle is no usable VST 3 module.
    static std::unique_ptr<Vst3Module> open(const std::string& bundle, std::string* error);
    ~Vst3Module();

    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    // Where this system's binary sits inside a bundle: Contents/<system>/
    // and the bundle's base name with the system's suffix.
    static std::string binaryIn(const std::string& bundle);
    // The folder name for this system ("x86_64-linux", "x86-win", ...).
    static std::string systemFolder();
    // ".so" on Linux, ".vst3" (a DLL) on Windows.
    static std::string binarySuffix();

    const std::string& bundle() const { return bundle_; }
    const ModuleLibrary& library() const { return *library_; }
    // The factory this module gave (we hold one reference).
    vst3::IPluginFactory* factory() const { return factory_; }
    // The factory as IPluginFactory2 or 3; null when it is not one (with
    // one reference, released by the caller).
    template <typename T>
    T* factoryAs(const vst3::Uid& iid) const {
        void* obj = nullptr;
        if (factory_->vtbl->queryInterface(factory_, iid.bytes, &obj) != vst3::kResultOk) return nullptr;
        return static_cast<T*>(obj);
    }
    // GetPluginFactory as exported, for tests of its reference counting.
    vst3::GetPluginFactoryProc getPluginFactory() const { return getFactory_; }

    // The first class of category "Audio Module Class"; false when none.
    bool firstAudioClass(vst3::PClassInfo* info) const;

private:
    Vst3Module(std::string bundle, std::unique_ptr<ModuleLibrary> library);
    std::string bundle_;
    std::unique_ptr<ModuleLibrary> library_;
    vst3::GetPluginFactoryProc getFactory_ = nullptr;
    vst3::IPluginFactory* factory_ = nullptr;
    bool entered_ = false;
};

// What differs between systems: the entry and exit the module exports.
// enterModule calls the entry (false with the reason when it is missing or
// says no); leaveModule calls the exit.
bool enterModule(const ModuleLibrary& library, std::string* error);
void leaveModule(const ModuleLibrary& library);
