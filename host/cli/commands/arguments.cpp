/*
 * Splits a command line into positional arguments and options, checking option names against the
 * accepted ones, and offers strict number parsing for their values. The constructor does all the
 * splitting and throws CommandError with kExitUsage on a bad option; has and value then look up
 * the stored result.
 */
#include "host/cli/commands/arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "host/cli/command_error.h"

Arguments::Arguments(const std::vector<std::string>& args, const OptionDescriptions& acceptedOptions) {
    bool onlyPositionals = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything under three characters or without a leading "--" is positional, so "-" and "-5"
        // are too.
        if (onlyPositionals || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (arg == "--") {
                onlyPositionals = true;
                continue;
            }
            positionals_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        // Only the first equals sign splits: "--a=b=c" gives the value "b=c".
        const size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (acceptedOptions.flags.count(name)) {
            if (inlineValue) throw CommandError(kExitUsage, "option --" + name + " takes no value");
            options_[name] = "1";
        } else if (acceptedOptions.withValue.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) throw CommandError(kExitUsage, "option --" + name + " needs a value");
                // The next argument is taken as it stands, even with leading dashes, and is
                // skipped by the loop.
                value = args[++i];
            }
            options_[name] = value;
        } else {
            throw CommandError(kExitUsage, "unknown option --" + name);
        }
    }
}

bool Arguments::has(const std::string& name) const { return options_.count(name) != 0; }

// An absent option and an empty value both give an empty string; has tells them apart.
std::string Arguments::value(const std::string& name) const {
    auto found = options_.find(name);
    return found == options_.end() ? std::string() : found->second;
}

bool Arguments::parseInt(const std::string& text, long long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Refuses overflow through errno and trailing text such as "12x"; *value then stays unchanged.
    if (errno != 0 || *end != '\0') return false;
    *value = parsed;
    return true;
}

bool Arguments::parseFloat(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan", so these need a test of their own.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}
