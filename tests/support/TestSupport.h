#pragma once

#include <string>

namespace testing_support {

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

/// The maintenance log as written so far.
std::string logText();

/// Runs a command and returns its exit status; its output goes to outputPath
/// when one is given.
int runCommand(const std::string& command, const std::string& outputPath = "");

/// Our own programs, as built beside the tests.
std::string packageToolPath();
std::string gamePath();
std::string sourcePath(const std::string& relative);

} // namespace testing_support
