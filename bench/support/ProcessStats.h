#pragma once
// Measures of the program's processes for the benchmarks that run it: its
// process tree, their CPU time and their proportional memory (PSS), from /proc.
#include "support/ProcessTree.h"

#include <QElapsedTimer>
#include <vector>

namespace quillet::bench {

using quillet::test::processTree;
// CPU seconds (user + system) used so far by the processes of the tree.
double cpuSeconds(const std::vector<int>& tree);
// PSS of the processes of the tree, in MiB.
double pssMiB(const std::vector<int>& tree);
// Private memory (clean and dirty, Private_* of smaps_rollup) of one process, in MiB.
double privateMiB(int pid);
// The sum of the smaps_rollup lines of one process that start with field, in MiB.
double smapsMiB(int pid, const char* field);

// CPU of a process tree over a stretch of wall time.
class CpuWindow {
public:
    void begin(int pid)
    {
        m_tree = processTree(pid);
        m_cpu = cpuSeconds(m_tree);
        m_start.clear();
        for (int p : m_tree)
            m_start.push_back(cpuSeconds({ p }));
        m_wall.start();
    }
    bool begun() const { return m_wall.isValid(); }
    double percent() const
    {
        const double wall = static_cast<double>(m_wall.elapsed()) / 1000;
        return wall > 0 ? (cpuSeconds(m_tree) - m_cpu) / wall * 100 : 0;
    }
    // Each process's share, for the log: "pid name percent".
    void printShares(const char* what) const;
    double seconds() const { return static_cast<double>(m_wall.elapsed()) / 1000; }
    const std::vector<int>& tree() const { return m_tree; }

private:
    std::vector<int> m_tree;
    std::vector<double> m_start;
    double m_cpu = 0;
    QElapsedTimer m_wall;
};

} // namespace quillet::bench
