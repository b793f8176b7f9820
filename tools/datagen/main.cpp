// pixaroon-datagen: paints, renders and synthesises the game's data (fonts,
// skins, cursors, screen pictures, sounds and the picture packages) into an
// output folder.

#include "ContentGenerator.h"

#include <cstdio>
#include <cstring>
#include <string>

// Returns the exit status for a bad command line, so main can end with it directly; 1 is kept for
// a failed run.
int usage()
{
    std::fprintf(stderr, "usage: pixaroon-datagen [--fonts FOLDER] OUTPUT_FOLDER\n"
                         "Writes the game's generated data into OUTPUT_FOLDER (content/, pictures/, packages/).\n"
                         "FOLDER holds the DejaVu TrueType faces (default %s).\n",
                 kDefaultFontFolder);
    return 2;
}

int main(int argc, char** argv)
{
    std::string fontFolder = kDefaultFontFolder;
    std::string output;
    // The folder after --fonts is consumed by the ++i. A trailing --fonts fails the first test
    // and, starting with '-', the second as well, so it ends in usage(); so does a second output
    // folder.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc)
            fontFolder = argv[++i];
        else if (output.empty() && argv[i][0] != '-')
            output = argv[i];
        else
            return usage();
    }
    // An empty argument passes the loop but leaves output empty, and is caught here.
    if (output.empty())
        return usage();
    ContentGenerator generator(output, fontFolder);
    if (!generator.run())
        return 1;
    std::printf("pixaroon-datagen: %zu files and the picture packages written to %s\n", generator.written().size(),
                output.c_str());
    return 0;
}
