// Runs the built quillet-tool against a private store.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// exitCode stays -1 when the tool did not start, did not finish in time or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs quillet-tool with "store" put before args. It writes input to standard input and then
// closes it, so a command reading to the end of input can finish. It returns an empty ToolRun
// (exit -1) if the tool does not start within 10 s or finish within 30 s.
ToolRun tool(const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.start(
        QStringLiteral(QUILLET_BIN_DIR "/tools/quillet-tool"), QStringList { QStringLiteral("store") } + args);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        // After the kill it waits again so the process has ended before QProcess goes away.
        process.waitForFinished();
        return {};
    }
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
        process.readAllStandardError() };
}

} // namespace

TEST(StoreTool, SetLoginExportImportRoundTrip)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(QUILLET_BIN_DIR "/tools/quillet-tool")));
    test::TempEnvironment env;
    const QString password = QStringLiteral("p\u00e4ss \"w\\rd\" ");
    ASSERT_EQ(tool({ QStringLiteral("set-login"), QStringLiteral("Paul Z") }, password.toUtf8() + "\r\n").exitCode, 0);
    ASSERT_EQ(tool({ QStringLiteral("set"), Keys::item(QStringLiteral("123")), QStringLiteral("Title"),
                       QStringLiteral("Lamp") })
                  .exitCode,
        0);
    ASSERT_EQ(tool({ QStringLiteral("set-number"), Keys::kInternetSettings, QStringLiteral("SecureProtocols"),
                       QStringLiteral("0x2800") })
                  .exitCode,
        0);
    {
        SettingsStore store(env.storePath());
        const Preferences prefs = readPreferences(store);
        EXPECT_EQ(prefs.userName, QStringLiteral("Paul Z"));
        EXPECT_EQ(prefs.password, password);
        // The value was set as "SecureProtocols" and is read back as "secureprotocols", so value
        // names match regardless of case; 0x2800 was parsed as hexadecimal.
        EXPECT_EQ(store.readNumber(Keys::kInternetSettings, QStringLiteral("secureprotocols")), 0x2800u);
    }

    const ToolRun get = tool({ QStringLiteral("get"), Keys::item(QStringLiteral("123")), QStringLiteral("title") });
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "Lamp\n");
    const ToolRun exported = tool({ QStringLiteral("export") });
    ASSERT_EQ(exported.exitCode, 0);
    EXPECT_TRUE(exported.out.startsWith("REGEDIT4\n"));
    // The export names a "Pas" value, but neither the escaped quote sequence nor the UTF-8 bytes
    // of the password's first word appear in it.
    EXPECT_TRUE(exported.out.contains("\"Pas\"=\""));
    EXPECT_TRUE(exported.out.contains("\"SecureProtocols\"=dword:00002800"));
    EXPECT_FALSE(exported.out.contains("ss \\\"w"));
    EXPECT_FALSE(exported.out.contains(QStringLiteral("p\u00e4ss").toUtf8()));

    const QString file = env.root() + QStringLiteral("/backup.reg");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(exported.out);
    }
    // Pointing QUILLET_STORE at a new file makes the import fill a fresh store. The export
    // comparison on the next lines then shows the round trip kept every value byte for byte.
    qputenv("QUILLET_STORE", QFile::encodeName(env.root() + QStringLiteral("/restored.db")));
    ASSERT_EQ(tool({ QStringLiteral("import"), file }).exitCode, 0);
    EXPECT_EQ(tool({ QStringLiteral("export") }).out, exported.out);
    SettingsStore restored(env.root() + QStringLiteral("/restored.db"));
    EXPECT_EQ(readPreferences(restored).password, password);
}

TEST(StoreTool, FailuresExitOneWithOneLineAndChangeNothing)
{
    test::TempEnvironment env;
    // Key A\B gets one value, so each failure below has something it must leave unchanged.
    ASSERT_EQ(
        tool({ QStringLiteral("set"), QStringLiteral("A\\B"), QStringLiteral("v"), QStringLiteral("x") }).exitCode, 0);
    const QByteArray before = tool({ QStringLiteral("export") }).out;
    const QString badFile = env.root() + QStringLiteral("/bad.reg");
    {
        QFile out(badFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("REGEDIT4\n[HKEY_CURRENT_USER\\C]\n\"v\"=\"ok\"\n\"w\"=bogus\n");
    }
    // Each command must fail: a missing value, a missing key, both delete-key calls, numbers
    // outside the unsigned 32-bit range (-1 and 2^32), a bad or absent import file, an empty user,
    // missing arguments and an unknown command.
    const QList<QStringList> failing = {
        { QStringLiteral("get"), QStringLiteral("A\\B"), QStringLiteral("missing") },
        { QStringLiteral("list"), QStringLiteral("No\\Such") },
        { QStringLiteral("delete-key"), QStringLiteral("A") },
        { QStringLiteral("delete-key"), QStringLiteral("No") },
        { QStringLiteral("set-number"), QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("-1") },
        { QStringLiteral("set-number"), QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("4294967296") },
        { QStringLiteral("import"), badFile },
        { QStringLiteral("import"), env.root() + QStringLiteral("/missing.reg") },
        { QStringLiteral("set-login"), QString() },
        { QStringLiteral("set") },
        { QStringLiteral("frobnicate") },
    };
    for (const QStringList& args : failing) {
        const ToolRun run = tool(args);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(args.join(QLatin1Char(' ')));
        EXPECT_TRUE(run.err.startsWith("quillet-tool: ")) << run.err.constData();
        // Every failure prints exactly one line on standard error.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
    }
    EXPECT_EQ(tool({ QStringLiteral("export") }).out, before);

    // Key paths match regardless of case. Listing "a" gives the subkey "B" with a trailing
    // backslash, and deleting "a\b" removes A\B, leaving A with nothing to list.
    const ToolRun list = tool({ QStringLiteral("list"), QStringLiteral("a") });
    EXPECT_EQ(list.out, "B\\\n");
    ASSERT_EQ(tool({ QStringLiteral("delete-key"), QStringLiteral("a\\b") }).exitCode, 0);
    EXPECT_EQ(tool({ QStringLiteral("list"), QStringLiteral("A") }).out, QByteArray());
}
