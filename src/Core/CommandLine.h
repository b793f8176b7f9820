#pragma once

#include <map>
#include <string>
#include <vector>

/// The program's arguments: flags (-w, sound+, sound-), string options
/// (bpp=16) and plain names. Everything but "-x" flags is logged at Inform.
class CommandLine {
public:
    void setDefault(const std::string& name, const std::string& value) { options_[name] = value; }
    /// Parses argv[1] to argv[argc - 1].
    void parse(int argc, char** argv);
    /// Parses the arguments (without the program's name).
    void parse(const std::vector<std::string>& arguments);
    /// atoi of the string option; 0 when absent.
    int getInt(const std::string& name) const;

    const std::map<std::string, bool>& flags() const { return flags_; }
    const std::map<std::string, std::string>& options() const { return options_; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::map<std::string, bool> flags_;
    std::map<std::string, std::string> options_;
    std::vector<std::string> names_;
};

/// The arguments of a desktop program sorted by their form before any is
/// acted on. Switches: "--name" (an "=value" stays part of it) and "-x"
/// letters, as given; settings: the forms CommandLine::parse reads,
/// "name=value", "name+" and "name-" with a name of letters, digits and
/// "_"; paths: every other argument, a lone "-" included, and every argument
/// after "--", which itself is dropped. Paths are only ever names of files.
struct SortedArguments {
    std::vector<std::string> switches;
    std::vector<std::string> settings;
    std::vector<std::string> paths;
};

/// Sorts argv[1] to argv[argc - 1].
SortedArguments sortArguments(int argc, char** argv);
