// The command line's answers in the user's language: --help under a German
// locale is German, and under the C locale it is the English text unchanged.
#include "support/ProgramRun.h"
#include "support/TempEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace quillet::test;

namespace {

// Status stays -1 when the run does not finish in time, because ask then returns a default Answer
// with empty output.
struct Answer {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built program once with LANG and LC_ALL set to the given locale, and collects its exit
// code and both output streams.
Answer ask(const QStringList& arguments, const QString& locale)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // LANGUAGE is removed so that an inherited value cannot change the language chosen here.
    environment.remove(QStringLiteral("LANGUAGE"));
    program.setProcessEnvironment(environment);
    program.start(builtBinary(QStringLiteral("src/quillet-sniper")), arguments);
    // The program gets 30 s to answer. If it does not, it is killed and given 5 s more to be
    // reaped.
    if (!program.waitForFinished(30'000)) {
        program.kill();
        program.waitForFinished(5'000);
        return {};
    }
    return { program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
        QString::fromUtf8(program.readAllStandardError()) };
}

} // namespace

TEST(CommandLineLanguage, HelpFollowsTheLocale)
{
    // The help text must contain env's store path, so env stays alive across all three runs.
    TempEnvironment env;
    const Answer english = ask({ QStringLiteral("--help") }, QStringLiteral("C"));
    ASSERT_EQ(english.status, 0) << qPrintable(english.err);
    EXPECT_TRUE(english.out.startsWith(QStringLiteral("Usage: quillet-sniper [/show]\n"))) << qPrintable(english.out);
    EXPECT_TRUE(english.out.contains(QStringLiteral("watches online auctions from the notification area")));

    const Answer german = ask({ QStringLiteral("--help") }, QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(german.status, 0) << qPrintable(german.err);
    EXPECT_TRUE(german.out.startsWith(QStringLiteral("Aufruf: quillet-sniper [/show]\n"))) << qPrintable(german.out);
    EXPECT_TRUE(german.out.contains(QStringLiteral("beobachtet Online-Auktionen"))) << qPrintable(german.out);
    // The paths are the same in both.
    EXPECT_TRUE(german.out.contains(env.storePath())) << qPrintable(german.out);

    // An unknown option under the German locale must exit with status 2 and print its error in
    // German.
    const Answer refused = ask({ QStringLiteral("--frobnicate") }, QStringLiteral("de_DE.UTF-8"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("quillet-sniper: unbekannte Option: --frobnicate\n")))
        << qPrintable(refused.err);
}
