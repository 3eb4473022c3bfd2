#pragma once
// Runs the registered benchmarks inside a QCoreApplication, for benchmarks that
// run Qt event loops (downloads) or child processes.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace quillet::bench {

inline int runQtBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quillet::bench
