// The real program on a settings file it cannot write, or cannot read: what
// it still shows, and what it tells the user.
#include "store/KeyLayout.h"
#include "store/Preferences.h"
#include "store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillet;
using namespace quillet::test;

namespace {

constexpr int kItemCount = 9;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList itemsOf(const QJsonObject& report)
{
    QStringList items;
    for (const QJsonValue& row : report.value(QStringLiteral("rows")).toArray())
        items << row[QStringLiteral("Item #")].toString();
    return items;
}

QStringList messagesOf(const QJsonObject& report)
{
    QStringList messages;
    for (const QJsonValue& message : report.value(QStringLiteral("messages")).toArray())
        messages << message.toString();
    return messages;
}

// The state report once a message box is on screen (or the last one after 10 s).
QJsonObject reportWithMessage(ProgramRun& program)
{
    QJsonObject report;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        report = program.report();
        if (!messagesOf(report).isEmpty())
            break;
        QThread::msleep(100);
    }
    return report;
}

} // namespace

TEST(StoreTrouble, AStoreThatCannotBeWrittenShowsItsListAndSaysWhyChangesAreNotSaved)
{
    const struct {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
    } cases[] = {
        { "file", 0400, 0700 },
        { "folder", 0600, 0500 },
    };
    for (const auto& c : cases) {
        TempEnvironment env;
        const QString folder = QFileInfo(env.storePath()).absolutePath();
        QStringList stored;
        {
            SettingsStore store(env.storePath());
            pointSitesAt(store, closedSite());
            ASSERT_TRUE(writeLogin(store, QStringLiteral("anna77"), QStringLiteral("pw")));
            for (int i = kItemCount; i >= 1; --i) {
                const QString item = QString::number(4100 + i);
                store.writeText(Keys::item(item), QStringLiteral("Title"), QStringLiteral("Lot ") + item);
                store.writeText(Keys::item(item), QStringLiteral("Mybid"), QStringLiteral("W: 0"));
                stored.prepend(item);
            }
        }
        ASSERT_EQ(::chmod(QFile::encodeName(env.storePath()).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QByteArray before = contentOf(env.storePath());
        {
            ProgramRun program({ QStringLiteral("/show") }, builtBinary(QStringLiteral("src/quillet-sniper")), true);
            ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
            const QJsonObject report = reportWithMessage(program);
            EXPECT_EQ(itemsOf(report), stored) << c.what;
            // Signed in from the file: no request for the setup.
            const QStringList messages = messagesOf(report);
            ASSERT_EQ(messages.size(), 1) << c.what << ' ' << qPrintable(messages.join(QLatin1Char('\n')));
            EXPECT_TRUE(messages.first().startsWith(
                QStringLiteral("Quillet Sniper|Changes cannot be saved: the settings file\n%1\ncannot be written "
                               "(Permission denied).\n")
                    .arg(env.storePath())))
                << qPrintable(messages.first());
            screenshot(QStringLiteral("store-read-only-") + QLatin1String(c.what));
            ASSERT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
        }
        EXPECT_EQ(contentOf(env.storePath()), before) << c.what;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

TEST(StoreTrouble, AnUnreadableStoreIsMovedAsideAndTheKeptCopyIsNamed)
{
    TempEnvironment env;
    const QString folder = QFileInfo(env.storePath()).absolutePath();
    QDir().mkpath(folder);
    const QByteArray garbage(4096, '#');
    ASSERT_FALSE(writeFile(env.storePath(), garbage).isEmpty());

    // In the tray: the fresh store has no sign-in, and a shown window would ask for it first.
    ProgramRun program;
    ASSERT_TRUE(program.waitUntilRunning()) << qPrintable(program.errorOutput());
    const QJsonObject report = reportWithMessage(program);
    const QStringList kept = QDir(folder).entryList({ QStringLiteral("settings.db.corrupt-*") }, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptCopy = QDir(folder).filePath(kept.first());
    EXPECT_EQ(contentOf(keptCopy), garbage);
    EXPECT_TRUE(messagesOf(report).contains(
        QStringLiteral("Quillet Sniper|The settings file\n%1\ncould not be read, so a new one was started. The old "
                       "file was moved aside and kept as\n%2\nThe watch list and settings it held are not in the new "
                       "file.")
            .arg(env.storePath(), keptCopy)))
        << qPrintable(QString::fromUtf8(QJsonDocument(report).toJson()));
    screenshot(QStringLiteral("store-moved-aside"));
    ASSERT_TRUE(program.terminate()) << qPrintable(program.errorOutput());
}
