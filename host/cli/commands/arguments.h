// Splits a command's arguments into positionals and options. Options are
// "--name value", "--name=value" or bare flags; which is which is given by
// the command.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The command-line options a command accepts, by name.
struct OptionDescriptions {
    std::set<std::string> withValue;  // e.g. "program"
    std::set<std::string> flags;      // e.g. "double"
};

class Arguments {
public:
    // Throws CommandError (usage) for an unknown option or a missing value.
    Arguments(const std::vector<std::string>& args, const OptionDescriptions& acceptedOptions);

    const std::vector<std::string>& positionals() const { return positionals_; }
    bool has(const std::string& name) const;
    // The option's value; empty when the option was not given.
    std::string value(const std::string& name) const;

    // Strict numbers: the whole text must be the number.
    static bool parseInt(const std::string& text, long long* value);
    static bool parseFloat(const std::string& text, double* value);

private:
    std::vector<std::string> positionals_;
    std::map<std::string, std::string> options_;
};
