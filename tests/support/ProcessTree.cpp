/*
 * Finds a process's descendants by scanning /proc and matching each process's parent pid against
 * those already found. It also counts the descendants that run the QtWebEngine helper program.
 */
#include "support/ProcessTree.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>

namespace quillet::test {

std::vector<int> processTree(int root)
{
    std::vector<int> tree { root };
    bool grew = true;
    // Rescans until a pass adds nothing, since /proc order need not put parents before their
    // children.
    while (grew) {
        grew = false;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const int pid = entry.toInt(&number);
            if (!number || std::find(tree.begin(), tree.end(), pid) != tree.end())
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // The parent's pid is the second field after the name in brackets.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && std::find(tree.begin(), tree.end(), fields[1].toInt()) != tree.end()) {
                tree.push_back(pid);
                grew = true;
            }
        }
    }
    return tree;
}

int browserEngineProcesses(int root)
{
    int count = 0;
    for (int pid : processTree(root)) {
        // The root itself is not counted, only processes below it.
        if (pid == root)
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        // The program's path is the first of the NUL-separated arguments.
        const QByteArray program = commandLine.readAll().split('\0').value(0);
        // Accepts the helper named by a path or by its bare name.
        if (program.endsWith("/QtWebEngineProcess") || program == "QtWebEngineProcess")
            ++count;
    }
    return count;
}

} // namespace quillet::test
