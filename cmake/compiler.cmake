# Flags every target of ours shares: high warnings, and arithmetic that gives
# the same bits on every build (SSE2 on 32-bit x86, no fused multiply-add).

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$" OR
   (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86"))
  set(AMBIVELL_X86_32 ON)
endif()

add_compile_options(-ffp-contract=off)
if(AMBIVELL_X86_32)
  add_compile_options(-msse2 -mfpmath=sse)
endif()

set(AMBIVELL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wconversion
    -Wold-style-cast -Woverloaded-virtual -Wcast-align -Wnull-dereference)
if(AMBIVELL_WERROR)
  list(APPEND AMBIVELL_WARNINGS -Werror)
endif()

# Applies our warning set to a target of our own code.
function(ambivell_warnings target)
  target_compile_options(${target} PRIVATE ${AMBIVELL_WARNINGS})
endfunction()

# Windows programs and DLLs carry the C and C++ runtimes and winpthread
# inside, whatever linker flags are given: they need only DLLs that come
# with Windows.
if(WIN32)
  add_link_options(-static)
  # No link time in the headers: the same sources give the same DLL bytes.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Linux release builds hardened as Debian builds its packages: fortified libc
# calls, and a global offset table made read-only once the library is loaded.
if(NOT WIN32 AND CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
