// What the CLAP tests share: Ambivell.clap opened once per test program
// through its exported clap_entry, fresh instances for our test host, and
// stereo test signals.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/clap/clap_instance.h"
#include "tests/support/stereo_signal.h"

constexpr const char* kAmbivellId = "com.corvane.ambivell";

// AMBIVELL_CLAP_PLUGIN if set, else Ambivell.clap beside the test program.
std::string clapPluginPath();
const ClapLibrary& clapLibrary();
// A new initialised instance; fails the test when there is none.
std::unique_ptr<ClapInstance> createClapPlugin(ClapHost& host);
