#include "bidding/ui/BidDialog.h"

#include "bidding/MaximumBid.h"
#include "watchlist/GroupName.h"
#include "watchlist/WatchListModel.h"
#include "widgets/AppIcons.h"
#include "widgets/ReadableText.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, bool readOnly)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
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
    setWindowTitle(tr(" Bid Options "));
    buildControls();
    resize(sizeHint());
}

void BidDialog::buildControls()
{
    // Laid out, not placed: every text keeps its room at any font size. The
    // arrangement is the classic one: the logo, the item's fields with the
    // two amounts right-aligned under them, the options, the notes, then
    // Cancel and Submit at the bottom right.
    auto* outer = new QVBoxLayout(this);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setPixmap(AppIcons::logo(devicePixelRatioF(), palette().color(QPalette::Window)));
    m_logo->setFixedSize(166, 70);
    m_logo->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_logo, 0, Qt::AlignLeft);

    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    int row = 0;
    const auto wideRow = [&](QLabel* caption, QLineEdit* field) {
        fields->addWidget(caption, row, 0);
        fields->addWidget(field, row, 1, 1, 2);
        ++row;
    };
    const auto amountRow = [&](QLabel* caption, QLineEdit* field) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(caption, row, 0, 1, 2);
        fields->addWidget(field, row, 2);
        ++row;
    };
    wideRow(label(this, "Label1", tr("Item #:")), m_item = box(this, "Text1", true));
    wideRow(label(this, "Label2", tr("Title:")), m_title = box(this, "Text2", true));
    amountRow(label(this, "Label3", tr("Current Bid:")), m_price = box(this, "Text3", true));
    amountRow(label(this, "Label4", tr("Your Max Bid:")), m_maximum = box(this, "Text4", false));
    // The amounts' boxes hold a price with room to spare, as wide as the font needs.
    const int amountWidth = m_price->fontMetrics().horizontalAdvance(QStringLiteral("US $88,888.88")) + 16;
    for (QLineEdit* amount : { m_price, m_maximum })
        amount->setMinimumWidth(amountWidth);
    // Rows of one group buy one article: the first won stops the others.
    wideRow(label(this, "groupLabel", tr("Group:")), m_group = box(this, "groupBox", false));
    m_group->setMaxLength(int(GroupName::kMaxLength));
    // The names a screen reader gives the boxes.
    m_item->setAccessibleName(tr("Item number"));
    m_title->setAccessibleName(tr("Title"));
    m_price->setAccessibleName(tr("Current bid"));
    m_maximum->setAccessibleName(tr("Your maximum bid"));
    m_group->setAccessibleName(tr("Group"));
    m_group->setAccessibleDescription(tr("Rows of one group buy one article: the first won stops the others"));
    outer->addLayout(fields);

    m_frame = new QGroupBox(tr("Bid Selection"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(m_frame);
    const auto option = [this, options](const char* name, const QString& text) {
        auto* o = new QRadioButton(text, m_frame);
        o->setObjectName(QString::fromLatin1(name));
        // As wide as its text: a click beside the text does not choose it.
        options->addWidget(o, 0, Qt::AlignLeft);
        return o;
    };
    m_snipe = option("Option1", tr("&Snipe  (Auto bid near auction end)"));
    m_bidNow = option("Option2", tr("&Bid Now "));
    m_watch = option("Option3", tr("&Watch this Item"));
    m_bidNow->setChecked(true);
    connect(m_snipe, &QRadioButton::clicked, this, [this] { showNoteFor(m_snipe); });
    connect(m_bidNow, &QRadioButton::clicked, this, [this] { showNoteFor(m_bidNow); });
    outer->addWidget(m_frame);

    m_note = new QLabel(tr(kBidNowNote), this);
    m_note->setObjectName(QStringLiteral("Label5"));
    m_note->setWordWrap(true);
    showTextIn(m_note, QColor(0x80, 0, 0));
    outer->addWidget(m_note);
    auto* contract
        = new QLabel(tr("Your bid is a contract. Place a bid only if you're serious about buying the item."), this);
    contract->setObjectName(QStringLiteral("Label6"));
    contract->setWordWrap(true);
    outer->addWidget(contract);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_submit = new QPushButton(tr("Submit"), this);
    m_submit->setObjectName(QStringLiteral("Command1"));
    m_submit->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &BidDialog::submit);

    // The classic width (310 pixels at the classic font) grows with the
    // font, so the notes wrap to a few lines rather than one long one.
    const int classicWidth = 310 * fontMetrics().averageCharWidth() / 6;
    setMinimumWidth(qMax(classicWidth, outer->minimumSize().width()));
    outer->setSizeConstraint(QLayout::SetMinimumSize);
}

void BidDialog::showNoteFor(QRadioButton* option)
{
    // Watch leaves the note as it was.
    if (option == m_snipe)
        m_note->setText(tr(kSnipeNote));
    else if (option == m_bidNow)
        m_note->setText(tr(kBidNowNote));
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

void BidDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The logo's name follows the desktop's palette.
    if (event->type() == QEvent::PaletteChange && m_logo)
        m_logo->setPixmap(AppIcons::logo(devicePixelRatioF(), palette().color(QPalette::Window)));
}

void BidDialog::showRefusedMaximum(const QString& problem)
{
    // Window-modal: the program's other windows and timers go on while it shows.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Quillet Sniper"), problem, QMessageBox::Ok, this);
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
    // Opened only on a selected row; a row gone meanwhile leaves the fields as they were.
    if (row < 1 || row > m_model.rowCount())
        return;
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
