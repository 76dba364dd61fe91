#!/usr/bin/env bash
# Every format of a build reports the project's version: the VST 2.4 library
# (vendor version), the CLAP plug-in (descriptor), the LV2 bundle (Turtle),
# and ambivell-host --version. (The VST3 module takes the same text from the
# same header; our host does not load VST3 bundles to read it back.)
#   check_versions.sh VERSION HOST VST2_LIBRARY CLAP_FILE LV2_TTL
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"

version="$1" host="$2" vst2="$3" clap="$4" ttl="$5"
expect_host_version "built host" "$version" "$host"
expect_plugin "built VST 2.4 library" "VST 2.4" "$version" "$vst2" "$host"
expect_plugin "built CLAP plug-in" CLAP "$version" "$clap" "$host"
expect_lv2_version "built LV2 bundle" "$version" "$ttl"
finish
