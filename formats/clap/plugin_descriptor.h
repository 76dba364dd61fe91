// Who we are to CLAP hosts, fixed once: the id never changes.
#pragma once

#include "abi/clap.h"

extern const clap_plugin_descriptor ambivellDescriptor;
