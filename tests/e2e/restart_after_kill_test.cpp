// The real program killed with SIGKILL and started again at once, a hundred
// times: every start comes up (prints that it runs and answers a state
// request), none ends at once or in silence.
#include "store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace quillet;
using namespace quillet::test;

TEST(RestartAfterKill, AHundredKillAndRestartCyclesAllComeUp)
{
    TempEnvironment env;
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
    }
    constexpr int kCycles = 100;
    // The whole loop is bounded; a start that does not come up is told with its output.
    const QDeadlineTimer deadline(std::chrono::minutes(15));
    int started = 0;
    int cameUp = 0;
    QStringList failures;
    // The copy killed last: not reaped until the next one has decided, so the
    // next start meets a dead process's lock and socket as after `kill -9`.
    std::unique_ptr<ProgramRun> killed;
    for (int cycle = 1; cycle <= kCycles && !deadline.hasExpired(); ++cycle) {
        auto program = std::make_unique<ProgramRun>();
        ++started;
        const bool running = program->waitUntilRunning(std::chrono::seconds(30));
        const bool answers = running && !program->report(std::chrono::seconds(10)).isEmpty();
        killed.reset();
        if (answers) {
            ++cameUp;
        } else {
            program->waitForExit(std::chrono::milliseconds(0));
            failures << QStringLiteral("start %1: %2, exit code %3, stderr: %4")
                            .arg(cycle)
                            .arg(running ? QStringLiteral("no state report") : QStringLiteral("never ran"))
                            .arg(program->exitCode())
                            .arg(program->errorOutput());
        }
        if (program->pid() > 0)
            ::kill(static_cast<pid_t>(program->pid()), SIGKILL);
        killed = std::move(program);
    }
    killed.reset();
    std::printf("restarts after kill -9 that came up: %d of %d started (%d planned)\n", cameUp, started, kCycles);
    RecordProperty("came_up", cameUp);
    EXPECT_EQ(started, kCycles) << "the loop ran out of time";
    EXPECT_EQ(cameUp, kCycles) << qPrintable(failures.join(QLatin1Char('\n')));
}
