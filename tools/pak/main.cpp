// pixaroon-pak: writes, lists and unpacks the game's "skpk" package files, and
// makes picture packages from folders of photos.

#include "PackageWriter.h"
#include "PicturePackageMaker.h"

#include "Core/Files/PakFile.h"
#include "game/library/PicturePackages.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Returns the exit status for a wrong command line, 2, so that callers can return its result
// directly; work that fails gives 1.
int usage()
{
    std::fprintf(stderr,
                 "usage: pixaroon-pak create PACKAGE (FOLDER | FILE | NAME=FILE)...\n"
                 "       pixaroon-pak list PACKAGE\n"
                 "       pixaroon-pak extract PACKAGE NAME [OUTPUT]\n"
                 "       pixaroon-pak picpak OUT.picpak FOLDER [--name NAME]\n"
                 "A folder is packed with names relative to it; a file under its own name.\n"
                 "picpak makes a picture package of the photos in FOLDER, each fitted to the\n"
                 "board; the game lists it under OUT's name up to its first \".\", and NAME\n"
                 "(default: that name) is the folder of the pictures inside the package.\n");
    return 2;
}

// Collects all sources in memory before the package is opened for writing, so a source that cannot
// be added leaves an existing package untouched. With no sources at all, the result is a package
// without files.
int create(int argc, char** argv)
{
    PackageWriter writer;
    for (int index = 3; index < argc; ++index) {
        std::string argument = argv[index];
        // The first "=" divides name from file, so the file's path may hold more of them:
        // "a.png=art/b=1.png" stores art/b=1.png as a.png. A plain path containing "=" is split in
        // the same way.
        std::size_t equals = argument.find('=');
        bool added;
        // addFile would refuse a folder too, but only with the general message below; this one
        // tells the user what to give instead.
        if (equals != std::string::npos && std::filesystem::is_directory(argument.substr(equals + 1))) {
            std::fprintf(stderr, "pixaroon-pak: %s is a folder, not a file; give the folder alone to pack what it holds\n",
                         argument.substr(equals + 1).c_str());
            return 1;
        }
        if (equals != std::string::npos)
            added = writer.addFile(argument.substr(0, equals), argument.substr(equals + 1));
        else if (std::filesystem::is_directory(argument))
            added = writer.addFolder(argument);
        else
            added = writer.addFile(std::filesystem::path(argument).filename().string(), argument);
        if (!added) {
            std::fprintf(stderr, "pixaroon-pak: cannot add %s\n", argument.c_str());
            return 1;
        }
    }
    if (!writer.write(argv[2])) {
        std::fprintf(stderr, "pixaroon-pak: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

/// picpak OUT FOLDER [--name NAME]: arguments from argv[2] on.
int picturePackage(int argc, char** argv)
{
    // argc counts the program and the command as well: 4 is OUT and FOLDER alone, 6 adds --name
    // and its value. Testing argc == 6 first keeps argv[4] within the arguments.
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--name") == 0))
        return usage();
    const std::string packagePath = argv[2];
    const std::string folder = argv[3];
    // Only the last part of the path counts, so dots in the names of parent folders cannot cut the
    // package name short.
    const std::string packageName = packageNameOf(std::filesystem::path(packagePath).filename().string());
    if (packageName.empty()) {
        std::fprintf(stderr, "pixaroon-pak: %s gives the package no name; name it NAME.picpak\n", packagePath.c_str());
        return 2;
    }
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "pixaroon-pak: %s is not a folder\n", folder.c_str());
        return 1;
    }
    // The name given with --name affects only the folder inside the package; the package's own
    // name still comes from the output file. The maker replaces blanks and commas in that folder
    // name.
    PicturePackageMaker maker(packageName, argc == 6 ? argv[5] : packageName, stderr);
    maker.addFolder(folder);
    // Checked before writing, because opening the output empties a package already there.
    if (maker.pictureCount() == 0) {
        std::fprintf(stderr, "pixaroon-pak: no picture of %s could be used; nothing written\n", folder.c_str());
        return 1;
    }
    if (!maker.write(packagePath)) {
        std::fprintf(stderr, "pixaroon-pak: cannot write %s\n", packagePath.c_str());
        return 1;
    }
    std::fprintf(stderr, "pixaroon-pak: %s holds %d pictures as the package %s\n", packagePath.c_str(),
                 maker.pictureCount(), packageName.c_str());
    return 0;
}

// Prints offset, size and name, one file a line. Ten columns hold the largest 32-bit number,
// 4294967295, so the names line up.
int list(const char* packagePath)
{
    PakFile package(packagePath);
    for (const auto& [name, entry] : package.directory())
        std::printf("%10u %10u %s\n", entry.offset, entry.size, name.c_str());
    return 0;
}

// Without an output path the content goes to stdout, so it can be piped; messages use stderr and
// do not mix with it.
int extract(const char* packagePath, const char* name, const char* outputPath)
{
    PakFile package(packagePath);
    if (!package.contains(name)) {
        std::fprintf(stderr, "pixaroon-pak: %s is not in %s\n", name, packagePath);
        return 1;
    }
    // The buffer is one byte longer than the file's content; the extra byte is not part of it, and
    // the write below leaves it out.
    std::unique_ptr<char[]> data(new char[package.size(name) + 1]);
    package.read(name, data.get());
    std::FILE* out = outputPath ? std::fopen(outputPath, "wb") : stdout;
    if (!out) {
        std::fprintf(stderr, "pixaroon-pak: cannot write %s\n", outputPath);
        return 1;
    }
    std::fwrite(data.get(), 1, package.size(name), out);
    // Only a file opened here is closed; stdout is left to the end of the program.
    if (outputPath)
        std::fclose(out);
    return 0;
}

} // namespace

// Each test checks argc before it reads argv. create needs at least the package path, which it
// uses unchecked, while picpak is passed on with any count because picturePackage checks its own.
// Whatever matches no command falls through to the usage text.
int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "create") == 0)
        return create(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "picpak") == 0)
        return picturePackage(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return list(argv[2]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "extract") == 0)
        return extract(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    return usage();
}
