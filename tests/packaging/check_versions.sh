#!/usr/bin/env bash
# Every format of a build reports the project's version: the VST 2.4 library
# (vendor version), the CLAP plug-in (descriptor), the LV2 bundle (Turtle),
# the VST3 bundle (class info) and ambivell-host --version.
#   check_versions.sh VERSION HOST VST2_LIBRARY CLAP_FILE VST3_BUNDLE LV2_TTL
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"

version="$1" host="$2" vst2="$3" clap="$4" vst3="$5" ttl="$6"
expect_host_version "built host" "$version" "$host"
expect_plugin "built VST 2.4 library" "VST 2.4" "$version" "$vst2" "$host"
expect_plugin "built CLAP plug-in" CLAP "$version" "$clap" "$host"
expect_plugin "built VST3 bundle" "VST 3" "$version" "$vst3" "$host"
expect_lv2_version "built LV2 bundle" "$version" "$ttl"
finish
