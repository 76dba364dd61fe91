# Off only where the sanitizer runtime lives in the host program (clang's
# fuzzing build): the plug-in's references to it are then resolved at load.
option(AMBIVELL_PLUGIN_NO_UNDEFINED "Refuse undefined symbols in the plug-in" ON)

# What every plug-in library of ours shares, whatever its format: no symbol
# visible but those its export list names (a .def file on Windows, a version
# script elsewhere), no undefined symbols, the C++ runtime inside, and
# release DLLs without a symbol table.
#   ambivell_plugin_module(target DEF exports.def MAP exports.map)
function(ambivell_plugin_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEF;MAP" "")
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
endfunction()
