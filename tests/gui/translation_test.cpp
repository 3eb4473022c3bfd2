// The program's texts in the user's language: under a German locale the
// embedded catalogue gives the menus, the dialogs and the side windows in
// German; under the C locale every text stays the English the program writes.
#include "bidding/BidJournal.h"
#include "bidding/MaximumBid.h"
#include "bidding/ui/BidDialog.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "common/ProgramState.h"
#include "common/Translations.h"
#include "search/ui/SearchWindow.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListView.h"
#include "store/SettingsStore.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/SetupDialog.h"
#include "watchlist/ReadFailure.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/WatchListModel.h"
#include "watchlist/WatchRow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace quillet;
using quillet::test::TempEnvironment;

namespace {

// A fixture that sets a locale through useLocale, builds windows or calls the code that makes user
// texts, and compares what is shown with fixed German or English strings. TearDown deletes the
// translators and restores the locale kept when the fixture was built, so a German test does not
// leave its language to the tests after it.
class Translation : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A translator leaves the application when it is deleted.
        qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
        // Deleting the translators comes first, then the default locale goes back to the value
        // captured in m_kept. Only translators that are direct children of the application are
        // found and deleted.
        QLocale::setDefault(m_kept);
    }

    // The default locale is changed before installTranslations runs, so any QLocale() read during
    // installation sees the test's locale. Each call can add translators, and TearDown removes
    // them.
    void useLocale(const QLocale& locale)
    {
        QLocale::setDefault(locale);
        installTranslations(*qApp);
    }

    // Each menu of the menu bar as "title: entry|entry|…" (separators left out).
    static QStringList menus(const QMainWindow& window)
    {
        // Built in menu bar order, so index 0 is the first menu; ampersand mnemonics stay in the
        // text because the expectations compare raw action texts.
        QStringList shown;
        for (const QAction* menuAction : window.menuBar()->actions()) {
            QStringList entries;
            // Separators are skipped, so a menu Setup, separator, Minimize, Exit titled "&Main"
            // becomes "&Main: &Setup|&Minimize|&Exit".
            for (const QAction* entry : menuAction->menu()->actions()) {
                if (!entry->isSeparator())
                    entries << entry->text();
            }
            shown << menuAction->text() + QStringLiteral(": ") + entries.join(QLatin1Char('|'));
        }
        return shown;
    }

    // The entries of one menu in their order, without separators and with mnemonics kept; used for
    // the tray menu and the list's column menu, which are not in a menu bar.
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
        // The window title comes first; findChildren searches recursively, so texts of nested
        // widgets and submenus are gathered too. Duplicates are kept, and of the lists only the
        // header texts of QTreeWidget columns are read.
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
        // The store and the history log both live under the temporary environment, so the side
        // windows read and write nothing outside it.
        SettingsStore store(m_env.storePath());
        ProgramState state;
        WatchListModel model;
        model.appendRow(WatchRow::added(QStringLiteral("7001"), QStringLiteral("Lamp"), QStringLiteral("US $12.00")));
        SetupDialog setup(store);
        BidDialog bid(model, [] { return 1; });
        SearchWindow search(store, state);
        // The log file may not exist yet; the window is only shown, and its fixed texts are read.
        BidHistoryWindow history(model, m_env.root() + QStringLiteral("/bids.log"));
        const QList<std::pair<QString, QWidget*>> windows { { QStringLiteral("setup"), &setup },
            { QStringLiteral("bid"), &bid }, { QStringLiteral("search"), &search },
            { QStringLiteral("history"), &history } };
        QList<std::pair<QString, QStringList>> shown;
        const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
        // Each window is shown and events are processed before reading, so texts set while showing
        // are present; hiding it afterwards keeps the next window's picture free of it.
        for (const auto& [name, window] : windows) {
            window->show();
            QApplication::processEvents();
            shown.append({ name, shownTexts(*window) });
            if (!artifacts.isEmpty()) {
                // With artifacts asked for, the picture is named from window and suffix, such as
                // "bid-german.png" for the bid window under the suffix "german".
                EXPECT_TRUE(window->grab().save(artifacts + QStringLiteral("/%1-%2.png").arg(name, suffix)));
            }
            window->hide();
        }
        // The windows are locals and are destroyed on return, so only the copied strings leave
        // this method.
        return shown;
    }

    // One expectation: the name given to a window in sideWindows and a text it must show, compared
    // exactly.
    struct Expected {
        const char* window;
        const char* text;
    };

    // Every expected text must be one of the texts of the window with that name, matched in full,
    // including leading or trailing spaces such as "Anmeldung " and mnemonics such as "&Snipen". A
    // name not among the windows leaves found false and fails. The texts a window shows but the
    // table leaves out are not checked.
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

    // A watch list with rows in several states: unread, armed, won, ended
    // without the site's words, and counting down to its end.
    static void fillWatchList(WatchListModel& model)
    {
        // Row order matters: listWords reads cells by row number, so the lamp is row 1, the armed
        // clock row 2, the won robot row 3, the unread item row 4, the ending chess set row 5 and
        // the lookalike row 6.
        model.appendRow(WatchRow::added(QStringLiteral("7001"), QStringLiteral("Lamp"), QStringLiteral("US $12.00")));
        WatchRow armed = WatchRow::added(QStringLiteral("7002"), QStringLiteral("Brass ship clock"));
        armed[Column::Bids] = QStringLiteral("3");
        armed[Column::Price] = QStringLiteral("US $31.00");
        armed[Column::Ends] = QStringLiteral("2 hours 5 mins");
        armed[Column::HighBidder] = QStringLiteral("larry");
        // The armed snipe of 45.00 on 7002 is what the removal question for row 2 reports.
        armed.setMaxBid(MaxBid(BidMode::Snipe, QStringLiteral("45.00")));
        armed.setUpdateState(UpdateState::Read);
        model.appendRow(armed);
        WatchRow won = WatchRow::added(QStringLiteral("7003"), QStringLiteral("Tin robot"));
        won[Column::Bids] = QStringLiteral("4");
        won[Column::Price] = QStringLiteral("US $39.00");
        won[Column::Ends] = QStringLiteral("Ended");
        won[Column::HighBidder] = QStringLiteral("demo");
        won.setMaxBid(MaxBid(BidMode::Ended, QStringLiteral("45.00")));
        won.setUpdateState(UpdateState::Read);
        // Colours and ended states set here make the rows show program words such as "Ended",
        // which the locale tests expect translated in the view.
        won.setColour(RowColours::kGreen);
        model.appendRow(won);
        WatchRow unread = WatchRow::added(QStringLiteral("7004"), QStringLiteral("(Info not found)"));
        unread[Column::Price] = QStringLiteral("Sold");
        unread[Column::Ends] = QStringLiteral("Ended");
        unread.setUpdateState(UpdateState::Read);
        unread.setColour(RowColours::kRed);
        model.appendRow(unread);
        WatchRow ending = WatchRow::added(QStringLiteral("7005"), QStringLiteral("Wooden chess set"));
        ending[Column::Bids] = QStringLiteral("12");
        ending[Column::Price] = QStringLiteral("US $80.00");
        ending[Column::Ends] = QStringLiteral("Ending...");
        // A bid of 90.00 in Bid mode makes row 5 the item whose removal question speaks of a bid
        // under way.
        ending.setMaxBid(MaxBid(BidMode::Bid, QStringLiteral("90.00")));
        model.appendRow(ending);
        // A site's title and a user's group that read like the program's words.
        WatchRow lookalike = WatchRow::added(QStringLiteral("7006"), QStringLiteral("Sold"));
        lookalike[Column::Group] = QStringLiteral("Ended");
        model.appendRow(lookalike);
        // The note is keyed by item number, not by row; its English text is read back through
        // model.note and shown translated in the tooltip.
        model.setNote(QStringLiteral("7004"), QStringLiteral("Group won"));
    }

    // What the watch list, a tray message, the status line and the removal
    // question show, each under a name; and what the code keeps, which
    // stays English under any locale.
    static QList<std::pair<QString, QString>> listWords(
        WatchListModel& model, MainWindow& window, const QString& artifact)
    {
        // Rows count from one here: shown(3, Column::Ends) reads index(2, Ends column), the won
        // robot's cell, which gives "Beendet" under German and "Ended" under C.
        const auto shown = [&model](int row1, Column column) {
            return model.data(model.index(row1 - 1, columnIndex(column))).toString();
        };
        QList<std::pair<QString, QString>> words;
        // Each entry is named from the English key and holds the header the model displays; for
        // Column::Ends the name is "header Ends" and the German value "Endet".
        for (const Column column : { Column::Item, Column::Ends, Column::HighBidder, Column::Group }) {
            words.append({ QStringLiteral("header %1").arg(headerText(columnIndex(column))),
                model.headerData(columnIndex(column), Qt::Horizontal).toString() });
            // The key of the saved layout and the state report.
            EXPECT_EQ(headerText(columnIndex(column)),
                QString::fromLatin1(kColumns.at(static_cast<size_t>(columnIndex(column))).header));
        }
        // The header is also read through the tree view's own model, so a translation that reached
        // only WatchListModel would show here. Without the view the entry is left out, and
        // expectWords then fails on the count.
        auto* list = window.findChild<QTreeView*>(QStringLiteral("lstWatching"));
        EXPECT_NE(list, nullptr);
        if (list) {
            const int ends = columnIndex(Column::Ends);
            words.append({ QStringLiteral("view header"),
                list->model()->headerData(ends, Qt::Horizontal, Qt::DisplayRole).toString() });
        }
        words.append({ QStringLiteral("ended cell"), shown(3, Column::Ends) });
        words.append({ QStringLiteral("sold cell"), shown(4, Column::Price) });
        words.append({ QStringLiteral("no title cell"), shown(4, Column::Title) });
        words.append({ QStringLiteral("ending cell"), shown(5, Column::Ends) });
        words.append({ QStringLiteral("site's title"), shown(2, Column::Title) });
        words.append({ QStringLiteral("title like a word"), shown(6, Column::Title) });
        words.append({ QStringLiteral("group like a word"), shown(6, Column::Group) });
        // The tooltip is plain text wrapped as markup.
        words.append({ QStringLiteral("note"),
            QTextDocumentFragment::fromHtml(model.data(model.index(3, 0), Qt::ToolTipRole).toString()).toPlainText() });
        // The cells and the note stay the English the code compares.
        EXPECT_EQ(model.cell(3, Column::Ends), QStringLiteral("Ended"));
        // model.cell counts rows from one, like shown: row 3 is the won robot and row 4 the unread
        // item.
        EXPECT_EQ(model.cell(4, Column::Price), QStringLiteral("Sold"));
        EXPECT_EQ(model.note(QStringLiteral("7004")), QStringLiteral("Group won"));

        // A snipe whose confirmation steps all happened and that was outbid; the summary starts
        // "Snipe of" because sniping is set, gives the clock part of siteTime as 04:23:50, and
        // quotes answerTitle as the site wrote it.
        BidRecord outbid;
        outbid.siteTime = QDateTime(QDate(2026, 12, 17), QTime(4, 23, 50));
        outbid.item = QStringLiteral("7002");
        outbid.amount = QStringLiteral("45.00");
        outbid.sniping = true;
        outbid.confirmationFound = true;
        outbid.confirmationLeft = true;
        outbid.confirmationSubmitted = true;
        outbid.answerTitle = QStringLiteral("eBay - Bid Confirmation");
        outbid.result = BidResult::Outbid;
        words.append({ QStringLiteral("tray outbid"), BidJournal::summary(outbid) });
        // A copy with sniping and the later confirmation steps cleared and a failure given; the
        // summary then starts "Bid of" and reports that no bid reached the site, followed by the
        // failure text, which is itself translated under German.
        BidRecord notSent = outbid;
        notSent.sniping = false;
        notSent.confirmationLeft = false;
        notSent.confirmationSubmitted = false;
        notSent.result = BidResult::Failed;
        notSent.failure = QStringLiteral("the bid page did not answer");
        words.append({ QStringLiteral("tray reason"), BidJournal::summary(notSent) });
        // A site's words are shown as the site wrote them.
        notSent.result = BidResult::TooLow;
        // Under German the prefix before the colon is translated and the words after it, "eBay -
        // Bid Too Low", are kept as the site wrote them.
        notSent.failure = QStringLiteral("the bid page says: eBay - Bid Too Low");
        words.append({ QStringLiteral("tray site words"), BidJournal::summary(notSent) });
        // The journal's line stays English.
        EXPECT_TRUE(BidJournal::formatLine(notSent).contains(
            QStringLiteral("outcome=too-low reason=\"the bid page says: eBay - Bid Too Low\"")))
            << qPrintable(BidJournal::formatLine(notSent));

        // The label shows the translation while bidStatus hands back the English written here, the
        // text the code compares.
        window.setBidStatus(QStringLiteral(" Bid not sent: the auction has ended "));
        words.append(
            { QStringLiteral("status reason"), window.findChild<QLabel*>(QStringLiteral("lblstatus3"))->text() });
        EXPECT_EQ(window.bidStatus(), QStringLiteral(" Bid not sent: the auction has ended "));
        // Row 2 holds the armed snipe, row 5 the bid under way, so the two questions take their
        // different wordings.
        words.append({ QStringLiteral("removal question"), removalQuestion(model, 2) });
        words.append({ QStringLiteral("bid removal question"), removalQuestion(model, 5) });
        // A transfer result with only its error set; its English error text is translated in the
        // German reason.
        HttpTransfer::Result broken;
        broken.error = QStringLiteral("The connection closed before the whole response arrived");
        words.append({ QStringLiteral("read failure"), readFailureReason(broken, 30'000) });
        // A maximum of 20 against a price of US $31.00 is refused, and the problem text repeats
        // the price as given.
        words.append({ QStringLiteral("maximum refused"),
            checkMaximum(QStringLiteral("20"), QStringLiteral("US $31.00"), QStringLiteral("3")).problem });

        // The size hint is grown to at least 900 by 420 before the picture, so the columns can be
        // seen.
        window.resize(window.sizeHint().expandedTo(QSize(900, 420)));
        window.show();
        QApplication::processEvents();
        const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
        if (!artifacts.isEmpty()) {
            EXPECT_TRUE(window.grab().save(artifacts + QLatin1Char('/') + artifact));
        }
        return words;
    }

    // Words are compared by position: the table must list the names in the order listWords appends
    // them. A count mismatch stops this helper before any pair is compared, so a lost or added
    // entry is reported once.
    static void expectWords(const QList<std::pair<QString, QString>>& words,
        std::initializer_list<std::pair<const char*, const char*>> table)
    {
        ASSERT_EQ(words.size(), static_cast<qsizetype>(table.size()));
        qsizetype i = 0;
        for (const auto& [name, text] : table) {
            EXPECT_EQ(words.at(i).first, QString::fromUtf8(name));
            EXPECT_EQ(words.at(i).second, QString::fromUtf8(text)) << name << ": " << qPrintable(words.at(i).second);
            ++i;
        }
    }

private:
    // A default-constructed QLocale copies the default locale when the fixture is built, before
    // useLocale changes it.
    QLocale m_kept;
    // Supplies the store path and the root directory used by the side windows.
    TempEnvironment m_env;
};

} // namespace

// Under German the menus, title, tray menu, column menu, status line and site clock come out
// translated, while the code still reads back the English it wrote.
TEST_F(Translation, AGermanLocaleGivesGermanMenus)
{
    useLocale(QLocale(QLocale::German, QLocale::Germany));
    WatchListModel model;
    MainWindow window(model);
    const QStringList shown = menus(window);
    // Stops the test before the three menus are read when fewer exist.
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.value(0), QStringLiteral("&Programm: &Einrichtung|&Minimieren|&Beenden"));
    // startsWith leaves the entries after the history entry unchecked.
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
    // Made without a parent, so the unique_ptr owns and deletes the menu.
    std::unique_ptr<QMenu> columns(list.makeColumnMenu(nullptr));
    EXPECT_TRUE(entries(*columns).contains(QStringLiteral("Gruppe"))) << qPrintable(entries(*columns).join(u'|'));

    window.setBidStatus(QStringLiteral(" Bid cancelled "));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblstatus3"))->text(), QStringLiteral(" Gebot abgebrochen "));
    // The code reads back the text it wrote.
    EXPECT_EQ(window.bidStatus(), QStringLiteral(" Bid cancelled "));
    // The number after the words is carried over unchanged: " Counting Down: 5" shows as "
    // Countdown: 5".
    window.setBidStatus(QStringLiteral(" Counting Down: 5"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblstatus3"))->text(), QStringLiteral(" Countdown: 5"));
    // Only the prefix is translated; the date and time after it stay as written.
    window.setSiteClockText(QStringLiteral("Ebay Time: 17.12.2026 20:14:05"));
    EXPECT_EQ(
        window.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("eBay-Zeit: 17.12.2026 20:14:05"));
    EXPECT_EQ(window.siteClockText(), QStringLiteral("Ebay Time: 17.12.2026 20:14:05"));

    // Grown to at least 760 by 420 so the saved picture shows the menus and the status line.
    window.resize(window.sizeHint().expandedTo(QSize(760, 420)));
    window.show();
    QApplication::processEvents();
    const QString artifacts = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!artifacts.isEmpty()) {
        EXPECT_TRUE(window.grab().save(artifacts + QStringLiteral("/main-window-german.png")));
    }
}

// Under the C locale the menus, title and tray entries stay the English the program writes,
// mnemonics included.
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

// The German texts of the four side windows; the pictures are saved with the suffix "german".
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

// The English texts of the side windows, which must still be present under the C locale, and the
// column menu's "Group".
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
    // A fresh model and view, independent of the windows above, checked for the untranslated
    // column name.
    WatchListModel model;
    WatchListView list;
    list.setModel(&model);
    std::unique_ptr<QMenu> columns(list.makeColumnMenu(nullptr));
    EXPECT_TRUE(entries(*columns).contains(QStringLiteral("Group")));
}

// Under German the program's words in the rows, tray messages, status line and questions are
// translated, while the site's title and the user's group stay as written.
TEST_F(Translation, AGermanLocaleGivesGermanListWordsNoticesAndQuestions)
{
    useLocale(QLocale(QLocale::German, QLocale::Germany));
    WatchListModel model;
    fillWatchList(model);
    MainWindow window(model);
    expectWords(listWords(model, window, QStringLiteral("main-window-rows-german.png")),
        {
            { "header Item #", "Artikel-Nr." },
            { "header Ends", "Endet" },
            { "header High Bidder", "Höchstbietender" },
            { "header Group", "Gruppe" },
            { "view header", "Endet" },
            { "ended cell", "Beendet" },
            { "sold cell", "Verkauft" },
            { "no title cell", "(Angaben nicht gefunden)" },
            { "ending cell", "Endet gerade…" },
            { "site's title", "Brass ship clock" },
            { "title like a word", "Sold" },
            { "group like a word", "Ended" },
            { "note", "Gruppe gewonnen" },
            { "tray outbid",
                "Snipe von 45.00 auf Artikel 7002: Sie wurden überboten. Gesendet um 04:23:50 (Website-Zeit); die "
                "Website antwortete: eBay - Bid Confirmation" },
            { "tray reason",
                "Gebot von 45.00 auf Artikel 7002: Das Gebot ist fehlgeschlagen. Kein Gebot hat die Website erreicht: "
                "die Gebotsseite hat nicht geantwortet." },
            { "tray site words",
                "Gebot von 45.00 auf Artikel 7002: Ihr Maximalgebot ist zu niedrig. Kein Gebot hat die Website "
                "erreicht: die Gebotsseite meldet: eBay - Bid Too Low." },
            { "status reason", " Gebot nicht gesendet: die Auktion ist beendet " },
            { "removal question",
                "Auf Artikel 7002 ist ein Snipe von 45.00 eingestellt. Den Artikel entfernen und den Snipe "
                "abbrechen?" },
            { "bid removal question",
                "Ein Gebot von 90.00 auf Artikel 7005 ist unterwegs. Den Artikel entfernen und das Gebot abbrechen?" },
            { "read failure",
                "Die Artikelseite konnte nicht gelesen werden: Die Verbindung wurde geschlossen, bevor die ganze "
                "Antwort ankam" },
            { "maximum refused", "Ihr Maximalgebot muss über dem aktuellen Preis von US $31.00 liegen." },
        });
}

// The same rows and messages under the C locale give the English the code writes, with every entry
// in the same order as the German table.
TEST_F(Translation, TheCLocaleKeepsTheListWordsNoticesAndQuestionsEnglish)
{
    useLocale(QLocale::c());
    WatchListModel model;
    fillWatchList(model);
    MainWindow window(model);
    expectWords(listWords(model, window, QStringLiteral("main-window-rows-english.png")),
        {
            { "header Item #", "Item #" },
            { "header Ends", "Ends" },
            { "header High Bidder", "High Bidder" },
            { "header Group", "Group" },
            { "view header", "Ends" },
            { "ended cell", "Ended" },
            { "sold cell", "Sold" },
            { "no title cell", "(Info not found)" },
            { "ending cell", "Ending..." },
            { "site's title", "Brass ship clock" },
            { "title like a word", "Sold" },
            { "group like a word", "Ended" },
            { "note", "Group won" },
            { "tray outbid",
                "Snipe of 45.00 on item 7002: You were outbid. Sent at 04:23:50 (site time); the site answered: eBay - "
                "Bid Confirmation" },
            { "tray reason",
                "Bid of 45.00 on item 7002: The bid failed. No bid reached the site: the bid page did not answer." },
            { "tray site words",
                "Bid of 45.00 on item 7002: Your maximum is too low. No bid reached the site: the bid page says: eBay "
                "- "
                "Bid Too Low." },
            { "status reason", " Bid not sent: the auction has ended " },
            { "removal question", "A snipe of 45.00 is armed on item 7002. Remove the item and cancel the snipe?" },
            { "bid removal question", "A bid of 90.00 on item 7005 is under way. Remove the item and stop the bid?" },
            { "read failure",
                "The item page could not be read: The connection closed before the whole response arrived" },
            { "maximum refused", "Your maximum bid must be above the current price of US $31.00." },
        });
}
