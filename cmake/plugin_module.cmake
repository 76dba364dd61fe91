# Off only where the sanitizer runtime lives in the host program (clang's
# fuzzing build): the plug-in's references to it are then resolved at load.
option(AMBIVELL_PLUGIN_NO_UNDEFINED "Refuse undefined symbols in the plug-in" ON)

# What every plug-in library of ours shares, whatever its format: no symbol
# visible but those its export list names (a .def file on Windows, a version
# script elsewhere), no undefined symbols, the C++ runtime inside, and
# release DLLs without a symbol table.
#   ambivell_plugin_module(target DEF exports.def MAP exports.map
#                          [RUNTIME_RELEASE] [RESOURCES])
# RUNTIME_RELEASE builds in the release of the runtime's pool at unload (for
# libraries without the VST 2.4 entry objects, which carry it); RESOURCES
# links the editor's bitmaps: a resource section on Windows, embedded data
# elsewhere, linked whole so the library carries them whoever looks them up.
function(ambivell_plugin_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUNTIME_RELEASE;RESOURCES" "DEF;MAP" "")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # AMBIVELL_EXPORT marks the definition of an exported entry: on Windows
  # the .def file alone decides, elsewhere the symbol must also be visible.
  if(WIN32)
    target_compile_definitions(${target} PRIVATE AMBIVELL_EXPORT=)
    target_sources(${target} PRIVATE ${arg_DEF})
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
  else()
    target_compile_definitions(${target} PRIVATE [[AMBIVELL_EXPORT=__attribute__((visibility("default")))]])
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_MAP})
    if(AMBIVELL_PLUGIN_NO_UNDEFINED)
      target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,defs)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_MAP})
  endif()
  if(AMBIVELL_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(arg_RUNTIME_RELEASE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/framework/runtime_release.cpp)
    if(AMBIVELL_STATIC_RUNTIME)
      target_compile_definitions(${target} PRIVATE AMBIVELL_STATIC_RUNTIME)
    endif()
  endif()
  if(arg_RESOURCES)
    target_link_libraries(${target} PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,ambivell_resources>)
    if(WIN32)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:ambivell_resource_script>)
    endif()
  endif()
endfunction()
