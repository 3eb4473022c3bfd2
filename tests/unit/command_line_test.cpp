// What the command line asks for: help, version, a run (with
// "/show" read later by start-up), or a refusal of an unknown option.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace quillet;

TEST(CommandLine, KnownWordsAreAnsweredOrRunAndUnknownOptionsAreRefused)
{
    // unknown holds the option refused, or is empty when nothing is refused.
    const struct {
        QStringList arguments;
        CommandLineRequest request;
        const char* unknown;
    } cases[] = {
        { {}, CommandLineRequest::Run, "" },
        { { "/show" }, CommandLineRequest::Run, "" },
        { { "/SHOW" }, CommandLineRequest::Run, "" },
        { { "/show", "extra" }, CommandLineRequest::Run, "" },
        { { "/showx" }, CommandLineRequest::Run, "" },
        { { "--help" }, CommandLineRequest::Help, "" },
        { { "-h" }, CommandLineRequest::Help, "" },
        { { "/show", "-h" }, CommandLineRequest::Help, "" },
        { { "--version" }, CommandLineRequest::Version, "" },
        { { "-v" }, CommandLineRequest::Version, "" },
        { { "--help", "--version" }, CommandLineRequest::Help, "" },
        { { "--bogus" }, CommandLineRequest::UnknownOption, "--bogus" },
        { { "-x" }, CommandLineRequest::UnknownOption, "-x" },
        { { "-" }, CommandLineRequest::UnknownOption, "-" },
        { { "--" }, CommandLineRequest::UnknownOption, "--" },
        { { "--HELP" }, CommandLineRequest::UnknownOption, "--HELP" },
        { { "--show" }, CommandLineRequest::UnknownOption, "--show" },
        { { "/show", "--verbose" }, CommandLineRequest::UnknownOption, "--verbose" },
        { { "--help", "--bogus" }, CommandLineRequest::UnknownOption, "--bogus" },
        { { "-hv" }, CommandLineRequest::UnknownOption, "-hv" },
    };
    // Both functions are checked on every case. The table shows that "/show" is matched
    // case-insensitively, and that plain words and "/showx" still run. It also shows that any dash
    // word other than exact lowercase --help, -h, --version or -v is refused. An unknown option
    // wins over help, help wins over version, and "-hv" is not split.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(commandLineRequest(c.arguments), c.request);
        EXPECT_EQ(unknownOption(c.arguments), QString::fromLatin1(c.unknown));
    }
}

TEST(CommandLine, TheUsageIsTheFirstLinesOfTheHelp)
{
    // The usage is two lines, and each one ends in a newline.
    EXPECT_EQ(usageText(),
        QStringLiteral("Usage: quillet-sniper [/show]\n"
                       "       quillet-sniper --help | --version\n"));
    // The help begins with the usage, word for word.
    EXPECT_TRUE(helpText().startsWith(usageText()));
}
