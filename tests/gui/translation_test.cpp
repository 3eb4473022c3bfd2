// The program's texts in the user's language: under a German locale the
// embedded catalogue gives the main window's and the tray's menus in German;
// under the C locale every text stays the English the program writes.
#include "shell/MainWindow.h"
#include "shell/Translations.h"
#include "shell/TrayIcon.h"
#include "watchlist/WatchListModel.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

class Translation : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A translator leaves the application when it is deleted.
        qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
        QLocale::setDefault(m_kept);
    }

    void useLocale(const QLocale& locale)
    {
        QLocale::setDefault(locale);
        installTranslations(*qApp);
    }

    // Each menu of the menu bar as "title: entry|entry|…" (separators left out).
    static QStringList menus(const QMainWindow& window)
    {
        QStringList shown;
        for (const QAction* menuAction : window.menuBar()->actions()) {
            QStringList entries;
            for (const QAction* entry : menuAction->menu()->actions()) {
                if (!entry->isSeparator())
                    entries << entry->text();
            }
            shown << menuAction->text() + QStringLiteral(": ") + entries.join(QLatin1Char('|'));
        }
        return shown;
    }

    static QStringList entries(const QMenu& menu)
    {
        QStringList shown;
        for (const QAction* entry : menu.actions()) {
            if (!entry->isSeparator())
                shown << entry->text();
        }
        return shown;
    }

private:
    QLocale m_kept;
};

} // namespace

TEST_F(Translation, AGermanLocaleGivesGermanMenus)
{
    useLocale(QLocale(QLocale::German, QLocale::Germany));
    WatchListModel model;
    MainWindow window(model);
    const QStringList shown = menus(window);
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.value(0), QStringLiteral("&Programm: &Einrichtung|&Minimieren|&Beenden"));
    EXPECT_TRUE(
        shown.value(1).startsWith(QStringLiteral("&Artikel: Artikel &aktualisieren|Artikel an&zeigen|Artikel&fenster|"
                                                 "Artikel &löschen|&Bieten / Snipen|&Suchen|&Gebotsverlauf")))
        << qPrintable(shown.value(1));
    EXPECT_TRUE(
        shown.value(2).startsWith(QStringLiteral("&Hilfe: &Online-Anleitungen|&Support-Website|Support &kontaktieren")))
        << qPrintable(shown.value(2));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillet Sniper - Auktionsbeobachter"));

    TrayIcon tray;
    EXPECT_EQ(entries(*tray.menu()),
        (QStringList { QStringLiteral("Auktionen beobachten"), QStringLiteral("Artikel aktualisieren"),
            QStringLiteral("eBay-Suche"), QStringLiteral("Gebotsverlauf"), QStringLiteral("Beenden") }));

    window.resize(window.sizeHint().expandedTo(QSize(760, 420)));
    window.show();
    QApplication::processEvents();
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty()) {
        EXPECT_TRUE(window.grab().save(artifacts + QStringLiteral("/main-window-german.png")));
    }
}

TEST_F(Translation, TheCLocaleKeepsTheEnglishTextsAsTheyAre)
{
    useLocale(QLocale::c());
    WatchListModel model;
    MainWindow window(model);
    const QStringList shown = menus(window);
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.value(0), QStringLiteral("&Main: &Setup|&Minimize|&Exit"));
    EXPECT_TRUE(shown.value(1).startsWith(
        QStringLiteral("&Items: &Update Items|&View Item|Item &Window|&Delete Item|&Bid / Snipe|&Search|Bid &History")))
        << qPrintable(shown.value(1));
    EXPECT_TRUE(shown.value(2).startsWith(QStringLiteral("&Help: &Online Tutorials|&Support Website|&Contact Support")))
        << qPrintable(shown.value(2));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillet Sniper - Auction Watcher"));
    TrayIcon tray;
    EXPECT_EQ(entries(*tray.menu()),
        (QStringList { QStringLiteral("Watch Auction"), QStringLiteral("Update Items"), QStringLiteral("Ebay Search"),
            QStringLiteral("Bid History"), QStringLiteral("Exit") }));
}
