#include "Core/CommandLine.h"

#include "Core/MaintLog.h"
#include "Core/StringTokenizer.h"

#include <cstdlib>

void CommandLine::parse(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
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
    return found == options_.end() ? 0 : std::atoi(found->second.c_str());
}
