// The real program meets an item page that asks for a sign-in: it signs out
// and in again through its hidden browser (the simulator plays the sign-in
// server), with the stay-signed-in box unchecked and the password only in the
// form, and its next read of the item carries the new sign-in.
//
// The item server here is a small loopback stub that shares the simulator's
// host, so it receives the browser's cookie through the program's downloads
// and can tell a signed-in read from an anonymous one.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramRun.h"
#include "support/SimRun.h"
#include "support/SiteSetup.h"
#include "support/StateReports.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

const QString kPassword = QStringLiteral("Pw-secret-4711");
const QByteArray kItemTarget = "/aw-cgi/eBayISAPI.dll?ViewItem&item=42";

const char* kSeed = R"({ "accounts": [ { "user": "anna77", "password": "Pw-secret-4711" } ] })";

QString rowState(const QJsonObject& report)
{
    const QJsonArray rows = report[QStringLiteral("rows")].toArray();
    return rows.isEmpty() ? QString() : rows[0][QStringLiteral("A")].toString();
}

} // namespace

TEST(SignInRenewal, ItemPageAskingForSignInIsAnsweredThroughTheHiddenBrowser)
{
    TempEnvironment env;
    const QString seedFile = writeFile(env.root() + QStringLiteral("/seed.json"), kSeed);
    SimRun sim({ QStringLiteral("--seed"), seedFile });
    ASSERT_TRUE(sim.started());

    QFile fixture(QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/plain.html"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray itemPage = fixture.readAll();
    LoopbackHttpServer items;
    ASSERT_TRUE(items.isListening());
    items.route(kItemTarget, [&itemPage](const HttpRequest& request) {
        if (request.header("cookie").contains("sid="))
            return HttpResponse::page(itemPage);
        return HttpResponse::page("<html><head><title>eBay - Sign In</title></head><body>"
                                  "<script>var pageName=\"PageSignIn\";</script><h1>Sign In</h1></body></html>");
    });
    {
        SettingsStore store(env.storePath());
        pointSitesAt(store, sim.base());
        store.writeText(Keys::kSites, QStringLiteral("Item"), items.url(QString()));
        ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), kPassword));
        store.writeText(Keys::item(QStringLiteral("42")), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
    }

    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    // The first read meets the sign-in page; the row fails and is read again, signed in.
    const QJsonObject report = waitFor(program, 60, [](const QJsonObject& r) {
        return rowState(r) == QLatin1String("R") && r[QStringLiteral("status3")].toString() == QLatin1String(" ");
    });
    EXPECT_EQ(rowState(report), QStringLiteral("R")) << qPrintable(QJsonDocument(report).toJson());
    EXPECT_EQ(report[QStringLiteral("status3")].toString(), QStringLiteral(" "));
    ASSERT_FALSE(report[QStringLiteral("rows")].toArray().isEmpty());
    EXPECT_EQ(report[QStringLiteral("rows")].toArray()[0][QStringLiteral("High Bidder")].toString(),
        QStringLiteral("anna77"));

    int anonymous = 0;
    int signedIn = 0;
    for (const HttpRequest& request : items.requests()) {
        if (request.target == kItemTarget)
            (request.header("cookie").contains("sid=") ? signedIn : anonymous) += 1;
    }
    EXPECT_GE(anonymous, 1);
    EXPECT_GE(signedIn, 1);

    // Signed in by the program's browser, with the stay-signed-in box unchecked.
    const QJsonArray sessions = sim.get(QStringLiteral("sessions")).array();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0][QStringLiteral("state")].toString(), QStringLiteral("active"));
    EXPECT_FALSE(sessions[0][QStringLiteral("keep_signed_in")].toBool());

    // The sign-out page first; the password in no address, report or output.
    QStringList targets;
    for (const QJsonValue& r : sim.get(QStringLiteral("requests")).array())
        targets << r[QStringLiteral("method")].toString() + QLatin1Char(' ') + r[QStringLiteral("target")].toString();
    EXPECT_TRUE(targets.contains(QStringLiteral("GET /ws/eBayISAPI.dll?SignOutConfirm")))
        << qPrintable(targets.join(QLatin1Char('\n')));
    for (const QString& target : targets)
        EXPECT_FALSE(target.contains(kPassword)) << qPrintable(target);
    for (const HttpRequest& request : items.requests())
        EXPECT_FALSE(request.target.contains(kPassword.toUtf8()));
    EXPECT_FALSE(QJsonDocument(report).toJson().contains(kPassword.toUtf8()));

    ASSERT_TRUE(program.terminate());
    EXPECT_FALSE(program.errorOutput().contains(kPassword));
}
