// The login manager's sleep inhibitor over a real private D-Bus daemon, with
// the stand-in login manager of tests/support answering: what is asked for,
// that the descriptor is held until release and then closed (the login
// manager's end of the pipe sees end-of-file), and a single notice when there
// is no login manager to ask.
#include "support/EventWait.h"
#include "support/LoginManagerBus.h"
#include "upkeep/LoginManagerInhibitor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

QDBusConnection connectTo(const QString& address, const QString& name)
{
    return QDBusConnection::connectToBus(address, name);
}

TEST(LoginManagerInhibitor, HoldsTheDescriptorUntilReleasedThenClosesIt)
{
    LoginManagerBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon or the fake login manager did not start";
    QStringList told;
    LoginManagerInhibitor inhibitor(
        connectTo(bus.address(), QStringLiteral("held")), [&](const QString& line) { told << line; });

    inhibitor.hold(QStringLiteral("A snipe is due"));
    // A second hold while the first is asked or held asks nothing more.
    inhibitor.hold(QStringLiteral("A snipe is due"));
    ASSERT_TRUE(bus.waitForLine(QStringLiteral("inhibit 1 "), 20)) << qPrintable(bus.lines().join('\n'));
    EXPECT_EQ(bus.linesStartingWith(QStringLiteral("inhibit 1 ")).value(0),
        QStringLiteral("inhibit 1 what=sleep:idle who=Quillet Sniper why=A snipe is due mode=block"));
    ASSERT_TRUE(waitUntil([&] { return inhibitor.held(); }, 20));
    EXPECT_TRUE(bus.linesStartingWith(QStringLiteral("released")).isEmpty());

    inhibitor.release();
    EXPECT_FALSE(inhibitor.held());
    ASSERT_TRUE(bus.waitForLine(QStringLiteral("released 1"), 20)) << qPrintable(bus.lines().join('\n'));

    // Taken again on the next hold.
    inhibitor.hold(QStringLiteral("A bid is under way"));
    ASSERT_TRUE(bus.waitForLine(QStringLiteral("inhibit 2 "), 20));
    EXPECT_TRUE(
        bus.linesStartingWith(QStringLiteral("inhibit 2 ")).value(0).contains(QLatin1String("why=A bid is under way")));
    EXPECT_EQ(bus.linesStartingWith(QStringLiteral("inhibit")).size(), 2);
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join('\n'));
}

TEST(LoginManagerInhibitor, AReleaseBeforeTheAnswerClosesTheDescriptorOnArrival)
{
    LoginManagerBus bus;
    ASSERT_TRUE(bus.started());
    LoginManagerInhibitor inhibitor(connectTo(bus.address(), QStringLiteral("early")), [](const QString&) {});
    QSignalSpy answered(&inhibitor, &LoginManagerInhibitor::answered);
    inhibitor.hold(QStringLiteral("A snipe is due"));
    inhibitor.release();
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }, 20));
    EXPECT_FALSE(inhibitor.held());
    EXPECT_TRUE(bus.waitForLine(QStringLiteral("released 1"), 20)) << qPrintable(bus.lines().join('\n'));
}

// A new reason takes a new inhibitor, and the old one goes once it holds.
TEST(LoginManagerInhibitor, ANewReasonTakesANewInhibitorAndLetsGoOfTheOld)
{
    LoginManagerBus bus;
    ASSERT_TRUE(bus.started());
    LoginManagerInhibitor inhibitor(connectTo(bus.address(), QStringLiteral("reasons")), [](const QString&) {});
    inhibitor.hold(QStringLiteral("A snipe is due at 12:04"));
    ASSERT_TRUE(waitUntil([&] { return inhibitor.held(); }, 20));
    inhibitor.hold(QStringLiteral("A snipe is due at 12:04"));
    inhibitor.hold(QStringLiteral("A bid is under way"));
    ASSERT_TRUE(bus.waitForLine(QStringLiteral("released 1"), 20)) << qPrintable(bus.lines().join('\n'));
    EXPECT_TRUE(bus.linesStartingWith(QStringLiteral("inhibit 1 "))
                    .value(0)
                    .contains(QLatin1String("why=A snipe is due at 12:04")));
    EXPECT_TRUE(
        bus.linesStartingWith(QStringLiteral("inhibit 2 ")).value(0).contains(QLatin1String("why=A bid is under way")));
    EXPECT_EQ(bus.linesStartingWith(QStringLiteral("inhibit")).size(), 2);
    EXPECT_TRUE(inhibitor.held());
    EXPECT_TRUE(bus.linesStartingWith(QStringLiteral("released 2")).isEmpty());
    inhibitor.release();
    EXPECT_TRUE(bus.waitForLine(QStringLiteral("released 2"), 20));
}

// A login manager that takes its name after the program asked is used then,
// with the reason wanted at that time.
TEST(LoginManagerInhibitor, ALoginManagerThatAppearsLaterIsUsed)
{
    LoginManagerBus bus(false);
    ASSERT_TRUE(bus.started());
    QStringList told;
    LoginManagerInhibitor inhibitor(
        connectTo(bus.address(), QStringLiteral("late")), [&](const QString& line) { told << line; });
    inhibitor.hold(QStringLiteral("A snipe is due at 12:04"));
    ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }, 20));
    inhibitor.hold(QStringLiteral("A snipe is due at 12:10"));
    ASSERT_TRUE(bus.startLoginManager());
    ASSERT_TRUE(bus.waitForLine(QStringLiteral("inhibit 1 "), 20)) << qPrintable(bus.lines().join('\n'));
    EXPECT_TRUE(bus.linesStartingWith(QStringLiteral("inhibit 1 "))
                    .value(0)
                    .contains(QLatin1String("why=A snipe is due at 12:10")));
    ASSERT_TRUE(waitUntil([&] { return inhibitor.held(); }, 20));
    EXPECT_EQ(told.size(), 1);
    inhibitor.release();
    EXPECT_TRUE(bus.waitForLine(QStringLiteral("released 1"), 20));
}

struct MissingCase {
    const char* name;
    bool busRuns; // a bus without anybody owning the login manager's name, or no bus at all
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginManagerMissing : public ::testing::TestWithParam<MissingCase> { };

TEST_P(LoginManagerMissing, SaysSoOnceAndGoesOn)
{
    LoginManagerBus bus(false);
    ASSERT_TRUE(bus.started());
    const QString address = GetParam().busRuns ? bus.address() : QStringLiteral("unix:path=/nonexistent/bus");
    QStringList told;
    LoginManagerInhibitor inhibitor(
        connectTo(address, QString::fromLatin1(GetParam().name)), [&](const QString& line) { told << line; });
    inhibitor.hold(QStringLiteral("A snipe is due"));
    ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }, 20));
    for (int i = 0; i < 3; ++i) {
        inhibitor.release();
        inhibitor.hold(QStringLiteral("A snipe is due"));
    }
    // Once told, later holds ask nothing: no second notice can be on its way.
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join('\n'));
    EXPECT_TRUE(told.value(0).startsWith(QLatin1String("Quillet Sniper: no login manager")))
        << qPrintable(told.value(0));
    EXPECT_FALSE(inhibitor.held());
}

INSTANTIATE_TEST_SUITE_P(Buses, LoginManagerMissing,
    ::testing::Values(MissingCase { "NameNotOwned", true }, MissingCase { "NoBus", false }),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
