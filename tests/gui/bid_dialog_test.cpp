// The bid dialog, offscreen: its controls, how it opens on the selected row,
// the notes, the check of the maximum, and what Submit and Cancel do.
#include "bidding/ui/BidDialog.h"
#include "support/EventWait.h"
#include "watchlist/WatchListModel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillet;
using quillet::test::waitUntil;

namespace {

// The notes as QStrings, so they compare directly with label text.
const QString kSnipeNote = QString::fromLatin1(BidDialog::kSnipeNote);
const QString kBidNowNote = QString::fromLatin1(BidDialog::kBidNowNote);

class BidDialogTest : public ::testing::Test {
protected:
    BidDialogTest()
    {
        // The two rows are model rows 1 and 2: opening row 1 shows item 1001 and row 2 shows 1002,
        // while 0 stands for no selected row.
        addRow(
            QStringLiteral("1001"), QStringLiteral("Blue-Glass-Vase"), QStringLiteral("$9.50"), QStringLiteral("W: 0"));
        addRow(
            QStringLiteral("1002"), QStringLiteral("Art-Deco-Lamp"), QStringLiteral("$20.00"), QStringLiteral("S: 25"));
        // Only Bid now calls this hook; each call is kept, with the MyMaxBid cell of the row
        // selected at that moment.
        dialog.bidNow = [this](const BidRequest& request) {
            runs.append(request);
            // The run starts after Submit has returned; the row must already say "B: ".
            modeAtRequest = model.cell(selected, Column::MyMaxBid);
        };
    }

    void addRow(const QString& item, const QString& title, const QString& price, const QString& mybid)
    {
        // Every row starts with update state "R", so a test can see a watch switch it to "P".
        WatchRow row = WatchRow::added(item, title, price);
        row[Column::MyMaxBid] = mybid;
        row[Column::UpdateState] = QStringLiteral("R");
        model.appendRow(row);
    }

    // show() rather than exec(), so the test keeps control; the dialog fills itself from the row
    // selected when it is shown.
    void open(int row)
    {
        selected = row;
        dialog.show();
    }

    // Declared before the dialog, which holds a reference to it, so the model is built first and
    // destroyed last.
    WatchListModel model;
    int selected = 0;
    // The getter reads selected on every call, so changing it while the dialog is up retargets a
    // later Submit.
    BidDialog dialog { model, [this] { return selected; } };
    QList<BidRequest> runs;
    QString modeAtRequest;
};

TEST_F(BidDialogTest, HasItsControlsAndTexts)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmBid"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Bid Options "));
    const struct {
        const char* name;
        const char* text;
    } labels[] = {
        { "Label1", "Item #:" },
        { "Label2", "Title:" },
        { "Label3", "Current Bid:" },
        { "Label4", "Your Max Bid:" },
        { "Label5", "Note: This transaction cannot be canceled once submited" },
        { "Label6", "Your bid is a contract. Place a bid only if you're serious about buying the item." },
    };
    for (const auto& l : labels) {
        auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(l.name));
        ASSERT_NE(found, nullptr) << l.name;
        EXPECT_EQ(found->text(), QString::fromUtf8(l.text)) << l.name;
    }
    const auto* logo = dialog.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull()) << "the logo picture is empty";
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {
        { "Option1", "&Snipe  (Auto bid near auction end)" },
        { "Option2", "&Bid Now " },
        { "Option3", "&Watch this Item" },
        { "Command1", "Submit" },
        { "Command2", "Cancel" },
    };
    for (const auto& b : buttons) {
        auto* found = dialog.findChild<QAbstractButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(found, nullptr) << b.name;
        EXPECT_EQ(found->text(), QString::fromUtf8(b.text)) << b.name;
    }
    auto* frame = dialog.findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Bid Selection"));
    for (const char* name : { "Text1", "Text2", "Text3" }) {
        auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isReadOnly()) << name;
    }
    auto* maximum = dialog.findChild<QLineEdit*>(QStringLiteral("Text4"));
    ASSERT_NE(maximum, nullptr);
    EXPECT_FALSE(maximum->isReadOnly());
    // Bid now is the option selected at creation.
    EXPECT_TRUE(dialog.bidNowOption()->isChecked());
}

TEST_F(BidDialogTest, OpensOnTheSelectedRowWithItsMode)
{
    const struct {
        const char* mybid;
        QRadioButton* BidDialog::*option;
        const char* note;
        const char* maximum;
    } cases[] = {
        { "S: 25", nullptr, BidDialog::kSnipeNote, "25" },
        { "E: 25", nullptr, BidDialog::kBidNowNote, "25" },
        { "B: 12.50", nullptr, BidDialog::kBidNowNote, "12.50" },
        { "W: 0", nullptr, BidDialog::kBidNowNote, "0" },
        { "s: 5", nullptr, BidDialog::kBidNowNote, "5" },
        { "", nullptr, BidDialog::kBidNowNote, "" },
    };
    // The option each case must end on, in case order: "S:" selects Snipe, "W:" selects Watch, and
    // "E:", "B:", a lowercase "s:" or an empty cell all fall back to Bid now.
    const QList<QRadioButton*> expected { dialog.snipeOption(), dialog.bidNowOption(), dialog.bidNowOption(),
        dialog.watchOption(), dialog.bidNowOption(), dialog.bidNowOption() };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mybid);
        // The maximum box shows the cell without its three-character prefix, e.g. "B: 12.50" gives
        // "12.50", and an empty cell gives an empty box.
        model.setCell(2, Column::MyMaxBid, QString::fromLatin1(c.mybid));
        // Leave the dialog in another state than the one expected.
        dialog.snipeOption()->click();
        dialog.watchOption()->click();
        open(2);
        EXPECT_EQ(dialog.itemBox()->text(), QStringLiteral("1002"));
        EXPECT_EQ(dialog.titleBox()->text(), QStringLiteral("Art-Deco-Lamp"));
        EXPECT_EQ(dialog.priceBox()->text(), QStringLiteral("$20.00"));
        EXPECT_TRUE(expected[index]->isChecked());
        EXPECT_EQ(dialog.noteLabel()->text(), QString::fromLatin1(c.note));
        EXPECT_EQ(dialog.maximumBox()->text(), QString::fromLatin1(c.maximum));
        // Closed before the next case, so each case goes through a fresh show.
        dialog.reject();
        ++index;
    }
    // Another row selected: the next opening shows that row.
    open(1);
    EXPECT_EQ(dialog.itemBox()->text(), QStringLiteral("1001"));
    EXPECT_EQ(dialog.titleBox()->text(), QStringLiteral("Blue-Glass-Vase"));
    // Row 1 holds "W: 0", so the watch option is the one checked.
    EXPECT_TRUE(dialog.watchOption()->isChecked());
}

TEST_F(BidDialogTest, OptionsSetTheNote)
{
    open(1);
    dialog.snipeOption()->click();
    EXPECT_EQ(dialog.noteLabel()->text(), kSnipeNote);
    dialog.watchOption()->click();
    // Watch keeps whichever note the previous option set: the snipe note after Snipe, the bid now
    // note after Bid now.
    EXPECT_EQ(dialog.noteLabel()->text(), kSnipeNote);
    dialog.bidNowOption()->click();
    EXPECT_EQ(dialog.noteLabel()->text(), kBidNowNote);
    dialog.watchOption()->click();
    EXPECT_EQ(dialog.noteLabel()->text(), kBidNowNote);
}

TEST_F(BidDialogTest, MaximumThatIsNoAmountAboveThePriceKeepsTheDialogOpen)
{
    // With bids on the row the maximum must be above the current price of $9.50, so "9.50" itself
    // is refused; in the Submit test below the row has no bids and 9.50 is accepted.
    model.setCell(1, Column::Bids, QStringLiteral("3"));
    const char* refused[] = { "", "   ", "abc", "0", "0.00", "-5", "+5", "1e3", "12.5.0", "7 dollars",
        "1234567890123456789012345678901234567890", "9.50" /* not above the price of a row with bids */ };
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        open(1);
        // Snipe is chosen because it always checks the typed amount, while watch keeps the stored
        // one when the box is blank.
        dialog.snipeOption()->click();
        dialog.maximumBox()->setText(QString::fromLatin1(typed));
        QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);
        // Submit has returned with the box up: it is window-modal, not a nested loop.
        QMessageBox* box = dialog.refusedBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->objectName(), QStringLiteral("maximumRefused"));
        EXPECT_FALSE(box->text().isEmpty());
        // A second Submit while it shows changes nothing and opens no second box.
        dialog.submit();
        EXPECT_EQ(dialog.findChildren<QMessageBox*>().size(), 1);
        box->accept();
        // The box is removed only once the event loop runs, hence the wait.
        EXPECT_TRUE(waitUntil([&] { return dialog.refusedBox() == nullptr; }, 10));
        EXPECT_TRUE(dialog.isVisible());
        // A refused Submit writes nothing to the row and starts no run.
        EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("W: 0"));
        EXPECT_TRUE(runs.isEmpty());
        dialog.reject();
    }
}

// Watching keeps an amount for later: one typed is checked as for a snipe; an
// emptied or untouched box keeps the amount stored.
TEST_F(BidDialogTest, WatchTakesACheckedAmountOrKeepsTheStoredOne)
{
    const struct {
        const char* typed; // nullptr: the box as the dialog filled it
        const char* mybid; // nullptr: refused, the row unchanged
        const char* told;
    } cases[] = {
        { "abc", nullptr, "Please type your maximum bid as an amount, such as 12.50." },
        { "5", nullptr, "Your maximum bid must be at least the starting price of $20.00." },
        { "-3", nullptr, "Please type your maximum bid as an amount, such as 12.50." },
        { "", "W: 25", "" },
        { "   ", "W: 25", "" },
        { nullptr, "W: 25.00", "" },
        { "30", "W: 30.00", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(as filled)");
        // Each case resets row 2 to a snipe of 25 at the starting price of $20.00, so "25" is the
        // stored amount a watch may keep.
        model.setCell(2, Column::MyMaxBid, QStringLiteral("S: 25"));
        model.setCell(2, Column::UpdateState, QStringLiteral("R"));
        open(2);
        QTest::mouseClick(dialog.watchOption(), Qt::LeftButton);
        ASSERT_TRUE(dialog.watchOption()->isChecked());
        if (c.typed)
            dialog.maximumBox()->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);
        // An accepted watch writes "W: " with the amount, unformatted when kept as stored ("25")
        // and with two decimals when read from the box ("25.00" untouched, "30.00" typed), and
        // sets update state "P".
        if (c.mybid) {
            EXPECT_EQ(dialog.refusedBox(), nullptr);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(model.cell(2, Column::MyMaxBid), QString::fromLatin1(c.mybid));
            EXPECT_EQ(model.cell(2, Column::UpdateState), QStringLiteral("P"));
            continue;
        }
        // The refusal names its cause: not an amount, or below the $20.00 starting price.
        ASSERT_NE(dialog.refusedBox(), nullptr);
        EXPECT_EQ(dialog.refusedBox()->text(), QString::fromLatin1(c.told));
        dialog.refusedBox()->accept();
        EXPECT_TRUE(waitUntil([&] { return dialog.refusedBox() == nullptr; }, 10));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(model.cell(2, Column::MyMaxBid), QStringLiteral("S: 25"));
        EXPECT_EQ(model.cell(2, Column::UpdateState), QStringLiteral("R"));
        dialog.reject();
    }
    // Watching never starts a run, accepted or refused.
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(BidDialogTest, SubmitWritesTheModeToTheSelectedRow)
{
    const struct {
        const char* name;
        int option; // 1 snipe, 2 bid now, 3 watch
        const char* typed;
        const char* mybid;
        const char* updateState;
        bool runs;
    } cases[] = {
        { "snipe", 1, "30", "S: 30.00", "R", false },
        { "snipe with blanks and a comma", 1, " 12,5 ", "S: 12.50", "R", false },
        { "bid now", 2, "31.50", "B: 31.50", "R", true },
        { "bid now grouped", 2, "1,234.5", "B: 1234.50", "R", true },
        { "bid now at the starting price", 2, "9.50", "B: 9.50", "R", true },
        { "watch", 3, "12", "W: 12.00", "P", false },
        { "watch with the box emptied", 3, "", "W: 0", "P", false },
    };
    // Each case resets row 1 to "W: 0" and "R"; this fixture's row 1 has no bids, so its $9.50
    // price is accepted as a maximum.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setCell(1, Column::MyMaxBid, QStringLiteral("W: 0"));
        model.setCell(1, Column::UpdateState, QStringLiteral("R"));
        runs.clear();
        open(1);
        QRadioButton* options[] = { dialog.snipeOption(), dialog.bidNowOption(), dialog.watchOption() };
        QTest::mouseClick(options[c.option - 1], Qt::LeftButton);
        ASSERT_TRUE(options[c.option - 1]->isChecked());
        // A comma alone is taken as the decimal mark (" 12,5 " gives 12.50), a comma before a
        // point as grouping ("1,234.5" gives 1234.50), and blanks around are dropped.
        dialog.maximumBox()->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);

        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Only watch sets update state "P"; snipe and bid now leave "R".
        EXPECT_EQ(model.cell(1, Column::MyMaxBid), QString::fromLatin1(c.mybid));
        EXPECT_EQ(model.cell(1, Column::UpdateState), QString::fromLatin1(c.updateState));
        // The other row is never touched.
        EXPECT_EQ(model.cell(2, Column::MyMaxBid), QStringLiteral("S: 25"));
        EXPECT_EQ(model.cell(2, Column::UpdateState), QStringLiteral("R"));
        // Snipe only stores its mode on the row; the hook is called for Bid now alone.
        if (!c.runs) {
            EXPECT_TRUE(runs.isEmpty());
            continue;
        }
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].item, QStringLiteral("1001"));
        // The request's amount is the stored cell after its "B: " prefix, e.g. "31.50" from "B:
        // 31.50".
        EXPECT_EQ(runs[0].amount, QString::fromLatin1(c.mybid).mid(3));
        EXPECT_FALSE(runs[0].sniping);
        EXPECT_FLOAT_EQ(runs[0].lateSeconds, 0);
        // The row already held the new mode when the hook ran.
        EXPECT_EQ(modeAtRequest, QString::fromLatin1(c.mybid));
    }
}

TEST_F(BidDialogTest, TheGroupTypedIsKeptOnItsRowTrimmedAndShort)
{
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("groupLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Group:"));
    ASSERT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("groupBox")), dialog.groupBox());
    EXPECT_FALSE(dialog.groupBox()->isReadOnly());

    // Row 2 gets its own group so each case can check that row 1's Submit does not overwrite it.
    model.setCell(2, Column::Group, QStringLiteral("Lamp"));
    // This text is 41 characters; two more are typed after it, key clicks stop at forty, and the
    // fortieth is a blank that the trim drops.
    const QString fortyTwo = QStringLiteral("Graphics card for the old tower PC, any x");
    const struct {
        const char* name;
        int option; // 1 snipe, 3 watch
        QString typed;
        QString kept;
    } cases[] = {
        { "snipe with a group", 1, QStringLiteral("GPU"), QStringLiteral("GPU") },
        { "blanks around and inside", 1, QStringLiteral("  graphics   card "), QStringLiteral("graphics card") },
        { "watch keeps a group too", 3, QStringLiteral("gpu"), QStringLiteral("gpu") },
        { "typing stops at forty characters", 1, fortyTwo + QStringLiteral("yz"), fortyTwo.left(40).trimmed() },
        { "emptied", 1, QString(), QString() },
        { "only blanks", 1, QStringLiteral("   "), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(1);
        QRadioButton* options[] = { dialog.snipeOption(), dialog.bidNowOption(), dialog.watchOption() };
        options[c.option - 1]->click();
        dialog.maximumBox()->setText(QStringLiteral("30"));
        // Cleared first because the box shows the group kept on row 1 by the previous case.
        dialog.groupBox()->clear();
        QTest::keyClicks(dialog.groupBox(), c.typed);
        QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);
        ASSERT_FALSE(dialog.isVisible());
        EXPECT_EQ(model.cell(1, Column::Group), c.kept);
        EXPECT_EQ(model.cell(2, Column::Group), QStringLiteral("Lamp")) << "the other row keeps its own";

        // Opened again, each row shows its own group.
        open(2);
        EXPECT_EQ(dialog.groupBox()->text(), QStringLiteral("Lamp"));
        dialog.reject();
        open(1);
        EXPECT_EQ(dialog.groupBox()->text(), c.kept);
        dialog.reject();
    }
}

TEST_F(BidDialogTest, SubmitGoesToTheRowSelectedAtThatMoment)
{
    open(1);
    dialog.snipeOption()->click();
    dialog.maximumBox()->setText(QStringLiteral("44"));
    // The selection moves while the dialog is up, so Submit writes to row 2, not to the row it
    // opened on.
    selected = 2;
    QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);
    EXPECT_EQ(model.cell(2, Column::MyMaxBid), QStringLiteral("S: 44.00"));
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("W: 0"));
}

TEST_F(BidDialogTest, CancelLeavesTheRowAlone)
{
    // The whole row is compared, so mode, amount, group and update state must all be unchanged.
    const WatchRow before = model.row(2);
    open(2);
    dialog.bidNowOption()->click();
    dialog.maximumBox()->setText(QStringLiteral("99"));
    dialog.groupBox()->setText(QStringLiteral("GPU"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(model.row(2), before);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(BidDialogTest, SubmitWithoutASelectedRowChangesNothing)
{
    open(1);
    // With selection 0, Submit still closes the dialog but writes nothing and starts no run.
    selected = 0;
    dialog.bidNowOption()->click();
    QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(model.cell(1, Column::MyMaxBid), QStringLiteral("W: 0"));
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
