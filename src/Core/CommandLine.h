#pragma once

#include <map>
#include <string>
#include <vector>

/// The program's arguments: flags (-w, sound+, sound-), string options
/// (bpp=16) and plain names. Everything but "-x" flags is logged at Inform.
class CommandLine {
public:
    void setDefault(const std::string& name, const std::string& value) { options_[name] = value; }
    void parse(int argc, char** argv);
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
