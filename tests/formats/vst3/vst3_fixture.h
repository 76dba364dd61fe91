// What the VST 3 tests share: Ambivell.vst3 opened once per test program by
// its bundle layout and module entry, fresh plug-ins for our test host, the
// VST 2.4 library beside it as the reference, and small helpers for the
// records the plug-in fills.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/vst3/ambivell_ids.h"
#include "tests/support/stereo_signal.h"
#include "host/vst3/vst3_strings.h"
#include "host/vst3/vst3_module.h"
#include "host/vst3/vst3_instance.h"

// AMBIVELL_VST3_PLUGIN if set, else Ambivell.vst3 beside the test program.
std::string vst3BundlePath();
const Vst3Module& vst3Module();
// A new initialised plug-in of Ambivell's class; fails the test when there
// is none.
std::unique_ptr<Vst3Instance> createVst3Plugin(HostContext& context);

// Parameter changes with one queue for one parameter.
struct Points {
    vst3::ParamID id;
    std::vector<std::pair<int32_t, double>> points;
};
void fill(ParameterChanges& changes, const std::vector<Points>& queues);
