#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Files of a package: resource name ("images\\a.png") and bytes, in order.
using PackageFiles = std::vector<std::pair<std::string, std::string>>;

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
/// Writes a package of the given files with our pack tool's writer; a test
/// that cannot write it fails. Packages in the working directory must exist
/// before the first resource lookup of the process.
void writePackage(const PackageFiles& files, const std::string& path = "pak1.package");

/// The maintenance log as written so far.
std::string logText();

/// Runs a command and returns its exit status; its output goes to outputPath
/// when one is given.
int runCommand(const std::string& command, const std::string& outputPath = "");

/// How many times part stands in text (overlapping ones counted).
std::size_t occurrences(const std::string& text, const std::string& part);

/// Our own programs, as built beside the tests.
std::string packageToolPath();
std::string gamePath();
std::string sourcePath(const std::string& relative);

/// While it lives, a test run by root acts as an ordinary user (nobody), so
/// that folder permissions refuse it as they refuse a player; the test's
/// working folder is given to that user first. Run by anyone else it
/// changes nothing. Each test runs in a process of its own, so nothing else
/// runs meanwhile.
class ActingAsPlayer {
public:
    ActingAsPlayer();
    ~ActingAsPlayer();
    ActingAsPlayer(const ActingAsPlayer&) = delete;
    ActingAsPlayer& operator=(const ActingAsPlayer&) = delete;

    /// False when root could not become the ordinary user.
    bool ok() const { return ok_; }

private:
    bool switched_ = false;
    bool ok_ = true;
};

} // namespace testing_support
