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

/// A small tmpfs mounted on folder (made when missing) and filled to the
/// last byte, for the length of a test: writes there fail as on a full
/// disk. Mounting needs root; elsewhere ok() is false and the test skips.
/// A few bytes of the files to keep are written first, with written().
class FullDisk {
public:
    explicit FullDisk(const std::string& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return mounted_; }
    /// Writes path (inside the folder) before the disk is filled; false when
    /// that fails.
    bool written(const std::string& path, const std::string& bytes);
    /// Fills what is left with one file; true when a write then failed
    /// with ENOSPC.
    bool fill();

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace testing_support
