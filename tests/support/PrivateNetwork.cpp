/*
 * Builds a network namespace joined to the current one by a veth pair, using the ip command, and
 * removes it again in the destructor. The constructor checks for root and the ip binary, clears
 * namespaces left by dead processes, then runs a chain of ip commands. Each command goes through
 * run(), which records the failing command and its output in m_why. m_made means the namespace
 * exists, so remove() deletes it even when later steps failed; m_ready is true only when every
 * step succeeded.
 */
#include "PrivateNetwork.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

namespace quillet::test {

PrivateNetwork::PrivateNetwork()
{
    // Failures before the namespace is added leave m_made false, so the destructor then does
    // nothing.
    if (::geteuid() != 0) {
        m_why = QStringLiteral("making a network namespace needs root");
        return;
    }
    m_ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    // Falls back to the sbin folders, which a non-root PATH often lacks.
    if (m_ip.isEmpty())
        m_ip = QStandardPaths::findExecutable(
            QStringLiteral("ip"), { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    if (m_ip.isEmpty()) {
        m_why = QStringLiteral("the ip command (iproute2) is not installed");
        return;
    }
    removeLeftovers();
    // Names and a /30 of its own per process, so that runs side by side do not meet.
    const qint64 pid = ::getpid();
    const int block = int(pid % 64) * 4;
    m_namespace = QStringLiteral("quillet-test-%1").arg(pid);
    m_outerLink = QStringLiteral("qto%1").arg(pid);
    const QString innerLink = QStringLiteral("qti%1").arg(pid);
    m_outer = QStringLiteral("198.51.100.%1").arg(block + 1);
    m_inner = QStringLiteral("198.51.100.%1").arg(block + 2);
    // Only a failed namespace add returns before m_made is set; from here on the destructor
    // removes what was made.
    if (!run({ QStringLiteral("netns"), QStringLiteral("add"), m_namespace }))
        return;
    m_made = true;
    // The && chain stops at the first failing step, whose message stays in m_why.
    m_ready = run({ QStringLiteral("link"), QStringLiteral("add"), m_outerLink, QStringLiteral("type"),
                  QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), innerLink })
        && run({ QStringLiteral("link"), QStringLiteral("set"), innerLink, QStringLiteral("netns"), m_namespace })
        && run({ QStringLiteral("addr"), QStringLiteral("add"), m_outer + QStringLiteral("/30"), QStringLiteral("dev"),
            m_outerLink })
        && run({ QStringLiteral("link"), QStringLiteral("set"), m_outerLink, QStringLiteral("up") })
        && run({ QStringLiteral("-n"), m_namespace, QStringLiteral("addr"), QStringLiteral("add"),
            m_inner + QStringLiteral("/30"), QStringLiteral("dev"), innerLink })
        && run({ QStringLiteral("-n"), m_namespace, QStringLiteral("link"), QStringLiteral("set"), innerLink,
            QStringLiteral("up") })
        && run({ QStringLiteral("-n"), m_namespace, QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
            QStringLiteral("up") });
}

PrivateNetwork::~PrivateNetwork()
{
    remove();
}

QStringList PrivateNetwork::inside() const
{
    // A caller puts this list before its program and arguments, giving "ip netns exec <namespace>
    // program ...".
    return { m_ip, QStringLiteral("netns"), QStringLiteral("exec"), m_namespace };
}

bool PrivateNetwork::run(const QStringList& arguments)
{
    QProcess ip;
    // Merged so that error text from either stream ends up in m_why.
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(m_ip, arguments);
    // A command that hangs is killed so it cannot outlive the test.
    if (!ip.waitForStarted(10'000) || !ip.waitForFinished(20'000)) {
        ip.kill();
        ip.waitForFinished(5'000);
        m_why = QStringLiteral("ip %1: did not run").arg(arguments.join(QLatin1Char(' ')));
        return false;
    }
    if (ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0) {
        m_why = QStringLiteral("ip %1: %2")
                    .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(ip.readAll()).trimmed());
        return false;
    }
    return true;
}

// A test that was killed leaves its namespace and link behind: those of
// processes that are gone are removed, so their addresses cannot clash.
void PrivateNetwork::removeLeftovers()
{
    QProcess ip;
    ip.start(m_ip, { QStringLiteral("netns"), QStringLiteral("list") });
    if (!ip.waitForFinished(10'000)) {
        ip.kill();
        ip.waitForFinished(5'000);
        return;
    }
    static const QRegularExpression name(QStringLiteral("^quillet-test-(\\d+)\\b"));
    for (const QString& line : QString::fromLocal8Bit(ip.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = name.match(line);
        // /proc/<pid> exists for a live process, so namespaces of tests still running are skipped.
        if (!m.hasMatch() || QFileInfo::exists(QStringLiteral("/proc/") + m.captured(1)))
            continue;
        // Both names are rebuilt from the pid in the same way the constructor builds them.
        run({ QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("qto") + m.captured(1) });
        run({ QStringLiteral("netns"), QStringLiteral("del"), QStringLiteral("quillet-test-") + m.captured(1) });
    }
    // Failures during this cleanup are not reported as the reason, since they do not stop this
    // network from being made.
    m_why.clear();
}

void PrivateNetwork::remove()
{
    // Guarded and reset so that a second call does nothing.
    if (!m_made)
        return;
    m_made = false;
    // Removing one end of the pair removes the other; the namespace goes last.
    const QString why = m_why;
    run({ QStringLiteral("link"), QStringLiteral("del"), m_outerLink });
    run({ QStringLiteral("netns"), QStringLiteral("del"), m_namespace });
    m_why = why;
}

} // namespace quillet::test
