// The password never goes over a network in the clear: with the simulated
// site reached over a real, non-loopback address (a network namespace of the
// test's own) and its bid page asking for the sign-in over plain http, the
// run ends at once as a refused sign-in with the reason, the user is told,
// and no request the site received carries the password.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/PrivateDisplay.h"
#include "support/PrivateNetwork.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Runs the simulator inside a private network namespace so the program must reach it by a
// non-loopback address, and gives it an account and one auction ending 110 s after seeding. The
// store points the sign-in at https while the bid page still asks for a sign-in over plain http,
// and a 30.00 snipe is armed on item 5301. The program is started and polled until the row ends as
// "E: 30.00" and a message is shown. The simulator's request log, sessions and bids, the message,
// the journal line and the error output are then checked for a refusal and for the absence of the
// password.
const char* kSeed = R"({
  "offset_seconds": 10805,
  "accounts": [ { "user": "anna77", "password": "Pw-in-clear-0815" } ],
  "auctions": [ { "item": 5301, "title": "Brass Compass", "start_price": "10.00", "ends_in_seconds": 110 } ]
})";

// Keeps the last line of bids.log that holds " item=<item> ", so a later entry wins. The trailing
// space stops item 5301 from matching 53010. Returns an empty string when the file cannot be
// opened or no line matches.
QString journalLine(const TempEnvironment& env, const QString& item)
{
    QFile file(env.dataHome() + QStringLiteral("/Oltrane/bids.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString found;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral(" item=") + item + QLatin1Char(' ')))
            found = line;
    }
    return found;
}

} // namespace

TEST(SecureSignIn, ABidPageAskingForTheSignInOverPlainHttpGetsNoPassword)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
    PrivateNetwork network;
    // A host that cannot create the namespace skips the test rather than failing it, and the
    // reason is reported.
    if (!network.ready())
        GTEST_SKIP() << "cannot make a private network namespace for the simulator: " << qPrintable(network.why());
    PrivateDisplay display(false);
    ASSERT_TRUE(display.ready());

    TempEnvironment env;
    SimRun sim({ QStringLiteral("--address"), network.innerAddress(), QStringLiteral("--seed"),
                   writeFile(env.root() + QStringLiteral("/seed.json"), kSeed) },
        network.inside());
    ASSERT_TRUE(sim.started());
    const QString base = sim.base();
    // Proves the site is really off loopback, since the host in the simulator's base address is
    // the namespace's inner address.
    ASSERT_EQ(QUrl(base).host(), network.innerAddress()) << qPrintable(base);
    ASSERT_TRUE(sim.get(QStringLiteral("state")).isObject())
        << "the simulator cannot be reached at " << qPrintable(base);
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, base);
        // The sign-in address is secure; the bid page asks for the sign-in all the same.
        store.writeText(Keys::kSites, QStringLiteral("SignIn"),
            QStringLiteral("https://%1:%2").arg(network.innerAddress()).arg(sim.port()));
        writeLogin(store, QStringLiteral("anna77"), QStringLiteral("Pw-in-clear-0815"));
        // A 10 s lead against an auction ending 110 s after seeding leaves roughly 100 s before
        // the run's moment, which the 40 s bound below relies on.
        writeLeadTime(store, QStringLiteral("0"), QStringLiteral("10"));
        store.writeText(Keys::item(QStringLiteral("5301")), QStringLiteral("Mybid"), QStringLiteral("S: 30.00"));
    }

    ProgramRun program({ QStringLiteral("/show") });
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    double msLeft = 0;
    // msLeft is rewritten on every report whose row already reads "E: 30.00". The value kept is
    // therefore the one read when the message also appeared, which is the moment the user was
    // told.
    const QJsonObject report = waitFor(program, 60, [&](const QJsonObject& r) {
        if (rowOf(r, QStringLiteral("5301"))[QStringLiteral("My Max Bid")].toString() != QLatin1String("E: 30.00"))
            return false;
        msLeft = sim.get(QStringLiteral("auctions/5301")).object()[QStringLiteral("time_left_ms")].toDouble();
        return !r[QStringLiteral("messages")].toArray().isEmpty();
    });
    screenshot(QStringLiteral("secure-sign-in-refused"));
    // The site showed its sign-in form on the bid page and received nothing back.
    int bidPageLoads = 0;
    for (const QJsonValue& request : sim.get(QStringLiteral("requests")).array()) {
        const QString method = request[QStringLiteral("method")].toString();
        const QString target = request[QStringLiteral("target")].toString();
        SCOPED_TRACE(qPrintable(method + QLatin1Char(' ') + target));
        // The bool adds 0 or 1. At least one GET of the MakeBid page shows the bid page was
        // reached before the refusal.
        bidPageLoads += method == QLatin1String("GET") && target.contains(QLatin1String("MfcISAPICommand=MakeBid"));
        EXPECT_EQ(method, QStringLiteral("GET"));
        // The simulator flags any request that carried a password field. Every request must also
        // be a GET, so no form body was posted.
        EXPECT_FALSE(request[QStringLiteral("password_field")].toBool());
        EXPECT_FALSE(target.contains(QLatin1String("Pw-in-clear-0815")));
    }
    EXPECT_GE(bidPageLoads, 1);
    // No session means no sign-in ever succeeded, and no bids means nothing was placed for any
    // item.
    EXPECT_TRUE(sim.get(QStringLiteral("sessions")).array().isEmpty());
    EXPECT_TRUE(sim.get(QStringLiteral("bids")).array().isEmpty());
    ASSERT_EQ(
        rowOf(report, QStringLiteral("5301"))[QStringLiteral("My Max Bid")].toString(), QStringLiteral("E: 30.00"))
        << qPrintable(QJsonDocument(report).toJson());

    // Told at once: long before the moment (10 s before the end).
    EXPECT_GT(msLeft, 40'000);
    const QJsonArray messages = report[QStringLiteral("messages")].toArray();
    // Exactly one message is allowed, so a second notice or a retry would fail here.
    ASSERT_EQ(messages.size(), 1) << qPrintable(QJsonDocument(report).toJson());
    const QString message = messages[0].toString();
    // The message is the title, a '|', then the text naming the amount and the item.
    EXPECT_TRUE(message.startsWith(QLatin1String("Quillet Sniper|Snipe of 30.00 on item 5301: ")))
        << qPrintable(message);
    EXPECT_TRUE(
        message.contains(QLatin1String("The site's sign-in page is not secure (http); your password was not sent.")))
        << qPrintable(message);
    const QString line = journalLine(env, QStringLiteral("5301"));
    EXPECT_TRUE(line.contains(QLatin1String(" outcome=signin-refused "))) << qPrintable(line);
    EXPECT_TRUE(line.contains(QLatin1String(" submitted=no "))) << qPrintable(line);
    EXPECT_TRUE(line.contains(
        QLatin1String(" reason=\"The site's sign-in page is not secure (http); your password was not sent.\"")))
        << qPrintable(line);

    // The password must not leak even into the program's own diagnostic output.
    EXPECT_FALSE(program.errorOutput().contains(QLatin1String("Pw-in-clear-0815")));
    EXPECT_TRUE(program.terminate());
    EXPECT_TRUE(sim.stop());
}
