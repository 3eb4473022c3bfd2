// quillet-tool --help: the usage and every command, on standard output.
#include "support/ToolRun.h"

#include <gtest/gtest.h>

using namespace quillet::test;

TEST(ToolHelp, ListsEveryCommandOnStandardOutput)
{
    for (const char* option : { "--help", "-h" }) {
        SCOPED_TRACE(option);
        const ToolRun run = runTool({ QString::fromLatin1(option) });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        EXPECT_TRUE(run.outText().startsWith(QStringLiteral("Usage: quillet-tool COMMAND"))) << run.out.constData();
        for (const char* command :
            { "store list PATH", "store get PATH NAME", "store set PATH NAME TEXT", "store set-number PATH NAME N",
                "store delete-key PATH", "store export", "store import FILE", "store set-login USER", "parse-item FILE",
                "item-date TEXT", "site-date TEXT", "harvest FILE [--items N] [--item-base URL]" })
            EXPECT_TRUE(run.outText().contains(QLatin1String(command))) << command;
    }
    // Without a command it stays the one-line usage on stderr, status 1.
    const ToolRun bare = runTool({});
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_TRUE(bare.out.isEmpty());
    EXPECT_EQ(bare.errText(),
        QStringLiteral("quillet-tool: usage: quillet-tool store|parse-item|item-date|site-date|harvest ...\n"));
}
