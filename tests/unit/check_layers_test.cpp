// scripts/check-layers on the real source tree and on copies of it with one
// planted include each. The real tree is only read.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// QUILLET_SOURCE_DIR is a preprocessor definition the test is compiled with. It is used both to
// find the script and as the real tree that is checked or copied.
const QString kSourceDir = QStringLiteral(QUILLET_SOURCE_DIR);

// Holds the result of one script run. exitCode stays -1 after a timeout or a crash, so any test
// expecting 0 or 1 fails then.
struct CheckRun {
    int exitCode = -1;
    QString out;
};

CheckRun checkLayers(const QString& root)
{
    CheckRun run;
    QProcess process;
    // The script always comes from the real tree, and the tree to check is its only argument. A
    // copy is therefore judged by the same script as the real sources.
    process.start(QStringLiteral("python3"), { kSourceDir + QStringLiteral("/scripts/check-layers"), root });
    // Waits at most 60 s. On a timeout the process is killed and waited for, so QProcess is not
    // destroyed while it still runs. The failure is then recorded without ending the test.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "check-layers did not finish";
        return run;
    }
    // A crashed script is not a NormalExit, and its exit code could read as 0. Mapping the crash
    // to -1 keeps it from passing.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are joined, so a message on either one is searched by contains() and printed on
    // failure.
    run.out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return run;
}

// Copies the real src/ into root/src.
bool copySources(const QString& root)
{
    const QDir from(kSourceDir + QStringLiteral("/src"));
    // Only files are listed, recursively. Their folders are made by mkpath below, so empty folders
    // are not copied.
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // relativeFilePath keeps the subfolders. For example, <source>/src/common/X.h goes to
        // <root>/src/common/X.h.
        const QString target = root + QStringLiteral("/src/") + from.relativeFilePath(file);
        // Any failed mkpath or copy stops the walk and fails the whole copy.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    // The mkpath result is not checked here; a missing folder shows up as a failed open instead.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // WriteOnly truncates an existing file, so planting over a copied file replaces it. The write
    // counts only if every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST(CheckLayers, TheRealTreeKeepsTheLayers)
{
    // The untouched tree must pass with exit code 0; the script's output is shown if it does not.
    const CheckRun run = checkLayers(kSourceDir);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
}

TEST(CheckLayers, NamesEachIncludeAgainstTheLayers)
{
    struct Case {
        const char* file; // planted inside src/, the include on its line 2
        const char* include;
        const char* rule; // empty: the include is allowed
    };
    // Every planted path is distinct, because a second case on the same path would overwrite the
    // first. Each rule text must equal the script's message word for word.
    const Case cases[] = {
        { "common/Planted.h", "watchlist/WatchListModel.h", "common/ may not include the higher layer watchlist/" },
        { "retrieval/Planted.cpp", "watchlist/ReadTimes.h", "retrieval/ may not include the higher layer watchlist/" },
        { "upkeep/Planted.cpp", "shell/MainWindow.h", "upkeep/ may not include the higher layer shell/" },
        { "search/Planted.cpp", "bidding/BidRuns.h",
            "search/ and bidding/ are siblings of one layer and never include each other" },
        { "upkeep/ui/Planted.cpp", "search/ui/SearchWindow.h",
            "upkeep/ and search/ are siblings of one layer and never include each other" },
        { "browser/Planted.cpp", "store/Preferences.h",
            "browser/ and store/ are siblings of one layer and never include each other" },
        { "store/Planted.cpp", "widgets/AppIcons.h", "widgets/ is used only by UI code (*/ui/, shell, app)" },
        { "bidding/Planted.cpp", "bidding/ui/BidDialog.h", "core code never includes UI code (a ui/ folder)" },
        { "widgets/Planted.cpp", "store/Preferences.h", "widgets/ includes only common" },
        { "reports/Planted.cpp", "common/Blanks.h", "reports/ is not in the layer table of scripts/check-layers" },
        { "common/Planted.cpp", "shelf/Thing.h", "shelf/ is not in the layer table of scripts/check-layers" },
        // Allowed: downward, into its own folder, widgets from UI code.
        { "bidding/ui/Planted.cpp", "widgets/UpDownControl.h", "" },
        { "shell/Planted.cpp", "bidding/ui/BidDialog.h", "" },
        { "clock/Planted.cpp", "retrieval/HttpTransfer.h", "" },
        { "watchlist/Planted.cpp", "watchlist/WatchListModel.h", "" },
        { "app/Planted.cpp", "shell/Application.h", "" },
    };
    // All planted at once: one run must name every breach and nothing else.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(copySources(root.path()));
    int breaches = 0;
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("// planted\n#include \"") + c.include + "\"\n";
        ASSERT_TRUE(writeFile(root.path() + QStringLiteral("/src/") + QString::fromLatin1(c.file), text));
        // Counts the cases with a non-empty rule. Here that is 11 of the 16 cases.
        breaches += *c.rule != '\0';
    }
    const CheckRun run = checkLayers(root.path());
    // At least one breach is planted, so the script must exit with 1.
    EXPECT_EQ(run.exitCode, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // For an allowed case, no report may begin with this file's path at all.
        const QString named = QStringLiteral("src/%1:").arg(QString::fromLatin1(c.file));
        if (*c.rule == '\0') {
            EXPECT_FALSE(run.out.contains(named)) << run.out.toStdString();
            continue;
        }
        // The expected line ends in a newline, so a message with extra text after the rule does
        // not match.
        const QString line
            = QStringLiteral("src/%1:2: #include \"%2\": %3\n")
                  .arg(QString::fromLatin1(c.file), QString::fromLatin1(c.include), QString::fromLatin1(c.rule));
        EXPECT_TRUE(run.out.contains(line)) << run.out.toStdString();
    }
    // Counting every reported include makes sure nothing else was flagged, including anything in
    // the copied real sources. The count must be exactly 11.
    EXPECT_EQ(run.out.count(QStringLiteral(": #include ")), breaches) << run.out.toStdString();
}
