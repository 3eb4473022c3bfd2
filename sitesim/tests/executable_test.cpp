// The quillet-sitesim program itself: first line, the demo seed, SIGTERM, bad command lines.
#include "site/ItemPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Handles for one launched simulator. When a pipe cannot be made, launch returns the defaults, and
// the test sees pid -1. When fork fails, pid is also -1, but the read ends are still set.
struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output
    int err = -1; // its standard error
};

// Puts the simulator binary in front of args as argv[0], then forks. The child copies the write
// ends of two pipes onto its standard output and error, then execs the binary. The parent keeps
// only the read ends, which firstLine and readAll drain.
Child launch(std::vector<std::string> args)
{
    args.insert(args.begin(), QUILLET_SITESIM_BIN);
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Descriptor 1 is standard output and 2 is standard error, so whatever the program prints
        // arrives on the matching pipe.
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. Status 127 then ends just the forked copy, and _exit
        // skips the parent's exit handlers in that copy.
        _exit(127);
    }
    // Closing the parent's copies of the write ends lets read return 0 once the child exits.
    // Without it, readAll would always run until its deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    return { pid, outPipe[0], errPipe[0] };
}

// Gathers output until end of file, a read error or timeoutMs, whichever comes first. Each poll
// waits at most 50 ms so the deadline is checked often, and a silent pipe just loops until it
// expires.
std::string readAll(int fd, int timeoutMs)
{
    std::string text;
    char buffer[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p { fd, POLLIN, 0 };
        if (poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    return text;
}

// Reads one byte at a time so nothing after the newline is consumed. Gives up after 10 s and
// returns whatever part of the line arrived, possibly empty.
std::string firstLine(int fd)
{
    std::string line;
    char c = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p { fd, POLLIN, 0 };
        if (poll(&p, 1, 50) <= 0)
            continue;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

// Waits up to timeoutMs for the child's end; gives its exit status, or -1 (then kills it).
int waitExit(pid_t pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // A normal exit gives its code. Death by a signal gives 128 plus the signal number, so a
        // process killed by SIGTERM (15) would report 143, not the 0 the first test expects.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // On timeout the child is killed and reaped, so no zombie outlives the test.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(Executable, ServesTheDemoSeedAndEndsOnSigterm)
{
    // Port 0 lets the program pick a free port. It announces the resulting base address as the
    // first line of standard output.
    Child sim = launch({ "--port", "0", "--seed", QUILLET_SITESIM_SEEDS "/demo.json", "--offset", "7200" });
    ASSERT_GT(sim.pid, 0);
    const std::string base = firstLine(sim.out);
    // rfind with position 0 only matches at the start, so this is a prefix test.
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
    const int port = std::stoi(base.substr(17));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::seconds(5));
    const auto auctions = client.Get("/_sim/auctions");
    ASSERT_TRUE(auctions);
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(auctions->body)).array();
    EXPECT_EQ(list.size(), 14);
    // Each condition is a bool added as 0 or 1, so the counters tally matching auctions or bids.
    int ended = 0, sellerBox = 0, soon = 0, lastSecond = 0;
    for (const auto& v : list) {
        const QJsonObject a = v.toObject();
        ended += a.value("ended").toBool();
        sellerBox += a.value("layout").toString() == QLatin1String("seller_box");
        soon += !a.value("ended").toBool() && a.value("time_left_ms").toDouble() <= 10 * 60 * 1000;
        for (const auto& b : a.value("bidders").toArray())
            lastSecond += a.value("end_ms").toDouble() - b.toObject().value("at_ms").toDouble() <= 5000;
    }
    EXPECT_EQ(ended, 2);
    EXPECT_GE(sellerBox, 3);
    EXPECT_GE(soon, 3);
    EXPECT_GE(lastSecond, 2);

    const auto state = client.Get("/_sim/state");
    ASSERT_TRUE(state);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(state->body))["offset_seconds"].toInt(), 7200);

    // A seller box page of the seed, read by the page parser.
    const auto page = client.Get("/aw-cgi/eBayISAPI.dll?ViewItem&item=110100000002");
    ASSERT_TRUE(page);
    const quillet::ItemPageFields f
        = quillet::parseItemPage(QString::fromLatin1(page->body.data(), qsizetype(page->body.size())));
    EXPECT_EQ(f.title, QStringLiteral("Art-D\u00e9co-Table-Lamp"));
    EXPECT_EQ(f.highBidder, QStringLiteral("rival_ruth"));
    // A seller box page shows its time left down to seconds.
    EXPECT_TRUE(f.timeLeft.endsWith(QLatin1String("secs"))) << f.timeLeft.toStdString();

    const auto start = std::chrono::steady_clock::now();
    kill(sim.pid, SIGTERM);
    // Exit status 0 after SIGTERM means the program ended on its own rather than being killed by
    // the signal. The next check demands it did so within 2 s.
    EXPECT_EQ(waitExit(sim.pid, 5000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    close(sim.out);
    close(sim.err);
}

TEST(Executable, RefusesBadCommandLinesAndSeeds)
{
    // mkstemp replaces the XXXXXX in place, so seedPath afterwards names the created file.
    char seedPath[] = "/tmp/sitesim-seed-XXXXXX";
    const int fd = mkstemp(seedPath);
    ASSERT_GE(fd, 0);
    const std::string bad = R"({"auctions":[{"title":"No end"}]})";
    ASSERT_EQ(write(fd, bad.data(), bad.size()), ssize_t(bad.size()));
    close(fd);

    // Status 2 marks a rejected command line, while status 1 marks a seed that cannot be read or
    // checked. "says" is a piece of text that standard error must contain.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        { { "--port", "70000" }, 2, "--port" },
        { { "--offset", "soon" }, 2, "--offset" },
        { { "--item-base", "ftp://x" }, 2, "--item-base" },
        { { "--bogus", "1" }, 2, "unknown option" },
        { { "--seed", "/nonexistent/seed.json" }, 1, "cannot read" },
        { { "--seed", seedPath }, 1, "auction 1: ends_in_seconds or ends_at is required" },
    };
    for (const auto& c : cases) {
        Child child = launch(c.args);
        ASSERT_GT(child.pid, 0);
        // The exit is awaited first, so the pipe is already at end of file and readAll returns
        // quickly.
        EXPECT_EQ(waitExit(child.pid, 5000), c.status) << c.args[0];
        const std::string err = readAll(child.err, 500);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        close(child.out);
        close(child.err);
    }
    unlink(seedPath);
}

} // namespace
