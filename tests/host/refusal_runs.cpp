/*
 * Fills the placeholders in a refusal's arguments, runs the host once on them and checks status,
 * message and folder listings, so a stray new file fails the test as a wrong status does.
 */
#include "tests/host/refusal_runs.h"

#include "tests/support/cli_paths.h"

std::string refusalName(const testing::TestParamInfo<Refusal>& info) { return info.param.name; }

void expectRefusal(const Refusal& refusal, const HostFolder& folder,
                   const std::vector<std::pair<std::string, std::string>>& names, const std::string& outputs) {
    // A name is replaced until no copy is left, so a text must not contain its own name or this
    // would loop forever.
    const auto expand = [&](std::string arg) {
        for (const auto& name : names)
            for (size_t at; (at = arg.find(name.first)) != std::string::npos;)
                arg.replace(at, name.first.size(), name.second);
        return arg;
    };
    std::vector<std::string> args;
    for (const auto& arg : refusal.args) args.push_back(expand(arg));
    // Listed before the run because the caller's inputs are already there.
    const std::vector<std::string> before = folder.names();

    const ProgramResult result = runHost(args);
    EXPECT_EQ(result.status, refusal.status) << result.err;
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(folder.names(outputs), std::vector<std::string>{});
#if !defined(_WIN32)
    EXPECT_NE(result.err.find("error: " + expand(refusal.message)), std::string::npos)
        << "wanted: " << expand(refusal.message) << "\ngot: " << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
#endif
}
