// The library's side-by-side manifest: a declaration and an empty assembly,
// space-padded to a fixed size as Windows linkers lay it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kManifestSize = 2048;

std::vector<uint8_t> libraryManifest();
