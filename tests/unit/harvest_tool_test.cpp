// quillet-tool harvest, run as the built binary on a saved result page.
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

const QString kPage = QStringLiteral(QUILLET_SOURCE_DIR "/tests/fixtures/pages/search-results.html");

// quillet-tool harvest with the arguments.
test::ToolRun harvest(const QStringList& args)
{
    return test::runTool(QStringList { QStringLiteral("harvest") } + args);
}

// Each expected line is a number, a tab and a name, ended by a line feed; the cases below expect
// these lines joined in this fixed order.
const QString kLamp = QStringLiteral("110100000002\tArt-D\u00e9co-Lamp_W0\n");
const QString kDesk = QStringLiteral("110100000012\tDesk-Lamp_W0\n");
const QString kFloor = QStringLiteral("110100000013\tFloor-Lamp_W0\n");

} // namespace

TEST(HarvestTool, PrintsWhatTheAgentWouldAdd)
{
    test::TempEnvironment env; // the default item server comes from an empty store
    struct Case {
        const char* what;
        QStringList args;
        QString out;
    };
    // Links are read two per item, so --items 1 reads two links, 1.5 reads three and 2 reads four.
    // The picture link and the text link of the first item give a single line, so four links yield
    // three lines, and the default of five items still yields only those three. The 1.5 case puts
    // the page after the option, so its position does not matter, and 0 prints nothing yet still
    // exits 0.
    const Case cases[] = {
        // The picture link repeats the first item and uses up a round; the
        // item is printed once, as it is added once.
        { "five items by default", { kPage }, kLamp + kDesk + kFloor },
        { "two items: four links", { kPage, QStringLiteral("--items"), QStringLiteral("2") }, kLamp + kDesk + kFloor },
        { "one item: two links", { kPage, QStringLiteral("--items"), QStringLiteral("1") }, kLamp },
        { "1.5 items: three links", { QStringLiteral("--items"), QStringLiteral("1.5"), kPage }, kLamp + kDesk },
        { "no items", { kPage, QStringLiteral("--items"), QStringLiteral("0") }, QString() },
        { "another item server", { kPage, QStringLiteral("--item-base"), QStringLiteral("http://127.0.0.1:8080") },
            QStringLiteral("110100000011\tOil-Lamp_W0\n") },
    };
    for (const Case& c : cases) {
        const test::ToolRun run = harvest(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.errText().toStdString();
        EXPECT_EQ(run.outText(), c.out) << c.what;
    }
}

TEST(HarvestTool, ItemServerComesFromTheStore)
{
    test::TempEnvironment env;
    {
        // The block ends the store object before the tool runs, so the tool process opens the
        // store only after this write. The trailing slash gives the same line as the --item-base
        // case without one.
        SettingsStore store(env.storePath());
        store.writeText(Keys::kSites, QStringLiteral("Item"), QStringLiteral("http://127.0.0.1:8080/"));
    }
    const test::ToolRun run = harvest({ kPage });
    EXPECT_EQ(run.exitCode, 0) << run.errText().toStdString();
    EXPECT_EQ(run.outText(), QStringLiteral("110100000011\tOil-Lamp_W0\n"));
}

TEST(HarvestTool, BadCommandLinesFailWithOneLine)
{
    test::TempEnvironment env;
    // The cases are no page, an option with no value, a value that is not a number, an unknown
    // option, a second page and a page that cannot be opened. Each must exit 1, print nothing on
    // standard output and write exactly one prefixed line on standard error.
    const QStringList cases[] = {
        {},
        { kPage, QStringLiteral("--items") },
        { kPage, QStringLiteral("--items"), QStringLiteral("many") },
        { kPage, QStringLiteral("--colour"), QStringLiteral("red") },
        { kPage, kPage },
        { QStringLiteral("/nonexistent/results.html") },
    };
    for (const QStringList& args : cases) {
        const test::ToolRun run = harvest(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.errText().count(QLatin1Char('\n')), 1) << run.errText().toStdString();
        EXPECT_TRUE(run.errText().startsWith(QLatin1String("quillet-tool: "))) << run.errText().toStdString();
    }
}
