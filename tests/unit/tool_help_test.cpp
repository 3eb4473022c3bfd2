// quillet-tool --help: the usage and every command, on standard output.
#include "support/ToolRun.h"

#include <gtest/gtest.h>

using namespace quillet::test;

TEST(ToolHelp, ListsEveryCommandOnStandardOutput)
{
    // Both spellings of the help option must give the same result.
    for (const char* option : { "--help", "-h" }) {
        SCOPED_TRACE(option);
        const ToolRun run = runTool({ QString::fromLatin1(option) });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        EXPECT_TRUE(run.outText().startsWith(QStringLiteral("Usage: quillet-tool COMMAND"))) << run.out.constData();
        // Each usage line is matched as written.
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

// The help and the reasons on stderr follow the locale; the values a command
// prints are data and stay as they are.
TEST(ToolHelp, HelpAndReasonsFollowTheLocale)
{
    struct Locale {
        const char* name;
        const char* usage;
        const char* reason;
    };
    const Locale locales[] = {
        { "C", "Usage: quillet-tool COMMAND [ARGUMENTS]\n",
            "quillet-tool: usage: quillet-tool store|parse-item|item-date|site-date|harvest ...\n" },
        { "de_DE.UTF-8", "Aufruf: quillet-tool BEFEHL [ARGUMENTE]\n",
            "quillet-tool: Aufruf: quillet-tool store|parse-item|item-date|site-date|harvest ...\n" },
    };
    // The caller's LC_ALL and LANG are kept so they can be put back afterwards; a variable that
    // was not set comes back as a null QByteArray.
    const QByteArray keptAll = qgetenv("LC_ALL");
    const QByteArray keptLang = qgetenv("LANG");
    for (const Locale& locale : locales) {
        SCOPED_TRACE(locale.name);
        // Both variables are set to the same name, so the tool sees the locale whichever of them
        // it consults.
        qputenv("LC_ALL", locale.name);
        qputenv("LANG", locale.name);
        const ToolRun help = runTool({ QStringLiteral("--help") });
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.outText().startsWith(QString::fromUtf8(locale.usage))) << help.out.constData();
        // Commands and options are what the user types: never translated.
        EXPECT_TRUE(help.outText().contains(QLatin1String("store set-number PATH NAME N")));
        const ToolRun bare = runTool({});
        EXPECT_EQ(bare.exitCode, 1);
        EXPECT_EQ(bare.errText(), QString::fromUtf8(locale.reason));
        // site-date reads the English month name and prints an ISO-style date under the German
        // locale too, because the values a command prints stay the same in every locale.
        const ToolRun date = runTool({ QStringLiteral("site-date"), QStringLiteral("September 3 2007 07:05:00") });
        EXPECT_EQ(date.exitCode, 0) << date.err.constData();
        EXPECT_EQ(date.out, "2007-09-03 07:05:00\n");
    }
    // A null kept value means the variable was unset before, so it is unset again rather than set
    // to an empty string.
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("LC_ALL", keptAll);
    restore("LANG", keptLang);
}
