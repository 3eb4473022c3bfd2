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
