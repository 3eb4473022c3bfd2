// The program as a package: `cmake --install` into a temporary prefix puts
// the programs, their manual pages, the desktop entry, the AppStream data, the
// icons, the copyright and the changelog in their standard places, the
// desktop's own validators accept the data, the installed programs run, and
// `cpack -G DEB` builds a package of the same files with its dependencies
// declared, which lintian accepts.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Paths and texts print as text in a failure, not as their bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// kAppId comes from a build definition; it names the desktop entry, the AppStream file and every
// icon.
const QString kAppId = QStringLiteral(QUILLET_APP_ID);

// exitCode stays -1 when the program does not finish, cannot be started, or crashes. out and err
// are decoded as UTF-8.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& arguments, int timeoutMs = 120000,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome result;
    // waitForFinished also returns false when the program could not be started, so that case also
    // reports "did not finish" with exit code -1.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The killed child is waited on before returning, so it is not left running behind the
        // QProcess.
        process.waitForFinished();
        result.err = QStringLiteral("did not finish");
        return result;
    }
    // A crash maps to -1, so its exit code can never compare equal to 0 in the success checks.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Every file below root, as paths relative to it, sorted.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // Sorting makes the comparison with expectedFiles() independent of the order in which the
    // directory is walked.
    files.sort();
    return files;
}

// One PNG icon is installed per size, under hicolor/NxN. The install test checks that each image
// is exactly N by N pixels.
const QList<int> kIconSizes = { 16, 22, 24, 32, 48, 64, 128, 256 };

QStringList expectedFiles()
{
    // Nine fixed paths, plus one PNG per icon size (eight), make seventeen paths. They are sorted
    // so they compare equal to filesUnder() of a correct prefix.
    QStringList files = {
        QStringLiteral("bin/quillet-sniper"),
        QStringLiteral("bin/quillet-tool"),
        QStringLiteral("share/applications/%1.desktop").arg(kAppId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId),
        QStringLiteral("share/man/man1/quillet-sniper.1.gz"),
        QStringLiteral("share/man/man1/quillet-tool.1.gz"),
        QStringLiteral("share/doc/quillet-sniper/copyright"),
        QStringLiteral("share/doc/quillet-sniper/changelog.gz"),
    };
    for (int size : kIconSizes)
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    files.sort();
    return files;
}

// Each test in this fixture gets a fresh temporary prefix and its own cmake --install. A failed
// install ends the test in SetUp.
class Package : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        // CMAKE_COMMAND and QUILLET_BIN_DIR are build definitions naming the cmake program and the
        // build tree to install from.
        const Outcome install = run(QStringLiteral(CMAKE_COMMAND),
            { QStringLiteral("--install"), QStringLiteral(QUILLET_BIN_DIR), QStringLiteral("--prefix"),
                prefix.path() });
        ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
    }

    QString installed(const QString& relative) const { return prefix.filePath(relative); }

    // QTemporaryDir removes the prefix and everything installed into it when the fixture is
    // destroyed.
    QTemporaryDir prefix;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, so the later contains and startsWith checks fail
    // instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A manual page as man shows it on an 80-column terminal, with groff's
// warnings (the ones lintian reports) in err.
Outcome renderManualPage(const QString& path)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed locale and width make the rendered text match the literal strings checked below. The
    // pager variables are removed so nothing from the caller's environment pages the output.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.remove(QStringLiteral("MANPAGER"));
    environment.remove(QStringLiteral("PAGER"));
    // --warnings sends groff's warnings to stderr, -E UTF-8 sets the output encoding, and -l reads
    // the given file instead of searching the manual path.
    return run(QStringLiteral("man"),
        { QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"), path },
        120000, environment);
}

// The options a usage text names: words like -h, --help or /show.
QStringList optionsIn(const QString& usage)
{
    // An option must start a line or follow whitespace, and be followed by whitespace, a comma or
    // the line end. For example, "  -h, --help" yields -h and --help.
    static const QRegularExpression option(
        QStringLiteral(R"((?:^|\s)(--?[a-z][a-z-]*|/[a-z]+)(?=[\s,]|$))"), QRegularExpression::MultilineOption);
    QStringList options;
    for (auto it = option.globalMatch(usage); it.hasNext();)
        options << it.next().captured(1);
    // Duplicates are dropped while keeping the first occurrence, so the list follows the order in
    // which the help text first names each option.
    options.removeDuplicates();
    return options;
}

// The words of "usage: quillet-tool store|parse-item|... ...": its commands.
QStringList commandsIn(const QString& usage)
{
    // Matches the first run of two or more lowercase words joined by '|'. A lone "quillet-tool"
    // has no '|' and is skipped, so "a|b-c|d" gives a, b-c and d.
    static const QRegularExpression list(QStringLiteral(R"(([a-z-]+(?:\|[a-z-]+)+))"));
    const QRegularExpressionMatch match = list.match(usage);
    return match.hasMatch() ? match.captured(1).split(QLatin1Char('|')) : QStringList();
}

// `cpack -G DEB` into out; the path of the one package it made.
QString buildDebianPackage(const QTemporaryDir& out)
{
    // cpack gets up to 5 minutes and writes into out, using the CPackConfig.cmake that the build
    // tree generated.
    const Outcome cpack = run(QStringLiteral(CPACK_COMMAND),
        { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(), QStringLiteral("--config"),
            QStringLiteral(QUILLET_BIN_DIR "/CPackConfig.cmake") },
        300000);
    EXPECT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    // Only *.deb files at the top of out are counted.
    const QStringList debs = QDir(out.path()).entryList({ QStringLiteral("*.deb") });
    EXPECT_EQ(debs.size(), 1);
    // Zero or several packages give an empty path, which makes the caller's ASSERT_FALSE(isEmpty)
    // stop the test.
    return debs.size() == 1 ? out.filePath(debs.first()) : QString();
}

} // namespace

TEST_F(Package, InstallPutsEveryFileInItsStandardPlace)
{
    // Exact equality, so both an extra installed file and a missing one fail.
    EXPECT_EQ(filesUnder(prefix.path()), expectedFiles());
    for (const char* program : { "bin/quillet-sniper", "bin/quillet-tool" })
        EXPECT_TRUE(QFileInfo(installed(QString::fromLatin1(program))).isExecutable()) << program;
    for (int size : kIconSizes) {
        // A file that QImage cannot load gives a null image, whose size does not equal (size,
        // size).
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

TEST_F(Package, DesktopEntryAndAppStreamDataPassTheirValidators)
{
    const QString desktop = installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
    const Outcome entry = run(QStringLiteral("desktop-file-validate"), { desktop });
    // Exit status 0 alone would let warnings through, so stdout must also be empty.
    EXPECT_EQ(entry.exitCode, 0) << entry.out.toStdString() << entry.err.toStdString();
    EXPECT_TRUE(entry.out.isEmpty()) << "warnings: " << entry.out.toStdString();

    const QString metainfo = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId));
    const Outcome data = run(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo });
    EXPECT_EQ(data.exitCode, 0) << data.out.toStdString() << data.err.toStdString();
    EXPECT_TRUE(data.out.contains(QLatin1String("Validation was successful"))) << data.out.toStdString();
    EXPECT_FALSE(data.out.contains(QLatin1String("pedantic:"))) << data.out.toStdString();

    // The entry starts the program with its main window and shows the installed icon.
    QSettings read(desktop, QSettings::IniFormat);
    read.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(read.value(QStringLiteral("Exec")).toString(), QStringLiteral("quillet-sniper /show"));
    EXPECT_EQ(read.value(QStringLiteral("Icon")).toString(), kAppId);
    QFile xml(metainfo);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray text = xml.readAll();
    EXPECT_TRUE(text.contains("<launchable type=\"desktop-id\">" + kAppId.toUtf8() + ".desktop</launchable>"));
    // QUILLET_VERSION is a string literal, so it is joined into the searched text at compile time.
    EXPECT_TRUE(text.contains("<release version=\"" QUILLET_VERSION "\""));
    EXPECT_TRUE(text.contains("<project_license>GPL-3.0-or-later</project_license>"));
    // The release tells what the changelog tells; no web address is invented.
    EXPECT_TRUE(text.contains("<li>Licensed under the GNU GPL, version 3 or any later version.</li>"));
    EXPECT_FALSE(text.contains("<url")) << text.constData();
    EXPECT_FALSE(text.contains("<screenshots>"));
}

// With a web address given at configure time the AppStream data names it and
// the screenshot kept there; an address that is not plain http(s) is refused.
TEST(AppStreamData, NamesTheWebAddressOnlyWhenOneIsGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Runs Metainfo.cmake in script mode with the template, changelog, version, id and homepage as
    // -D variables. They must come before -P for cmake to set them.
    const auto write = [&](const QString& homepage) {
        return run(QStringLiteral(CMAKE_COMMAND),
            { QStringLiteral("-DTEMPLATE=" QUILLET_SOURCE_DIR "/packaging/metainfo.xml.in"),
                QStringLiteral("-DOUTPUT=") + dir.filePath(QStringLiteral("out.metainfo.xml")),
                QStringLiteral("-DCHANGELOG=" QUILLET_SOURCE_DIR "/packaging/debian/changelog"),
                QStringLiteral("-DVERSION=" QUILLET_VERSION), QStringLiteral("-DAPP_ID=") + kAppId,
                QStringLiteral("-DHOMEPAGE=") + homepage, QStringLiteral("-P"),
                QStringLiteral(QUILLET_SOURCE_DIR "/packaging/Metainfo.cmake") });
    };
    const Outcome made = write(QStringLiteral("https://sniper.example.org/"));
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString metainfo = dir.filePath(QStringLiteral("out.metainfo.xml"));
    const Outcome data = run(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo });
    EXPECT_EQ(data.exitCode, 0) << data.out.toStdString() << data.err.toStdString();
    EXPECT_FALSE(data.out.contains(QLatin1String("pedantic:"))) << data.out.toStdString();
    const QString text = QString::fromUtf8(readAll(metainfo));
    EXPECT_TRUE(text.contains(QLatin1String("<url type=\"homepage\">https://sniper.example.org/</url>")));
    EXPECT_TRUE(text.contains(QLatin1String("<image>https://sniper.example.org/screenshots/main-window.png</image>")));

    // Each refused address must make the script fail and name the reason on stderr: one with a
    // quote and markup characters, a javascript: scheme, and ftp.
    for (const char* refused : { "https://x.org/\"><a", "javascript:alert(1)", "ftp://x.org/" }) {
        const Outcome bad = write(QString::fromLatin1(refused));
        EXPECT_NE(bad.exitCode, 0) << refused;
        EXPECT_TRUE(bad.err.contains(QLatin1String("not a plain http(s) address"))) << bad.err.toStdString();
    }
}

TEST_F(Package, ManualPagesTellEveryOptionAndCommandTheProgramsKnow)
{
    const QString sniperPage = installed(QStringLiteral("share/man/man1/quillet-sniper.1.gz"));
    const QString toolPage = installed(QStringLiteral("share/man/man1/quillet-tool.1.gz"));
    // Only the header bytes named above are checked; byte 2, the compression method, is not.
    for (const QString& page : { sniperPage, toolPage }) {
        const QByteArray bytes = readAll(page);
        // gzip -9n: no file name (flags 0), no time stamp, maximum compression (extra flags 2).
        ASSERT_GE(bytes.size(), 10) << page.toStdString();
        EXPECT_EQ(bytes.left(2), QByteArray("\x1f\x8b")) << page.toStdString();
        EXPECT_EQ(bytes.at(3), 0) << page.toStdString();
        EXPECT_EQ(bytes.mid(4, 4), QByteArray(4, '\0')) << page.toStdString();
        EXPECT_EQ(bytes.at(8), 2) << page.toStdString();
    }

    const Outcome sniper = renderManualPage(sniperPage);
    ASSERT_EQ(sniper.exitCode, 0) << sniper.err.toStdString();
    // Any groff warning would show on stderr, so an empty stderr means the page renders cleanly.
    EXPECT_TRUE(sniper.err.isEmpty()) << "groff: " << sniper.err.toStdString();
    EXPECT_TRUE(sniper.out.contains(QLatin1String("quillet-sniper - watch online auctions")))
        << sniper.out.toStdString();
    EXPECT_TRUE(sniper.out.contains(QLatin1String("Quillet Sniper " QUILLET_VERSION))) << sniper.out.toStdString();
    const Outcome help = run(installed(QStringLiteral("bin/quillet-sniper")), { QStringLiteral("--help") });
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    const QStringList options = optionsIn(help.out);
    // The expected list is in order of first appearance in the --help text, not sorted.
    EXPECT_EQ(options,
        QStringList({ QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("/show"),
            QStringLiteral("-h"), QStringLiteral("-v") }));
    for (const QString& option : options)
        EXPECT_TRUE(sniper.out.contains(option)) << option.toStdString();
    // The page must also describe the environment variable, the signal, the data files and the
    // exit status.
    for (const char* word : { "QUILLET_STORE", "SIGUSR1", "settings.db", "bids.log", "exit status 2" })
        EXPECT_TRUE(sniper.out.contains(QLatin1String(word))) << word;

    const Outcome tool = renderManualPage(toolPage);
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    EXPECT_TRUE(tool.err.isEmpty()) << "groff: " << tool.err.toStdString();
    // Every command and store command the tool's own usage names has its entry.
    const Outcome usage = run(installed(QStringLiteral("bin/quillet-tool")), {});
    const Outcome storeUsage = run(installed(QStringLiteral("bin/quillet-tool")), { QStringLiteral("store") });
    const QStringList commands = commandsIn(usage.err);
    const QStringList storeCommands = commandsIn(storeUsage.err);
    // The fixed counts also catch a usage line the regex no longer parses: that would give an
    // empty list, and the loops below would then pass without checking anything.
    EXPECT_EQ(commands.size(), 5) << usage.err.toStdString();
    EXPECT_EQ(storeCommands.size(), 8) << storeUsage.err.toStdString();
    for (const QString& command : commands)
        EXPECT_TRUE(tool.out.contains(QStringLiteral("quillet-tool %1").arg(command))) << command.toStdString();
    for (const QString& command : storeCommands)
        EXPECT_TRUE(tool.out.contains(QStringLiteral("quillet-tool store %1").arg(command))) << command.toStdString();
    for (const char* option : { "--items", "--item-base" })
        EXPECT_TRUE(tool.out.contains(QLatin1String(option))) << option;
}

TEST_F(Package, CopyrightSaysGplThreeOrLaterAndTheChangelogHasThisVersion)
{
    // The licence text at the root is the GNU GPL version 3.
    const QByteArray licence = readAll(QStringLiteral(QUILLET_SOURCE_DIR "/LICENSE"));
    // The licence is read from the source tree, not from the install prefix.
    EXPECT_TRUE(licence.contains("GNU GENERAL PUBLIC LICENSE")) << licence.left(200).toStdString();
    EXPECT_TRUE(licence.contains("Version 3, 29 June 2007"));
    EXPECT_TRUE(licence.contains("END OF TERMS AND CONDITIONS"));

    // Debian's machine-readable form, pointing at the system's copy of the licence.
    const QByteArray copyright = readAll(installed(QStringLiteral("share/doc/quillet-sniper/copyright")));
    EXPECT_TRUE(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_TRUE(copyright.contains("\nFiles: *\n"));
    EXPECT_TRUE(copyright.contains("\nLicense: GPL-3+\n"));
    EXPECT_TRUE(copyright.contains("either version 3 of the License, or\n (at your option) any later version."));
    EXPECT_TRUE(copyright.contains("\"/usr/share/common-licenses/GPL-3\""));

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString changelog = work.filePath(QStringLiteral("changelog"));
    // The two paths reach sh as $1 and $2 (the "sh" argument fills $0), so they are never spliced
    // into the command text.
    const Outcome unpacked = run(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("gzip -dc \"$1\" > \"$2\""), QStringLiteral("sh"),
            installed(QStringLiteral("share/doc/quillet-sniper/changelog.gz")), changelog });
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err.toStdString();
    const Outcome version = run(QStringLiteral("dpkg-parsechangelog"),
        { QStringLiteral("-l"), changelog, QStringLiteral("-S"), QStringLiteral("Version") });
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral(QUILLET_VERSION "\n"));
}

TEST_F(Package, TheInstalledProgramsRun)
{
    const Outcome version = run(installed(QStringLiteral("bin/quillet-sniper")), { QStringLiteral("--version") });
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("Quillet Sniper " QUILLET_VERSION "\n"));
    const Outcome date = run(installed(QStringLiteral("bin/quillet-tool")),
        { QStringLiteral("item-date"), QStringLiteral("Jan-15-07 18:30:00") });
    EXPECT_EQ(date.exitCode, 0) << date.err.toStdString();
    // item-date turns the site's "Jan-15-07 18:30:00" form into "2007-01-15 18:30:00".
    EXPECT_EQ(date.out, QStringLiteral("2007-01-15 18:30:00\n"));
}

TEST_F(Package, DebianPackageHoldsTheSameFilesAndDeclaresItsDependencies)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString deb = buildDebianPackage(out);
    ASSERT_FALSE(deb.isEmpty());
    // The name has the form name_version_architecture, and amd64 is the only architecture
    // accepted.
    EXPECT_EQ(QFileInfo(deb).fileName(), QStringLiteral("quillet-sniper_" QUILLET_VERSION "_amd64.deb"));

    const Outcome fields
        = run(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), deb, QStringLiteral("Depends") });
    ASSERT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    // Each name only has to appear somewhere in Depends, so version constraints or alternatives
    // around it still pass.
    for (const char* package : { "libqt6webenginewidgets6", "libqt6webenginecore6-bin", "libqt6widgets6", "libqt6svg6",
             "libqt6keychain1", "libsodium23", "libsqlite3-0" })
        EXPECT_TRUE(fields.out.contains(QLatin1String(package))) << package << " in: " << fields.out.toStdString();

    const Outcome contents = run(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), deb });
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    QStringList packaged;
    for (const QString& line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Each line of the tar-style listing ends with the path. For example,
        // "./usr/bin/quillet-tool" becomes "bin/quillet-tool" once the six-character "./usr/" is
        // cut.
        const QString path = line.section(QLatin1Char(' '), -1);
        // Directory entries end in '/' and are skipped, so only files are compared with
        // expectedFiles().
        if (!path.endsWith(QLatin1Char('/')))
            packaged << path.mid(QStringLiteral("./usr/").size());
    }
    packaged.sort();
    EXPECT_EQ(packaged, expectedFiles());
}

TEST_F(Package, LintianFindsNoErrorWarningOrMissingHardening)
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps installs it)";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString deb = buildDebianPackage(out);
    ASSERT_FALSE(deb.isEmpty());

    const Outcome check = run(lintian,
        { QStringLiteral("--display-info"), QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb }, 600000);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // Lines are "E: quillet-sniper: tag [where]"; hardening tags are only informational.
    QStringList findings;
    for (const QString& line : check.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Every error or warning line counts as a finding, and so does any hardening tag, whatever
        // its level.
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: "))
            || line.contains(QLatin1String(": hardening-")))
            findings << line;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}
