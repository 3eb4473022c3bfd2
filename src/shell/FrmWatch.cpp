/*
 * Builds the main window in code: a top band with logo, version, a hidden new-version link, six
 * tool buttons and the preference boxes, then the clock label, the watch list bound to the shared
 * model, and a row of three status panels. Nearly every button, menu entry and label click becomes
 * a signal, often carrying the list's selected row, and the window carries out none of them
 * itself. The close box only hides or minimizes; the program's own close goes through
 * closeFromProgram and endRequested, which a flag lets happen once.
 */
#include "shell/FrmWatch.h"

#include "shell/Shell.h"
#include "shell/WatchListView.h"
#include "watchlist/WatchListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillet {
namespace {

// The combo's entries in this order; intervalChosen passes the chosen text itself, such as "2
// Min", not an index or a count of seconds.
const QStringList kIntervals = {
    QStringLiteral("30 Sec"), QStringLiteral("1 Min"),  QStringLiteral("2 Min"),
    QStringLiteral("3 Min"),  QStringLiteral("5 Min"),  QStringLiteral("10 Min"),
    QStringLiteral("15 Min"), QStringLiteral("30 Min"), QStringLiteral("60 Min"),
};

// A sunken panel with a grey fill, at least 18 pixels high.
QLabel* statusLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Without this the Window colour set below would not be painted.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(palette);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(18);
    return label;
}

} // namespace

FrmWatch::FrmWatch(WatchListModel& model, QWidget* parent)
    : QMainWindow(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("frmWatch"));
    setWindowTitle(QStringLiteral("Quillet Sniper - Auction Watcher"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.png")));
    // White window background, painted because autoFillBackground is turned on just after.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // Timer1 and Timer3 only get names and intervals here (2000 ms and 1000 ms); Timer2 ticks
    // every 1233 ms.
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(2000);
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setInterval(1233);
    m_timer3.setObjectName(QStringLiteral("Timer3"));
    m_timer3.setInterval(1000);

    // Controls come first: the menu actions read m_list when triggered, and buildControls is what
    // sets it.
    buildControls();
    buildMenus();
    resize(820, 460);
    // Timer2 runs from the window's creation.
    m_timer2.start();
}

// standardIcon is a QStyle::StandardPixmap passed as an int and cast back; every such button is a
// fixed 40 by 37 with a 24 by 24 icon.
QPushButton* FrmWatch::makeToolButton(const char* name, const QString& tooltip, int standardIcon)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)));
    button->setFixedSize(40, 37);
    button->setIconSize(QSize(24, 24));
    return button;
}

void FrmWatch::buildControls()
{
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 4);
    outer->setSpacing(4);

    // Top: logo and version on the left, buttons and preference frames on the right.
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* image1 = new QLabel;
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(QPixmap(QStringLiteral(":/icons/quillet.png")));
    image1->setFixedSize(166, 70);
    image1->setAlignment(Qt::AlignCenter);
    left->addWidget(image1);
    m_label5 = new QLabel(QStringLiteral("V.1.7.0"));
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label5->setToolTip(QStringLiteral("This is the software version number."));
    left->addWidget(m_label5);
    left->addStretch();
    top->addLayout(left);

    // Hidden at start; the event filter turns a click on it into newVersionClicked.
    m_label4 = new QLabel(QStringLiteral("New Version Available - Click to Download"));
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    m_label4->setCursor(Qt::PointingHandCursor);
    m_label4->hide();
    m_label4->installEventFilter(this);
    top->addWidget(m_label4, 0, Qt::AlignTop);
    top->addStretch();

    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* command6 = makeToolButton("Command6", QStringLiteral("Setup / Options"), QStyle::SP_FileDialogDetailedView);
    auto* command2 = makeToolButton("Command2", QStringLiteral("Update All"), QStyle::SP_BrowserReload);
    auto* command1 = makeToolButton("Command1", QStringLiteral("Delete Selected Item"), QStyle::SP_TrashIcon);
    auto* cmdGoTo = makeToolButton("cmdGoTo", QStringLiteral("Goto Item Page"), QStyle::SP_ArrowRight);
    auto* command4 =
        makeToolButton("Command4", QStringLiteral("Launch Oltrane Search Agent"), QStyle::SP_FileDialogContentsView);
    auto* command5 =
        makeToolButton("Command5", QStringLiteral("Snip / Auto Bid / Quick Bid "), QStyle::SP_DialogApplyButton);
    for (auto* b : {command6, command2, command1, cmdGoTo, command4, command5})
        buttons->addWidget(b);
    right->addLayout(buttons);

    m_check2 = new QCheckBox(QStringLiteral("Keep This Form on Top"));
    m_check2->setObjectName(QStringLiteral("Check2"));
    right->addWidget(m_check2, 0, Qt::AlignRight);

    auto* frame1 = new QGroupBox;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame1Layout = new QHBoxLayout(frame1);
    m_snipCancel = new QCheckBox(QStringLiteral("Don't Snipe after first Win."));
    m_snipCancel->setObjectName(QStringLiteral("SnipCancel"));
    m_snipCancel->setToolTip(QStringLiteral(
        "Enable this check box to let you select several auctions for the same item, and once you win one of them "
        "have the others cancelled."));
    m_check1 = new QCheckBox(QStringLiteral("Enable Auto Update Every"));
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_combo1 = new QComboBox;
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems(kIntervals);
    frame1Layout->addWidget(m_snipCancel);
    frame1Layout->addWidget(m_check1);
    frame1Layout->addWidget(m_combo1);
    right->addWidget(frame1);

    auto* frame2 = new QGroupBox;
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* frame2Layout = new QHBoxLayout(frame2);
    auto* label1 = new QLabel(QStringLiteral("Add item By auction number:"));
    label1->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QLineEdit;
    m_text1->setObjectName(QStringLiteral("Text1"));
    auto* command3 = new QPushButton(QStringLiteral("Add item to watch list"));
    command3->setObjectName(QStringLiteral("Command3"));
    frame2Layout->addWidget(label1);
    frame2Layout->addWidget(m_text1, 1);
    frame2Layout->addWidget(command3);
    right->addWidget(frame2);
    top->addLayout(right);
    outer->addLayout(top);

    // Its clicks reach eventFilter, which turns them into clockLabelClicked.
    m_label3 = new QLabel(QStringLiteral("Ebay Time:"));
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setToolTip(QStringLiteral("Click on Ebay Time label to Re-Synchronize time with Ebay Server"));
    m_label3->setCursor(Qt::PointingHandCursor);
    m_label3->installEventFilter(this);
    outer->addWidget(m_label3);

    // The view shows the model handed to the constructor; the window holds only a reference to it.
    m_list = new WatchListView;
    m_list->setModel(&m_model);
    outer->addWidget(m_list, 1);

    auto* statusRow = new QHBoxLayout;
    m_status1 = statusLabel("lblstatus1");
    m_status2 = statusLabel("lblstatus2");
    m_status3 = statusLabel("lblstatus3");
    // Stretch 1 on each gives the three panels equal shares of the row's width.
    statusRow->addWidget(m_status1, 1);
    statusRow->addWidget(m_status2, 1);
    statusRow->addWidget(m_status3, 1);
    outer->addLayout(statusRow);

    // Never shown: read by the bid run.
    m_check3 = new QCheckBox(QStringLiteral("Show Bro"), central);
    // Parented to the central widget but put in no layout, so it is destroyed with the window yet
    // takes no room.
    m_check3->setObjectName(QStringLiteral("Check3"));
    m_check3->hide();

    setCentralWidget(central);

    connect(command6, &QPushButton::clicked, this, &FrmWatch::setupRequested);
    connect(command2, &QPushButton::clicked, this, &FrmWatch::updateAllRequested);
    // false marks the button or menu as the source; the list's Delete key sends true.
    connect(command1, &QPushButton::clicked, this, [this] { emit deleteRequested(false); });
    // The row is read at click time, so it follows the current selection.
    connect(cmdGoTo, &QPushButton::clicked, this, [this] { emit openItemRequested(m_list->selectedRow()); });
    connect(command4, &QPushButton::clicked, this, &FrmWatch::searchRequested);
    connect(command5, &QPushButton::clicked, this, [this] { emit bidSnipeRequested(m_list->selectedRow()); });
    connect(command3, &QPushButton::clicked, this, [this] { emit addByNumberRequested(m_text1->text()); });
    // clicked comes only from a user click or click(), not from setChecked, so checking the box
    // from code does not move the window.
    connect(m_check2, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            ontop(this);
        else
            notontop(this);
    });
    connect(m_snipCancel, &QCheckBox::clicked, this, &FrmWatch::snipCancelClicked);
    connect(m_check1, &QCheckBox::clicked, this, &FrmWatch::autoUpdateClicked);
    // activated comes only from the user's choice, even one repeating the current entry, never
    // from setting the index in code.
    connect(m_combo1, &QComboBox::activated, this, [this](int) { emit intervalChosen(m_combo1->currentText()); });
    connect(m_list, &WatchListView::openItemRequested, this,
            [this] { emit openItemRequested(m_list->selectedRow()); });
    connect(m_list, &WatchListView::deleteKeyPressed, this, [this] { emit deleteRequested(true); });
    connect(m_list, &WatchListView::headerClicked, this, &FrmWatch::headerClicked);
}

void FrmWatch::buildMenus()
{
    // Same pattern as the tool buttons: an object name, then triggered connected to the given
    // lambda.
    auto addEntry = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* mainMenu = menuBar()->addMenu(QStringLiteral("&Main"));
    mainMenu->setObjectName(QStringLiteral("mnuMain"));
    addEntry(mainMenu, "setup", QStringLiteral("&Setup"), [this] { emit setupRequested(); });
    addEntry(mainMenu, "Minimize", QStringLiteral("&Minimize"), [this] { Minimize(); });
    addEntry(mainMenu, "Exit", QStringLiteral("&Exit"), [this] { emit exitRequested(); });

    QMenu* items = menuBar()->addMenu(QStringLiteral("&Items"));
    items->setObjectName(QStringLiteral("mnuItems"));
    addEntry(items, "Update_Items", QStringLiteral("&Update Items"), [this] { emit updateAllRequested(); });
    addEntry(items, "ViewItem", QStringLiteral("&View Item"),
             [this] { emit openItemRequested(m_list->selectedRow()); });
    addEntry(items, "DeleteItem", QStringLiteral("&Delete Item"), [this] { emit deleteRequested(false); });
    items->addSeparator();
    addEntry(items, "BidSnipe", QStringLiteral("&Bid / Snipe"),
             [this] { emit bidSnipeRequested(m_list->selectedRow()); });
    addEntry(items, "Search", QStringLiteral("&Search"), [this] { emit searchRequested(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // The three help entries differ only in the key they pass: "tutorials", "support" or
    // "contact".
    addEntry(help, "OnlineTutorials", QStringLiteral("&Online Tutorials"),
             [this] { emit helpRequested(QStringLiteral("tutorials")); });
    addEntry(help, "SupportWebsite", QStringLiteral("&Support Website"),
             [this] { emit helpRequested(QStringLiteral("support")); });
    addEntry(help, "ContactSupport", QStringLiteral("&Contact Support"),
             [this] { emit helpRequested(QStringLiteral("contact")); });
}

bool FrmWatch::itemselected() const
{
    // Both must hold: an empty model gives false whatever selectedRow returns.
    return m_model.rowCount() > 0 && m_list->selectedRow() > 0;
}

void FrmWatch::setBusy(bool busy)
{
    // Only a change of state touches the pointer, so repeated calls with the same value do
    // nothing.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void FrmWatch::releaseOnTop()
{
    // click() clears the box and emits clicked(false), whose handler calls notontop.
    if (m_check2->isChecked())
        m_check2->click(); // runs its click action, which releases the window
    // Called in any case, so the window is released even when the box was already clear.
    notontop(this);
}

void FrmWatch::closeFromProgram()
{
    // Lets endRequested go out once; the flag also makes any later closeEvent accept instead of
    // minimizing.
    if (m_closingFromProgram)
        return;
    m_closingFromProgram = true;
    emit endRequested();
}

void FrmWatch::Minimize()
{
    // A hidden window has nothing left to click, so hiding is used only when the tray icon can
    // bring it back.
    if (m_trayAvailable)
        hide();
    else
        showMinimized();
}

void FrmWatch::showWatch()
{
    // showNormal restores a minimized window, which show alone would leave minimized; raise and
    // activateWindow then bring it forward with focus.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void FrmWatch::closeEvent(QCloseEvent* event)
{
    // Closing while hidden, or after closeFromProgram, is accepted and ends the program; a repeat
    // call of closeFromProgram returns at once.
    if (m_closingFromProgram || !isVisible()) {
        event->accept();
        closeFromProgram();
        return;
    }
    // The close box only puts the program in the background.
    event->ignore();
    Minimize();
}

bool FrmWatch::event(QEvent* event)
{
    // Emitted before the base class handles the activation; the event goes on as usual.
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QMainWindow::event(event);
}

bool FrmWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The release, not the press, counts as the click; the event still reaches the base filter and
    // the label.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_label3)
            emit clockLabelClicked();
        else if (watched == m_label4)
            emit newVersionClicked();
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quillet
