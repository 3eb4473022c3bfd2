/*
 * Reads figures for a list of pids from Linux /proc: CPU ticks from stat, and PSS and private
 * memory from smaps_rollup. A pid whose file cannot be opened, such as one that has already
 * exited, adds nothing. CpuWindow::printShares pairs each pid of m_tree with the m_start entry at
 * the same index, so begin must have run first.
 */
#include "support/ProcessStats.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace quillet::bench {

double cpuSeconds(const std::vector<int>& tree)
{
    double ticks = 0;
    for (int pid : tree) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // Reading starts after the last ')' and the blank after it, because the command name in
        // parentheses may itself hold blanks or ')'. From there, the state field is index 0.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
        if (fields.size() > 12)
            ticks += fields[11].toDouble() + fields[12].toDouble();
    }
    // Clock ticks become seconds at the kernel's tick rate; 250 ticks at 100 per second give 2.5
    // s.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double pssMiB(const std::vector<int>& tree)
{
    double kib = 0;
    for (int pid : tree) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                kib += line.mid(4).trimmed().split(' ').value(0).toDouble();
        }
    }
    return kib / 1024;
}

double privateMiB(int pid)
{
    return smapsMiB(pid, "Private_");
}

double smapsMiB(int pid, const char* field)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    double kib = 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith(field))
            kib += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return kib / 1024;
}

void CpuWindow::printShares(const char* what) const
{
    const double wall = static_cast<double>(m_wall.elapsed()) / 1000;
    for (size_t i = 0; i < m_tree.size(); ++i) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(m_tree[i]));
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray("?");
        std::fprintf(stderr, "%s: %d %s %.2f %%\n", what, m_tree[i], name.constData(),
            (cpuSeconds({ m_tree[i] }) - m_start[i]) / wall * 100);
    }
}

} // namespace quillet::bench
