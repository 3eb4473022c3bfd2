// The engine's start-up flags: what is already set stays, this machine's needs
// and the user's extra flags are added once each.
#include "browser/ui/BrowserEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace quillet;

TEST(BrowserEngine, FlagsAreMergedOnce)
{
    const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QStringList machine = machineBrowserFlags();
    // The widget tests run offscreen: no GPU there.
    EXPECT_TRUE(machine.contains(QStringLiteral("--disable-gpu")));
    EXPECT_EQ(machine.contains(QStringLiteral("--no-sandbox")), ::geteuid() == 0);

    struct Case {
        QByteArray before;
        QStringList extra;
        QStringList after;
    };
    const Case cases[] = {
        { "", {}, machine },
        { "--lang=de", { QStringLiteral("--ssl-version-min=tls1.2") },
            QStringList { QStringLiteral("--lang=de") } + machine
                + QStringList { QStringLiteral("--ssl-version-min=tls1.2") } },
        { "--disable-gpu  --x", { QStringLiteral("--x"), QStringLiteral("--y") },
            [&] {
                QStringList l { QStringLiteral("--disable-gpu"), QStringLiteral("--x") };
                for (const QString& f : machine) {
                    if (!l.contains(f))
                        l << f;
                }
                return l << QStringLiteral("--y");
            }() },
    };
    for (const Case& c : cases) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.before);
        configureBrowserEngine(c.extra);
        EXPECT_EQ(QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")), c.after.join(QLatin1Char(' ')))
            << c.before.constData();
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
}

// Offscreen there is no direct rendering: pages are drawn by Qt Quick's
// software renderer, unless the user chose a backend.
TEST(BrowserEngine, SoftwareQuickWithoutDirectRendering)
{
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool wasSet = qEnvironmentVariableIsSet("QT_QUICK_BACKEND");
    const QByteArray saved = qgetenv("QT_QUICK_BACKEND");

    qunsetenv("QT_QUICK_BACKEND");
    configureBrowserEngine();
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), QByteArray("software"));

    qputenv("QT_QUICK_BACKEND", "rhi");
    configureBrowserEngine();
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), QByteArray("rhi"));

    if (wasSet)
        qputenv("QT_QUICK_BACKEND", saved);
    else
        qunsetenv("QT_QUICK_BACKEND");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
}
