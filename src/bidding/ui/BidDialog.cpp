#include "bidding/ui/BidDialog.h"

#include "bidding/MaximumBid.h"
#include "watchlist/GroupName.h"
#include "watchlist/WatchListModel.h"
#include "widgets/AppIcons.h"
#include "widgets/ReadableText.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace quillet {

namespace {

// The dialog's layout is given in twips: 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

constexpr int kBoxHeight = 21;
constexpr int kLabelHeight = 17;

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(px(left), px(top), width, kLabelHeight);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, bool readOnly)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(left), px(top), px(width), kBoxHeight);
    b->setReadOnly(readOnly);
    return b;
}

} // namespace

BidDialog::BidDialog(WatchListModel& model, std::function<int()> selectedRow, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_selectedRow(std::move(selectedRow))
{
    setObjectName(QStringLiteral("frmBid"));
    setWindowTitle(QStringLiteral(" Bid Options "));
    buildControls();
    setFixedSize(px(4650), px(5850));
}

void BidDialog::buildControls()
{
    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(AppIcons::logo(devicePixelRatioF()));
    image1->setGeometry(px(105), px(105), 166, 70);
    image1->setAlignment(Qt::AlignCenter);

    label(this, "Label1", QStringLiteral("Item #:"), 150, 1380, px(850));
    m_item = box(this, "Text1", 1020, 1350, 3420, true);
    m_item->setAccessibleName(tr("Item number"));
    label(this, "Label2", QStringLiteral("Title:"), 135, 1710, px(850));
    m_title = box(this, "Text2", 1020, 1665, 3420, true);
    m_title->setAccessibleName(tr("Title"));
    auto* current = label(this, "Label3", QStringLiteral("Current Bid:"), 1950, 2070, px(1100));
    m_price = box(this, "Text3", 3105, 1995, 1335, true);
    m_price->setAccessibleName(tr("Current Bid"));
    auto* yours = label(this, "Label4", QStringLiteral("Your Max Bid:"), 1800, 2355, px(1250));
    m_maximum = box(this, "Text4", 3105, 2310, 1335, false);
    m_maximum->setAccessibleName(tr("Your Max Bid"));
    for (QLabel* l : { current, yours })
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Rows of one group buy one article: the first won stops the others.
    label(this, "groupLabel", QStringLiteral("Group:"), 135, 2700, px(850));
    m_group = box(this, "groupBox", 1020, 2670, 3420, false);
    m_group->setAccessibleName(tr("Group"));
    m_group->setAccessibleDescription(tr("Rows of one group buy one article: the first won stops the others"));
    m_group->setMaxLength(int(GroupName::kMaxLength));

    m_frame = new QGroupBox(QStringLiteral("Bid Selection"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(px(135), px(3045), px(4320), px(1170));
    const auto option = [this](const char* name, const QString& text, int top) {
        auto* o = new QRadioButton(text, m_frame);
        o->setObjectName(QString::fromLatin1(name));
        o->move(px(165), px(top));
        o->resize(o->sizeHint().width(), kLabelHeight + 2);
        return o;
    };
    m_snipe = option("Option1", QStringLiteral("&Snipe  (Auto bid near auction end)"), 270);
    m_bidNow = option("Option2", QStringLiteral("&Bid Now "), 525);
    m_watch = option("Option3", QStringLiteral("&Watch this Item"), 810);
    m_bidNow->setChecked(true);
    connect(m_snipe, &QRadioButton::clicked, this, [this] { showNoteFor(m_snipe); });
    connect(m_bidNow, &QRadioButton::clicked, this, [this] { showNoteFor(m_bidNow); });

    m_note = new QLabel(QString::fromLatin1(kBidNowNote), this);
    m_note->setObjectName(QStringLiteral("Label5"));
    m_note->setGeometry(px(165), px(4290), px(4320), 28);
    m_note->setWordWrap(true);
    showTextIn(m_note, QColor(0x80, 0, 0));
    auto* contract = new QLabel(
        QStringLiteral("Your bid is a contract. Place a bid only if you're serious about buying the item."), this);
    contract->setObjectName(QStringLiteral("Label6"));
    contract->setGeometry(px(150), px(4725), px(4320), 32);
    contract->setWordWrap(true);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setGeometry(px(1845), px(5250), px(1200), 25);
    m_submit = new QPushButton(QStringLiteral("Submit"), this);
    m_submit->setObjectName(QStringLiteral("Command1"));
    m_submit->setGeometry(px(3195), px(5250), px(1200), 25);
    m_submit->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &BidDialog::submit);
}

void BidDialog::showNoteFor(QRadioButton* option)
{
    // Watch leaves the note as it was.
    if (option == m_snipe)
        m_note->setText(QString::fromLatin1(kSnipeNote));
    else if (option == m_bidNow)
        m_note->setText(QString::fromLatin1(kBidNowNote));
}

void BidDialog::selectOption(QRadioButton* option)
{
    option->setChecked(true);
    showNoteFor(option);
}

void BidDialog::showEvent(QShowEvent* event)
{
    // Filled once per opening: a user who switches to another window to look
    // something up comes back to what they typed.
    fillFromSelectedRow();
    QDialog::showEvent(event);
    // The maximum is the one field to type in.
    m_maximum->setFocus(Qt::OtherFocusReason);
    m_maximum->selectAll();
}

void BidDialog::showRefusedMaximum(const QString& problem)
{
    // Window-modal: the program's other windows and timers go on while it shows.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillet Sniper"), problem, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText); // the price in it comes from the site
    box->setObjectName(QStringLiteral("maximumRefused"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this] {
        m_maximum->setFocus(Qt::OtherFocusReason);
        m_maximum->selectAll();
    });
    m_refusedBox = box;
    box->open();
}

void BidDialog::fillFromSelectedRow()
{
    const int row = m_selectedRow();
    m_item->setText(m_model.cell(row, Column::Item));
    m_title->setText(m_model.cell(row, Column::Title));
    m_price->setText(m_model.cell(row, Column::Price));
    const MaxBid bid = m_model.row(row).maxBid();
    selectOption(bid.mode() == BidMode::Snipe ? m_snipe : m_bidNow);
    if (bid.mode() == BidMode::Watch)
        selectOption(m_watch);
    m_maximum->setText(bid.amount());
    m_group->setText(m_model.cell(row, Column::Group));
}

void BidDialog::submit()
{
    const int row = m_selectedRow();
    if (row < 1 || row > m_model.rowCount()) {
        accept();
        return;
    }
    // The refused-maximum box is still open: it is answered first.
    if (m_refusedBox)
        return;
    QString maximum = m_maximum->text();
    const QString stored = m_model.row(row).maxBid().amount();
    // Every mode takes an amount the site can take; watching with the box
    // emptied or untouched keeps the amount stored.
    const MaximumCheck check = checkMaximum(maximum, m_model.cell(row, Column::Price), m_model.cell(row, Column::Bids));
    if (check.amount) {
        maximum = *check.amount;
        m_maximum->setText(maximum);
    } else if (m_watch->isChecked() && (maximum.trimmed().isEmpty() || maximum == stored)) {
        maximum = stored;
    } else {
        showRefusedMaximum(check.problem);
        return;
    }
    m_group->setText(GroupName::cleaned(m_group->text()));
    m_model.setCell(row, Column::Group, m_group->text());
    if (m_bidNow->isChecked()) {
        m_model.setMaxBid(row, MaxBid(BidMode::Bid, maximum));
        if (bidNow)
            bidNow({ m_item->text(), maximum, false, 0 });
    } else if (m_snipe->isChecked()) {
        m_model.setMaxBid(row, MaxBid(BidMode::Snipe, maximum));
    } else if (m_watch->isChecked()) {
        m_model.setMaxBid(row, MaxBid(BidMode::Watch, maximum));
        m_model.setUpdateState(row, UpdateState::Pending);
    }
    accept();
}

} // namespace quillet
