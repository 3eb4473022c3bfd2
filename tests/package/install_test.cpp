// The program as a package: `cmake --install` into a temporary prefix puts
// the programs, the desktop entry, the AppStream data and the icons in their
// standard places, the desktop's own validators accept the data, the installed
// programs run, and `cpack -G DEB` builds a package of the same files with its
// dependencies declared.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kAppId = QStringLiteral(QUILLET_APP_ID);

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    Outcome result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish");
        return result;
    }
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
    files.sort();
    return files;
}

const QList<int> kIconSizes = { 16, 22, 24, 32, 48, 64, 128, 256 };

QStringList expectedFiles()
{
    QStringList files = {
        QStringLiteral("bin/quillet-sniper"),
        QStringLiteral("bin/quillet-tool"),
        QStringLiteral("share/applications/%1.desktop").arg(kAppId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId),
    };
    for (int size : kIconSizes)
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    files.sort();
    return files;
}

class Package : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        const Outcome install = run(QStringLiteral(CMAKE_COMMAND),
            { QStringLiteral("--install"), QStringLiteral(QUILLET_BIN_DIR), QStringLiteral("--prefix"),
                prefix.path() });
        ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
    }

    QString installed(const QString& relative) const { return prefix.filePath(relative); }

    QTemporaryDir prefix;
};

} // namespace

TEST_F(Package, InstallPutsEveryFileInItsStandardPlace)
{
    EXPECT_EQ(filesUnder(prefix.path()), expectedFiles());
    for (const char* program : { "bin/quillet-sniper", "bin/quillet-tool" })
        EXPECT_TRUE(QFileInfo(installed(QString::fromLatin1(program))).isExecutable()) << program;
    for (int size : kIconSizes) {
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

TEST_F(Package, DesktopEntryAndAppStreamDataPassTheirValidators)
{
    const QString desktop = installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
    const Outcome entry = run(QStringLiteral("desktop-file-validate"), { desktop });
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
    EXPECT_TRUE(text.contains("<release version=\"" QUILLET_VERSION "\""));
}

TEST_F(Package, TheInstalledProgramsRun)
{
    const Outcome version = run(installed(QStringLiteral("bin/quillet-sniper")), { QStringLiteral("--version") });
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("Quillet Sniper " QUILLET_VERSION "\n"));
    const Outcome date = run(installed(QStringLiteral("bin/quillet-tool")),
        { QStringLiteral("item-date"), QStringLiteral("Jan-15-07 18:30:00") });
    EXPECT_EQ(date.exitCode, 0) << date.err.toStdString();
    EXPECT_EQ(date.out, QStringLiteral("2007-01-15 18:30:00\n"));
}

TEST_F(Package, DebianPackageHoldsTheSameFilesAndDeclaresItsDependencies)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const Outcome cpack = run(QStringLiteral(CPACK_COMMAND),
        { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(), QStringLiteral("--config"),
            QStringLiteral(QUILLET_BIN_DIR "/CPackConfig.cmake") },
        300000);
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    const QStringList debs = QDir(out.path()).entryList({ QStringLiteral("*.deb") });
    ASSERT_EQ(debs.size(), 1);
    EXPECT_EQ(debs.first(), QStringLiteral("quillet-sniper_" QUILLET_VERSION "_amd64.deb"));
    const QString deb = out.filePath(debs.first());

    const Outcome fields
        = run(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), deb, QStringLiteral("Depends") });
    ASSERT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    for (const char* package : { "libqt6webenginewidgets6", "libqt6webenginecore6-bin", "libqt6widgets6", "libqt6svg6",
             "libqt6keychain1", "libsodium23", "libsqlite3-0" })
        EXPECT_TRUE(fields.out.contains(QLatin1String(package))) << package << " in: " << fields.out.toStdString();

    const Outcome contents = run(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), deb });
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    QStringList packaged;
    for (const QString& line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString path = line.section(QLatin1Char(' '), -1);
        if (!path.endsWith(QLatin1Char('/')))
            packaged << path.mid(QStringLiteral("./usr/").size());
    }
    packaged.sort();
    EXPECT_EQ(packaged, expectedFiles());
}
