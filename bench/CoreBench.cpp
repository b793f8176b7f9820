// Lookups in a package directory and parsing of INI text: both run for every
// named file the game loads.

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "PackageWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

void packageLookup(benchmark::State& state)
{
    PackageWriter writer;
    for (int i = 0; i < 500; ++i)
        writer.add("images\\UI\\Skin" + std::to_string(i) + ".png", "x");
    writer.write("bench.package");
    PakFile package("bench.package");
    int i = 0;
    // Each query spells a stored name in another letter case and with forward slashes; i wraps, so
    // i = 500 asks for skin0 again. Building the query string is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(package.contains("IMAGES/ui/skin" + std::to_string(i++ % 500) + ".PNG"));
    std::remove("bench.package");
}
BENCHMARK(packageLookup);

void iniParse(benchmark::State& state)
{
    {
        // The enclosing block destroys the stream, which flushes and closes the file before the
        // first load reads it.
        std::ofstream out("bench.ini");
        for (int s = 0; s < 100; ++s) {
            out << "[dlg_Section" << s << "]\n";
            for (int k = 0; k < 10; ++k)
                out << "Key" << k << " = value " << k << "\n";
        }
    }
    MaintLog::get(kMaintenanceLogName).mask = 0;
    for (auto _ : state) {
        // A new object each pass, so its construction and destruction are timed along with the
        // load.
        IniFile ini("bench.ini");
        ini.load();
        benchmark::DoNotOptimize(ini.sections().size());
    }
    std::remove("bench.ini");
}
BENCHMARK(iniParse);

} // namespace
