/*
 * Reads program arguments in two independent ways. CommandLine::parse stores flags, options and
 * names by the form of each argument, a later one replacing an earlier one of the same name, while
 * sortArguments only groups the unchanged strings so that a caller can act on them afterwards.
 */
#include "Core/CommandLine.h"

#include "Core/MaintLog.h"
#include "Core/StringTokenizer.h"

#include <cstdlib>

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// "bpp=16", "sound+", "sound-": a name, then "=" and any value, or a sign
/// that ends the argument.
bool isSetting(const std::string& argument)
{
    std::size_t end = 0;
    while (end < argument.size() && isNameCharacter(argument[end]))
        ++end;
    // Either there is no name, as in "=16", or nothing follows it, as in "sound"; sortArguments
    // then takes the argument as a path.
    if (end == 0 || end == argument.size())
        return false;
    if (argument[end] == '=')
        return true;
    // The sign must be the last character: "sound+" stops at 5 with size 6 and passes, while
    // "my-file" stops at 2 and is no setting.
    return (argument[end] == '+' || argument[end] == '-') && end + 1 == argument.size();
}

} // namespace

void CommandLine::parse(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.emplace_back(argv[index]);
    parse(arguments);
}

void CommandLine::parse(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        // Tested before the leading dash is stripped, so "-w" sets flag w, whereas "/w" goes on
        // and ends as the name "w".
        if (argument.size() == 2 && argument[0] == '-') {
            flags_[argument.substr(1)] = true;
            continue;
        }
        std::string rest = argument;
        if (!rest.empty() && (rest[0] == '-' || rest[0] == '/'))
            rest.erase(0, 1);

        const bool hasEquals = rest.find('=') != std::string::npos;
        std::size_t sign = rest.find('+');
        if (sign == std::string::npos)
            sign = rest.find('-');
        if (!hasEquals && sign != std::string::npos && sign + 1 == rest.size()) {
            const std::string name = rest.substr(0, sign);
            const bool value = rest[sign] == '+';
            flags_[name] = value;
            maintLog(Inform, "FLAG: %s = %s", name.c_str(), value ? "True" : "False");
        } else if (hasEquals) {
            const std::string name = StringTokenizer(rest, "=").nextToken();
            // Cut at the first "=", so "a=b=c" keeps "b=c" as its value.
            const std::string value = rest.substr(rest.find('=') + 1);
            options_[name] = value;
            maintLog(Inform, "STR: %s = %s", name.c_str(), value.c_str());
        } else {
            maintLog(Inform, "NAME: %s", rest.c_str());
            names_.push_back(rest);
        }
    }
}

int CommandLine::getInt(const std::string& name) const
{
    auto found = options_.find(name);
    // Defaults lie in the same map and are found here too. Text that does not start with a number
    // also gives 0.
    return found == options_.end() ? 0 : std::atoi(found->second.c_str());
}

SortedArguments sortArguments(int argc, char** argv)
{
    SortedArguments sorted;
    bool onlyPaths = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // Tested first, so that after "--" files called "-w" or "bpp=16" can still be named; a
        // second "--" is then a path as well.
        if (onlyPaths)
            sorted.paths.push_back(argument);
        else if (argument == "--")
            onlyPaths = true;
        else if (argument.size() > 1 && argument[0] == '-')
            sorted.switches.push_back(argument);
        else if (isSetting(argument))
            sorted.settings.push_back(argument);
        else
            sorted.paths.push_back(argument);
    }
    return sorted;
}
