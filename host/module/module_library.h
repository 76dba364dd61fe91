// A shared library (a .so, a DLL) opened and searched for its exports: the
// one loader under every host of ours, whatever the plug-in's format.
#pragma once

#include <memory>
#include <string>

class ModuleLibrary {
public:
    // Null with a message in *error when the file cannot be loaded.
    static std::unique_ptr<ModuleLibrary> open(const std::string& path, std::string* error);
    ~ModuleLibrary();

    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;
    const std::string& path() const { return path_; }
    // What the system gave on loading (dlopen's handle, the HMODULE).
    void* nativeHandle() const { return handle_; }

protected:
    // The system's handle of the library at path; null with a message in
    // *error when it cannot be loaded.
    static void* load(const std::string& path, std::string* error);
    ModuleLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

private:
    void* handle_;
    std::string path_;
};
