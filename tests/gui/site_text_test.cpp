// Words that come from the site (titles, the answer page's title, reasons
// quoting it) are shown as they stand wherever the program shows them: the
// outcome notice, the bid history's lines and tooltips, the list's tooltips.
// A title made of markup must never turn bold, red or into a picture.
#include "bidding/BidJournal.h"
#include "bidding/ui/BidHistoryWindow.h"
#include "shell/BiddingSurfaceOf.h"
#include "shell/MainWindow.h"
#include "shell/NotificationMarkup.h"
#include "watchlist/WatchListModel.h"

#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Bold, a red style and a picture: if any of it is read as rich text, the output visibly changes.
const QString kMarkup = QStringLiteral("<b style=\"color:red\">Bold</b><img src=x>");
// The same text with <, >, " and & replaced by entities, the form expected inside rich-text
// tooltips.
const QString kEscaped = QStringLiteral("&lt;b style=&quot;color:red&quot;&gt;Bold&lt;/b&gt;&lt;img src=x&gt;");

// Closed notices can stay behind as children, so only the visible ones with the notice's object
// name are counted.
QList<QMessageBox*> notices(const QWidget& window)
{
    QList<QMessageBox*> shown;
    for (QMessageBox* box : window.findChildren<QMessageBox*>(QStringLiteral("bidOutcomeNotice"))) {
        if (box->isVisible())
            shown << box;
    }
    return shown;
}

TEST(SiteText, TheOutcomeNoticeShowsTheSitesTitleAsItStands)
{
    WatchListModel model;
    MainWindow window(model);
    window.show();
    const BiddingSurface surface = biddingSurface(window, nullptr);
    surface.tellOutcome(QStringLiteral("Snipe of 30.00 on item 5101: You are the high bidder. Sent at 10:00:01 (site "
                                       "time); the site answered: ")
            + kMarkup,
        false);
    const QList<QMessageBox*> shown = notices(window);
    ASSERT_EQ(shown.size(), 1);
    // Both the box and its inner label (qt_msgbox_label in QMessageBox) must take the text as
    // plain text, so the tags show literally.
    EXPECT_EQ(shown[0]->textFormat(), Qt::PlainText);
    auto* label = shown[0]->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(),
        QStringLiteral("Snipe of 30.00 on item 5101: You are the high bidder. Sent at 10:00:01 (site time); the site "
                       "answered: <b style=\"color:red\">Bold</b><img src=x>"));
    // Told with false, the outcome gives an Information icon.
    EXPECT_EQ(shown[0]->icon(), QMessageBox::Information);
}

TEST(SiteText, OutcomesThatComeWhileTheNoticeIsOpenAreAddedToIt)
{
    WatchListModel model;
    MainWindow window(model);
    window.show();
    const BiddingSurface surface = biddingSurface(window, nullptr);
    surface.tellOutcome(QStringLiteral("Snipe of 31.00 on item 5001: You are the high bidder."), false);
    // Told while the first notice is still open, so the text is added to it rather than opening a
    // second box.
    surface.tellOutcome(QStringLiteral("Snipe of 32.00 on item 5002: You were outbid."), true);
    surface.tellOutcome(QStringLiteral("Snipe of 33.00 on item 5003: Your maximum is too low."), true);
    QList<QMessageBox*> shown = notices(window);
    ASSERT_EQ(shown.size(), 1);
    // The outcomes are joined by a blank line, in the order they were told.
    EXPECT_EQ(shown[0]->text(),
        QStringLiteral("Snipe of 31.00 on item 5001: You are the high bidder.\n\n"
                       "Snipe of 32.00 on item 5002: You were outbid.\n\n"
                       "Snipe of 33.00 on item 5003: Your maximum is too low."));
    // After outcomes told with true were added, the icon is Warning.
    EXPECT_EQ(shown[0]->icon(), QMessageBox::Warning);

    // Once it is closed, the next outcome has a notice of its own.
    shown[0]->close();
    surface.tellOutcome(QStringLiteral("Snipe of 34.00 on item 5004: You are the high bidder."), false);
    // The closed notice is no longer visible, so only the new one is counted.
    shown = notices(window);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->text(), QStringLiteral("Snipe of 34.00 on item 5004: You are the high bidder."));
}

TEST(SiteText, TheBidHistoryShowsTheSitesWordsAsTheyStand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString journal = dir.filePath(QStringLiteral("bids.log"));
    BidRecord record;
    record.localTime = QDateTime(QDate(2026, 12, 17), QTime(10, 1, 5));
    record.siteTime = record.localTime.addSecs(3);
    record.item = QStringLiteral("7001");
    record.amount = QStringLiteral("12.00");
    record.sniping = true;
    // The answer page's title fills the Answer column, while the Title column comes from the watch
    // list row for the same item.
    record.answerTitle = kMarkup;
    record.failure = QStringLiteral("the bid page says: ") + kMarkup;
    record.result = BidResult::TooLow;
    ASSERT_TRUE(BidJournal::append(journal, record));

    WatchListModel model;
    WatchRow row = WatchRow::added(QStringLiteral("7001"));
    row[Column::Title] = kMarkup;
    model.appendRow(row);
    BidHistoryWindow window(model, journal);
    window.show();
    QTreeWidget* list = window.list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QTreeWidgetItem* line = list->topLevelItem(0);
    EXPECT_EQ(line->text(BidHistoryWindow::Title), QStringLiteral("<b style=\"color:red\">Bold</b><img src=x>"));
    EXPECT_EQ(line->text(BidHistoryWindow::Answer), QStringLiteral("<b style=\"color:red\">Bold</b><img src=x>"));
    // A tooltip that looks like markup is read as markup: the reason is escaped.
    EXPECT_EQ(line->toolTip(BidHistoryWindow::Outcome),
        QStringLiteral("<p style=\"white-space:pre-wrap\">the bid page says: ") + kEscaped + QStringLiteral("</p>"));
}

TEST(SiteText, TheListsTooltipShowsTheNoteAsItStands)
{
    WatchListModel model;
    model.appendRow(WatchRow::added(QStringLiteral("7002")));
    const QModelIndex cell = model.index(0, 0);
    // With no note the cell has no tooltip at all.
    EXPECT_FALSE(model.data(cell, Qt::ToolTipRole).isValid());
    model.setNote(QStringLiteral("7002"), QStringLiteral("the bid page says: ") + kMarkup);
    EXPECT_EQ(model.data(cell, Qt::ToolTipRole).toString(),
        QStringLiteral("<p style=\"white-space:pre-wrap\">the bid page says: ") + kEscaped + QStringLiteral("</p>"));
    // The newline is kept inside the paragraph, and & becomes &amp;.
    model.setNote(QStringLiteral("7002"), QStringLiteral("Group won\nA & B"));
    EXPECT_EQ(model.data(cell, Qt::ToolTipRole).toString(),
        QStringLiteral("<p style=\"white-space:pre-wrap\">Group won\nA &amp; B</p>"));
}

TEST(SiteText, ATrayMessageIsEscapedOnlyWhereTheDesktopReadsMarkup)
{
    // With true the body is escaped; with false the site's words pass through unchanged.
    EXPECT_EQ(trayMessageBody(QStringLiteral("the site answered: ") + kMarkup, true),
        QStringLiteral("the site answered: ") + kEscaped);
    EXPECT_EQ(trayMessageBody(QStringLiteral("the site answered: ") + kMarkup, false),
        QStringLiteral("the site answered: <b style=\"color:red\">Bold</b><img src=x>"));
}

} // namespace
