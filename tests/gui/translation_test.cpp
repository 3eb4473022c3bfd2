// The program's texts in the user's language: under a German locale the
// embedded catalogue gives the menus, the dialogs and the side windows in
// German; under the C locale every text stays the English the program writes.
#include "bidding/ui/BidDialog.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "common/ProgramState.h"
#include "search/ui/SearchWindow.h"
#include "shell/MainWindow.h"
#include "shell/Translations.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/WatchListModel.h"
#include "watchlist/WatchRow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace quillet;
using quillet::test::TempEnvironment;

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

    // Every text a window shows: its title, labels, buttons, group titles,
    // list headers and menu entries.
    static QStringList shownTexts(QWidget& window)
    {
        QStringList shown { window.windowTitle() };
        for (const QLabel* label : window.findChildren<QLabel*>())
            shown << label->text();
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            shown << button->text();
        for (const QGroupBox* group : window.findChildren<QGroupBox*>())
            shown << group->title();
        for (const QTreeWidget* list : window.findChildren<QTreeWidget*>()) {
            for (int c = 0; c < list->columnCount(); ++c)
                shown << list->headerItem()->text(c);
        }
        for (const QMenu* menu : window.findChildren<QMenu*>()) {
            shown << menu->title();
            shown << entries(*menu);
        }
        return shown;
    }

    // The setup dialog, the bid dialog, the search window and Bid History,
    // each as a name and the texts it shows; a picture of each where asked.
    QList<std::pair<QString, QStringList>> sideWindows(const QString& suffix)
    {
        SettingsStore store(m_env.storePath());
        ProgramState state;
        WatchListModel model;
        model.appendRow(WatchRow::added(QStringLiteral("7001"), QStringLiteral("Lamp"), QStringLiteral("US $12.00")));
        SetupDialog setup(store);
        BidDialog bid(model, [] { return 1; });
        SearchWindow search(store, state);
        BidHistoryWindow history(model, m_env.root() + QStringLiteral("/bids.log"));
        const QList<std::pair<QString, QWidget*>> windows { { QStringLiteral("setup"), &setup },
            { QStringLiteral("bid"), &bid }, { QStringLiteral("search"), &search },
            { QStringLiteral("history"), &history } };
        QList<std::pair<QString, QStringList>> shown;
        const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
        for (const auto& [name, window] : windows) {
            window->show();
            QApplication::processEvents();
            shown.append({ name, shownTexts(*window) });
            if (!artifacts.isEmpty()) {
                EXPECT_TRUE(window->grab().save(artifacts + QStringLiteral("/%1-%2.png").arg(name, suffix)));
            }
            window->hide();
        }
        return shown;
    }

    struct Expected {
        const char* window;
        const char* text;
    };

    static void expectShown(const QList<std::pair<QString, QStringList>>& shown, std::initializer_list<Expected> table)
    {
        for (const Expected& expected : table) {
            const QString name = QString::fromUtf8(expected.window);
            const QString text = QString::fromUtf8(expected.text);
            bool found = false;
            for (const auto& [window, texts] : shown) {
                if (window == name)
                    found = texts.contains(text);
            }
            EXPECT_TRUE(found) << expected.window << ": " << expected.text;
        }
    }

private:
    QLocale m_kept;
    TempEnvironment m_env;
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

    WatchListView list;
    list.setModel(&model);
    std::unique_ptr<QMenu> columns(list.makeColumnMenu(nullptr));
    EXPECT_TRUE(entries(*columns).contains(QStringLiteral("Gruppe"))) << qPrintable(entries(*columns).join(u'|'));

    window.setBidStatus(QStringLiteral(" Bid cancelled "));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblstatus3"))->text(), QStringLiteral(" Gebot abgebrochen "));
    // The code reads back the text it wrote.
    EXPECT_EQ(window.bidStatus(), QStringLiteral(" Bid cancelled "));
    window.setBidStatus(QStringLiteral(" Counting Down: 5"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblstatus3"))->text(), QStringLiteral(" Countdown: 5"));
    window.setSiteClockText(QStringLiteral("Ebay Time: 17.12.2026 20:14:05"));
    EXPECT_EQ(
        window.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("eBay-Zeit: 17.12.2026 20:14:05"));
    EXPECT_EQ(window.siteClockText(), QStringLiteral("Ebay Time: 17.12.2026 20:14:05"));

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

TEST_F(Translation, AGermanLocaleGivesGermanDialogsAndSideWindows)
{
    useLocale(QLocale(QLocale::German, QLocale::Germany));
    expectShown(sideWindows(QStringLiteral("german")),
        {
            { "setup", "Einrichtung / Optionen" },
            { "setup", "Anmeldung " },
            { "setup", "eBay-Passwort:" },
            { "setup", "Minute(n) " },
            { "setup", "Speichern" },
            { "bid", " Gebotsoptionen " },
            { "bid", "Ihr Maximalgebot:" },
            { "bid", "&Snipen  (automatisch kurz vor Auktionsende bieten)" },
            { "bid", "Absenden" },
            { "search", "Quillet Sniper - Schnellsuche-Agent" },
            { "search", "Suchen" },
            { "history", "Gebotsverlauf" },
            { "history", "Ortszeit" },
            { "history", "Antwort der Website" },
            { "history", "&Exportieren…" },
        });
}

TEST_F(Translation, TheCLocaleKeepsTheDialogsAndSideWindowsEnglish)
{
    useLocale(QLocale::c());
    expectShown(sideWindows(QStringLiteral("english")),
        {
            { "setup", "Setup / Options" },
            { "setup", "Login Setup " },
            { "setup", "eBay Password:" },
            { "setup", "Snipper - Autobid Setup " },
            { "setup", "Minute(s) " },
            { "setup", "Save" },
            { "bid", " Bid Options " },
            { "bid", "Your Max Bid:" },
            { "bid", "&Snipe  (Auto bid near auction end)" },
            { "bid", "&Bid Now " },
            { "bid", "Submit" },
            { "search", "Quillet Sniper - Quick Search Agent" },
            { "search", "Search" },
            { "history", "Bid History" },
            { "history", "Local Time" },
            { "history", "Site Answer" },
            { "history", "&Export…" },
        });
    WatchListModel model;
    WatchListView list;
    list.setModel(&model);
    std::unique_ptr<QMenu> columns(list.makeColumnMenu(nullptr));
    EXPECT_TRUE(entries(*columns).contains(QStringLiteral("Group")));
}
