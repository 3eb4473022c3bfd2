// quillet-tool's parser commands, run as the built binary.
#include "support/ToolRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillet::test;

// runTool starts the built binary as a separate process. Stdout must be a single JSON object whose
// fields hold the page's text, plus an endtime derived from enddate.
TEST(ParseTool, ParseItemPrintsFieldsAndEndTimeAsJson)
{
    const ToolRun run = runTool(
        { QStringLiteral("parse-item"), QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/highbidder.html") });
    // The exit code is checked before any parsing, so a failed run is reported with the tool's
    // stderr instead of as broken JSON.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    // When the output is not valid JSON, the raw output is printed.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(json.value(QStringLiteral("title")).toString(), QStringLiteral("Old-Brass-Key"));
    EXPECT_EQ(json.value(QStringLiteral("bids")).toString(), QStringLiteral("3"));
    // Windows-1252 on input, UTF-8 on output: "Â£" in the page bytes leaves the pound sign.
    EXPECT_EQ(json.value(QStringLiteral("price")).toString(), QStringLiteral("GBP \u00a38.00"));
    EXPECT_EQ(json.value(QStringLiteral("timeleft")).toString(), QStringLiteral("3 hours 12 mins"));
    EXPECT_EQ(json.value(QStringLiteral("enddate")).toString(), QStringLiteral("Mar-02-07 09:15:00"));
    EXPECT_EQ(json.value(QStringLiteral("highbidder")).toString(), QStringLiteral("me_buyer"));
    // endtime is enddate rewritten as year-month-day: "Mar-02-07 09:15:00" gives "2007-03-02
    // 09:15:00".
    EXPECT_EQ(json.value(QStringLiteral("endtime")).toString(), QStringLiteral("2007-03-02 09:15:00"));
}

// An error page still exits with 0. Its fields hold whatever text the page had, and endtime is
// JSON null because "(Info not found)" is not a date.
TEST(ParseTool, ParseItemGivesNullEndTimeForAnErrorPage)
{
    const ToolRun run = runTool(
        { QStringLiteral("parse-item"), QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/error.html") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json.value(QStringLiteral("enddate")).toString(), QStringLiteral("(Info not found)"));
    EXPECT_TRUE(json.value(QStringLiteral("endtime")).isNull());
    EXPECT_EQ(json.value(QStringLiteral("price")).toString(), QStringLiteral("Sold"));
}

TEST(ParseTool, DateCommandsPrintOrFail)
{
    // The day past February's end rolls over: the 30th of 2007's 28-day February comes out two
    // days into March.
    ToolRun run = runTool({ QStringLiteral("item-date"), QStringLiteral("Feb-30-07 12:00:00") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "2007-03-02 12:00:00\n");

    run = runTool({ QStringLiteral("site-date"), QStringLiteral("September 3 2007 07:05:00") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "2007-09-03 07:05:00\n");

    // Both date commands fail alike on text that is not a date: exit code 1, nothing on stdout,
    // and exactly one stderr line beginning with the tool's name.
    for (const char* command : { "item-date", "site-date" }) {
        run = runTool({ QLatin1String(command), QStringLiteral("(Info not found)") });
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(run.out.isEmpty()) << command;
        EXPECT_TRUE(run.err.startsWith("quillet-tool: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }

    // A page file that cannot be read also ends with exit code 1 and prints no JSON.
    run = runTool({ QStringLiteral("parse-item"), QStringLiteral("/nonexistent/page.html") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
}
