// pixaroon-pak: writes, lists and unpacks the game's "skpk" package files.

#include "PackageWriter.h"

#include "Core/PakFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: pixaroon-pak create PACKAGE (FOLDER | FILE | NAME=FILE)...\n"
                 "       pixaroon-pak list PACKAGE\n"
                 "       pixaroon-pak extract PACKAGE NAME [OUTPUT]\n"
                 "A folder is packed with names relative to it; a file under its own name.\n");
    return 2;
}

int create(int argc, char** argv)
{
    PackageWriter writer;
    for (int index = 3; index < argc; ++index) {
        std::string argument = argv[index];
        std::size_t equals = argument.find('=');
        bool added;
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

int list(const char* packagePath)
{
    PakFile package(packagePath);
    for (const auto& [name, entry] : package.directory())
        std::printf("%10u %10u %s\n", entry.offset, entry.size, name.c_str());
    return 0;
}

int extract(const char* packagePath, const char* name, const char* outputPath)
{
    PakFile package(packagePath);
    if (!package.contains(name)) {
        std::fprintf(stderr, "pixaroon-pak: %s is not in %s\n", name, packagePath);
        return 1;
    }
    std::unique_ptr<char[]> data(new char[package.size(name) + 1]);
    package.read(name, data.get());
    std::FILE* out = outputPath ? std::fopen(outputPath, "wb") : stdout;
    if (!out) {
        std::fprintf(stderr, "pixaroon-pak: cannot write %s\n", outputPath);
        return 1;
    }
    std::fwrite(data.get(), 1, package.size(name), out);
    if (outputPath)
        std::fclose(out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "create") == 0)
        return create(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return list(argv[2]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "extract") == 0)
        return extract(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    return usage();
}
