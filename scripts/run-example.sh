#!/usr/bin/env bash
# The main job: installs what is needed, builds the Linux plug-in and shows
# what a host sees of it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

bash scripts/install-deps.sh
build_preset linux
build/linux/bin/ambivell-host info build/linux/bin/Ambivell.so
