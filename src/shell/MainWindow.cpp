/*
 * Builds the main window: a header with logo, version, a hidden new-version link, tool buttons,
 * preference boxes and an add-by-number row, then the site-clock line, the watch list view over
 * the model, and three status labels. Buttons, menus, list keys and label clicks mostly become
 * signals, and the ones that act on an item carry the list's selected row at that moment. The
 * window acts by itself only for keep-on-top, minimizing, theme colours and the busy pointer.
 * Status and clock setters keep the English text for the getters and show a translated form. The
 * close box only hides or minimizes the window; endRequested comes from closeFromProgram, at most
 * once.
 */
#include "shell/MainWindow.h"

#include "common/Contrast.h"
#include "common/ShownWords.h"
#include "shell/WatchListView.h"
#include "watchlist/WatchListModel.h"
#include "widgets/AppIcons.h"
#include "widgets/ReadableText.h"
#include "widgets/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet {
namespace {

// Choices for the auto-update combo; showPreferences appends any stored interval not in this list.
const QStringList kIntervals = {
    QStringLiteral("30 Sec"),
    QStringLiteral("1 Min"),
    QStringLiteral("2 Min"),
    QStringLiteral("3 Min"),
    QStringLiteral("5 Min"),
    QStringLiteral("10 Min"),
    QStringLiteral("15 Min"),
    QStringLiteral("30 Min"),
    QStringLiteral("60 Min"),
};

// Created without a parent; adding it to the status row's layout parents it to the window.
QLabel* statusLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText); // statuses may carry the site's words
    // The palette's window colour: grey against the list's background in a light theme.
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(18);
    return label;
}

} // namespace

MainWindow::MainWindow(WatchListModel& model, QWidget* parent)
    : QMainWindow(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("frmWatch"));
    setWindowTitle(tr("Quillet Sniper - Auction Watcher"));
    setWindowIcon(AppIcons::application());

    // Controls come first: the menus and keyboard access set names, keys and shortcuts on widgets
    // and actions that must already exist.
    buildControls();
    buildMenus();
    buildKeyboardAccess();
    // Runs after buildControls, since the size is taken from the central layout's margins and the
    // list's width hint.
    resize(defaultSize());
}

QPushButton* MainWindow::makeToolButton(const char* name, const QString& tooltip, AppIcons::Tool icon)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    button->setIcon(AppIcons::tool(icon));
    // The fixed 40x37 size with a 24-pixel icon keeps every tool button the same size.
    button->setFixedSize(40, 37);
    button->setIconSize(QSize(24, 24));
    return button;
}

void MainWindow::buildControls()
{
    auto* central = new QWidget;
    central->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 4);
    outer->setSpacing(4);

    // Top: logo and version on the left, buttons and preference frames on the right.
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setFixedSize(166, 70);
    m_logo->setAlignment(Qt::AlignCenter);
    left->addWidget(m_logo);
    // A plain literal, not translated.
    m_versionLabel = new QLabel(QStringLiteral("V.1.7.0"));
    m_versionLabel->setObjectName(QStringLiteral("Label5"));
    m_versionLabel->setToolTip(tr("This is the software version number."));
    left->addWidget(m_versionLabel);
    left->addStretch();
    top->addLayout(left);

    m_newVersionLabel = new QLabel(tr("New Version Available - Click to Download"));
    m_newVersionLabel->setObjectName(QStringLiteral("Label4"));
    m_newVersionLabel->setForegroundRole(QPalette::Link);
    QFont underlined = m_newVersionLabel->font();
    underlined.setUnderline(true);
    m_newVersionLabel->setFont(underlined);
    m_newVersionLabel->setCursor(Qt::PointingHandCursor);
    // Shown only by showNewVersionLink. The event filter turns a mouse release on it into
    // newVersionClicked.
    m_newVersionLabel->hide();
    m_newVersionLabel->installEventFilter(this);
    top->addWidget(m_newVersionLabel, 0, Qt::AlignTop);
    top->addStretch();

    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* setupButton = makeToolButton("Command6", tr("Setup / Options"), AppIcons::Tool::Setup);
    // Kept so followTheme can redraw the gear in the button colour.
    m_setupButton = setupButton;
    auto* updateAllButton = makeToolButton("Command2", tr("Update All"), AppIcons::Tool::Update);
    auto* deleteButton = makeToolButton("Command1", tr("Delete Selected Item"), AppIcons::Tool::Delete);
    auto* goToItemButton = makeToolButton("cmdGoTo", tr("Goto Item Page"), AppIcons::Tool::GoTo);
    auto* searchButton = makeToolButton("Command4", tr("Launch Oltrane Search Agent"), AppIcons::Tool::Search);
    auto* bidButton = makeToolButton("Command5", tr("Snip / Auto Bid / Quick Bid "), AppIcons::Tool::Bid);
    // Added left to right in this order after a stretch, so the row sits at the right edge.
    for (auto* b : { setupButton, updateAllButton, deleteButton, goToItemButton, searchButton, bidButton })
        buttons->addWidget(b);
    right->addLayout(buttons);

    m_keepOnTop = new QCheckBox(tr("Keep This Form on Top"));
    m_keepOnTop->setObjectName(QStringLiteral("Check2"));
    right->addWidget(m_keepOnTop, 0, Qt::AlignRight);

    auto* optionsFrame = new QGroupBox;
    optionsFrame->setObjectName(QStringLiteral("Frame1"));
    auto* optionsLayout = new QHBoxLayout(optionsFrame);
    m_stopAfterWin = new QCheckBox(tr("Don't Snipe after first Win."));
    m_stopAfterWin->setObjectName(QStringLiteral("SnipCancel"));
    m_stopAfterWin->setToolTip(
        tr("Enable this check box to let you select several auctions for the same item, and once you win one of them "
           "have the others cancelled."));
    m_autoUpdate = new QCheckBox(tr("Enable Auto Update Every"));
    m_autoUpdate->setObjectName(QStringLiteral("Check1"));
    m_interval = new QComboBox;
    m_interval->setObjectName(QStringLiteral("Combo1"));
    m_interval->addItems(kIntervals);
    optionsLayout->addWidget(m_stopAfterWin);
    optionsLayout->addWidget(m_autoUpdate);
    optionsLayout->addWidget(m_interval);
    right->addWidget(optionsFrame);

    auto* addFrame = new QGroupBox;
    addFrame->setObjectName(QStringLiteral("Frame2"));
    auto* addRowLayout = new QHBoxLayout(addFrame);
    auto* addLabel = new QLabel(tr("Add item By auction number:"));
    addLabel->setObjectName(QStringLiteral("Label1"));
    m_addItemBox = new QLineEdit;
    m_addItemBox->setObjectName(QStringLiteral("Text1"));
    auto* addItemButton = new QPushButton(tr("Add item to watch list"));
    addItemButton->setObjectName(QStringLiteral("Command3"));
    addRowLayout->addWidget(addLabel);
    addRowLayout->addWidget(m_addItemBox, 1);
    addRowLayout->addWidget(addItemButton);
    right->addWidget(addFrame);
    top->addLayout(right);
    outer->addLayout(top);

    // The English form for siteClockText(); the label shows the translated one.
    m_siteClockText = QStringLiteral("Ebay Time:");
    m_siteClockLabel = new QLabel(tr("Ebay Time:"));
    m_siteClockLabel->setObjectName(QStringLiteral("Label3"));
    m_siteClockLabel->setToolTip(tr("Click on Ebay Time label to Re-Synchronize time with Ebay Server"));
    m_siteClockLabel->setCursor(Qt::PointingHandCursor);
    // The event filter turns a mouse release on this label into clockLabelClicked.
    m_siteClockLabel->installEventFilter(this);
    // Wide enough for any time it shows, and fixed: a text that changes every
    // two seconds then repaints the label alone, not the layout of the window.
    int clockWidth = 0;
    for (const QString& time : WatchListView::widestSamples(columnIndex(Column::EndTime)))
        clockWidth = qMax(clockWidth, m_siteClockLabel->fontMetrics().horizontalAdvance(tr("Ebay Time: ") + time));
    m_siteClockLabel->setFixedSize(
        clockWidth + m_siteClockLabel->fontMetrics().averageCharWidth(), m_siteClockLabel->sizeHint().height());
    outer->addWidget(m_siteClockLabel);

    m_list = new WatchListView;
    // The model is referenced, not owned; the window holds it for its whole life.
    m_list->setModel(&m_model);
    outer->addWidget(m_list, 1);

    auto* statusRow = new QHBoxLayout;
    m_updateStatus = statusLabel("lblstatus1");
    m_clockStatus = statusLabel("lblstatus2");
    m_bidStatus = statusLabel("lblstatus3");
    statusRow->addWidget(m_updateStatus, 1);
    statusRow->addWidget(m_clockStatus, 1);
    statusRow->addWidget(m_bidStatus, 1);
    outer->addLayout(statusRow);

    // Never shown: read by the bid run.
    m_showBrowser = new QCheckBox(tr("Show Bro"), central);
    m_showBrowser->setObjectName(QStringLiteral("Check3"));
    m_showBrowser->setChecked(true);
    m_showBrowser->hide();

    setCentralWidget(central);
    // Needs m_logo and m_setupButton, both created above.
    followTheme();

    connect(setupButton, &QPushButton::clicked, this, &MainWindow::setupRequested);
    connect(updateAllButton, &QPushButton::clicked, this, &MainWindow::updateAllRequested);
    connect(deleteButton, &QPushButton::clicked, this, [this] { emit deleteRequested(); });
    // The row is read at click time from the list. hasSelectedRow counts only values above 0 as a
    // selection.
    connect(goToItemButton, &QPushButton::clicked, this, [this] { emit openItemRequested(m_list->selectedRow()); });
    connect(searchButton, &QPushButton::clicked, this, &MainWindow::searchRequested);
    connect(bidButton, &QPushButton::clicked, this, [this] { emit bidSnipeRequested(m_list->selectedRow()); });
    // The button and Enter in the box both send the box's text unchecked; the receiver decides
    // whether it is a number.
    connect(addItemButton, &QPushButton::clicked, this, [this] { emit addByNumberRequested(m_addItemBox->text()); });
    connect(m_addItemBox, &QLineEdit::returnPressed, this, [this] { emit addByNumberRequested(m_addItemBox->text()); });
    // clicked fires only on a user click or click(), not on setChecked, so setting the box from
    // code does not move the window.
    connect(m_keepOnTop, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            keepWindowOnTop(this);
        else
            releaseWindowFromTop(this);
    });
    connect(m_stopAfterWin, &QCheckBox::clicked, this, &MainWindow::stopAfterWinClicked);
    connect(m_autoUpdate, &QCheckBox::clicked, this, &MainWindow::autoUpdateClicked);
    // activated fires only on the user's choice, so showPreferences's setCurrentIndex sends no
    // intervalChosen.
    connect(m_interval, &QComboBox::activated, this, [this](int) { emit intervalChosen(m_interval->currentText()); });
    connect(m_list, &WatchListView::openItemRequested, this, [this] { emit openItemRequested(m_list->selectedRow()); });
    connect(m_list, &WatchListView::deleteKeyPressed, this, [this] { emit deleteRequested(); });
    connect(m_list, &WatchListView::headerClicked, this, &MainWindow::headerClicked);
}

void MainWindow::buildMenus()
{
    // The object name set here is how buildKeyboardAccess later finds each action to give it a
    // shortcut.
    auto addEntry = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* mainMenu = menuBar()->addMenu(tr("&Main"));
    mainMenu->setObjectName(QStringLiteral("mnuMain"));
    addEntry(mainMenu, "setup", tr("&Setup"), [this] { emit setupRequested(); });
    addEntry(mainMenu, "Minimize", tr("&Minimize"), [this] { minimizeToTray(); });
    addEntry(mainMenu, "Exit", tr("&Exit"), [this] { emit exitRequested(); });

    QMenu* items = menuBar()->addMenu(tr("&Items"));
    items->setObjectName(QStringLiteral("mnuItems"));
    addEntry(items, "Update_Items", tr("&Update Items"), [this] { emit updateAllRequested(); });
    addEntry(items, "ViewItem", tr("&View Item"), [this] { emit openItemRequested(m_list->selectedRow()); });
    // The item's window with its bid history; a double click on the list keeps
    // opening the item page.
    QAction* itemWindow = addEntry(
        items, "ItemWindow", tr("Item &Window"), [this] { emit itemWindowRequested(m_list->selectedRow()); });
    itemWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    addEntry(items, "DeleteItem", tr("&Delete Item"), [this] { emit deleteRequested(); });
    items->addSeparator();
    addEntry(items, "BidSnipe", tr("&Bid / Snipe"), [this] { emit bidSnipeRequested(m_list->selectedRow()); });
    addEntry(items, "Search", tr("&Search"), [this] { emit searchRequested(); });
    addEntry(items, "BidHistory", tr("Bid &History"), [this] { emit bidHistoryRequested(); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addEntry(
        help, "OnlineTutorials", tr("&Online Tutorials"), [this] { emit helpRequested(QStringLiteral("tutorials")); });
    addEntry(help, "SupportWebsite", tr("&Support Website"), [this] { emit helpRequested(QStringLiteral("support")); });
    addEntry(help, "ContactSupport", tr("&Contact Support"), [this] { emit helpRequested(QStringLiteral("contact")); });
}

void MainWindow::buildKeyboardAccess()
{
    // Names for screen readers where a control shows none of its own.
    const struct {
        const char* name;
        const char* accessibleName;
    } named[] = {
        { "Command6", QT_TR_NOOP("Setup / Options") },
        { "Command2", QT_TR_NOOP("Update All") },
        { "Command1", QT_TR_NOOP("Delete Selected Item") },
        { "cmdGoTo", QT_TR_NOOP("Goto Item Page") },
        { "Command4", QT_TR_NOOP("Launch Oltrane Search Agent") },
        { "Command5", QT_TR_NOOP("Snip / Auto Bid / Quick Bid") },
        { "Combo1", QT_TR_NOOP("Auto update interval") },
        { "Text1", QT_TR_NOOP("Add item By auction number") },
        { "lstWatching", QT_TR_NOOP("Watch list") },
    };
    for (const auto& control : named) {
        // A name with no matching child is skipped silently.
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(control.name)))
            widget->setAccessibleName(tr(control.accessibleName));
    }
    m_list->setAccessibleDescription(tr("Enter opens the selected item's page, Delete removes the selected item"));

    // The desktop's usual keys for the commands that have one.
    const struct {
        const char* action;
        QKeySequence keys;
    } shortcuts[] = {
        { "Update_Items", QKeySequence(Qt::Key_F5) },
        { "Search", QKeySequence(Qt::CTRL | Qt::Key_F) },
        { "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "DeleteItem", QKeySequence(Qt::Key_Delete) },
    };
    for (const auto& shortcut : shortcuts) {
        // Found by the object names given in buildMenus; an entry with no matching action is
        // skipped.
        if (auto* action = findChild<QAction*>(QString::fromLatin1(shortcut.action)))
            action->setShortcut(shortcut.keys);
    }
    // Delete is the list's own key (it would take a typed character's place
    // in the add box or remove a row from the interval list otherwise); the
    // menu shows it without listening for it window-wide.
    if (auto* remove = findChild<QAction*>(QStringLiteral("DeleteItem")))
        remove->setShortcutContext(Qt::WidgetShortcut);

    if (auto* help = findChild<QMenu*>(QStringLiteral("mnuHelp"))) {
        help->addSeparator();
        QAction* about = help->addAction(tr("&About Quillet Sniper"));
        about->setObjectName(QStringLiteral("About"));
        // AboutRole lets Qt move the entry to the platform's usual place, such as the application
        // menu on macOS.
        about->setMenuRole(QAction::AboutRole);
        connect(about, &QAction::triggered, this, &MainWindow::aboutRequested);
    }
}

QSize MainWindow::defaultSize() const
{
    // Wide enough that every list column shows uncut.
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    // For example, a list width hint of 900 with 6-pixel side margins gives 912 by 460; any hint
    // that adds up to less than 820 gives 820.
    return { qMax(820, m_list->fullWidthHint() + margins.left() + margins.right()), 460 };
}

void MainWindow::followTheme()
{
    // White in a light theme, as the list's background; a dark theme keeps
    // its own window colour, which its controls are drawn for.
    const QPalette& p = palette();
    const QPalette::ColorRole background
        = isDarkTheme(p.color(QPalette::Base), p.color(QPalette::Text)) ? QPalette::Window : QPalette::Base;
    centralWidget()->setBackgroundRole(background);
    // The logo's name and the gear are shaded to read on what they sit on.
    m_logo->setPixmap(AppIcons::logo(devicePixelRatioF(), p.color(background)));
    m_setupButton->setIcon(AppIcons::tool(AppIcons::Tool::Setup, p.color(QPalette::Button)));
}

void MainWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first; only a palette change redraws the theme colours.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followTheme();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Set for every show, including ones the desktop starts; only the signal below is limited to
    // the program's own.
    m_wasShown = true;
    QMainWindow::showEvent(event);
    // The program's own show() calls, not the desktop mapping the window again.
    if (!event->spontaneous())
        emit shown();
}

namespace {

// The ticks repeat most texts: a label repaints only for a new one.
void setTextIfChanged(QLabel* label, const QString& text)
{
    // Setting the same text would still repaint the label; the check skips that.
    if (label->text() != text)
        label->setText(text);
}

// The fixed status texts, shown in the user's language. Code compares the
// English ones (the window's getters give them back unchanged); a text not
// in the catalogue, such as one that names an item, shows as written.
[[maybe_unused]] constexpr const char* kStatusTexts[] = {
    QT_TRANSLATE_NOOP("StatusRow", " Updating ..."),
    QT_TRANSLATE_NOOP("StatusRow", " Ready "),
    QT_TRANSLATE_NOOP("StatusRow", " Updating Error... "),
    QT_TRANSLATE_NOOP("StatusRow", " Recovering from Error... "),
};

// Status texts that begin with a fixed part and end with a count or a reason.
constexpr const char* kStatusPrefixes[] = {
    QT_TRANSLATE_NOOP("StatusRow", " Counting Down: "),
    QT_TRANSLATE_NOOP("StatusRow", " Bid not sent: "),
};

QString shownStatus(const QString& text)
{
    // An empty status shows as empty.
    if (text.isEmpty())
        return text;
    for (const char* prefix : kStatusPrefixes) {
        const QLatin1StringView start(prefix);
        // The text must be longer than the prefix: " Counting Down: 12" shows as the translated
        // prefix plus shownWords("12"), while the bare prefix falls through to the full lookup
        // below.
        if (text.size() > start.size() && text.startsWith(start))
            return QCoreApplication::translate("StatusRow", prefix) + shownWords(text.mid(start.size()));
    }
    // Looks up the whole text; translate returns the text unchanged when the catalogue has no
    // entry for it.
    const QString shown = QCoreApplication::translate("StatusRow", text.toUtf8().constData());
    // A reason alone between blanks (a refused sign-in).
    return shown == text ? shownWords(text) : shown;
}

} // namespace

void MainWindow::setSiteClockText(const QString& text)
{
    // The clock line is "Ebay Time: " and the site's time; the state report
    // and the code read it back in English.
    m_siteClockText = text;
    // "Ebay Time: 12:00:00" shows as the translated prefix plus "12:00:00". Any other text, such
    // as a status, goes through shownStatus.
    static const QString prefix = QStringLiteral("Ebay Time: ");
    setTextIfChanged(
        m_siteClockLabel, text.startsWith(prefix) ? tr("Ebay Time: ") + text.mid(prefix.size()) : shownStatus(text));
}

void MainWindow::showSiteClockMeasuring()
{
    // Red while the clock is still being measured; showSiteClockSettled returns it to the
    // palette's text colour.
    showTextIn(m_siteClockLabel, Qt::red);
}

void MainWindow::showSiteClockSettled()
{
    showPaletteText(m_siteClockLabel);
}

void MainWindow::setUpdateStatus(const QString& text)
{
    m_updateStatusText = text;
    setTextIfChanged(m_updateStatus, shownStatus(text));
}

void MainWindow::setClockStatus(const QString& text)
{
    m_clockStatusText = text;
    setTextIfChanged(m_clockStatus, shownStatus(text));
}

void MainWindow::setBidStatus(const QString& text)
{
    m_bidStatusText = text;
    setTextIfChanged(m_bidStatus, shownStatus(text));
}

void MainWindow::showNewVersionLink()
{
    m_newVersionLabel->show();
}

void MainWindow::showPreferences(bool stopAfterWin, bool autoUpdate, const QString& interval)
{
    // setChecked does not emit clicked, so showing stored preferences sends no change signals.
    m_stopAfterWin->setChecked(stopAfterWin);
    m_autoUpdate->setChecked(autoUpdate);
    // A stored interval not in the list, such as "45 Min", is appended as the last entry and
    // selected.
    int index = m_interval->findText(interval);
    if (index < 0) {
        m_interval->addItem(interval);
        index = m_interval->count() - 1;
    }
    m_interval->setCurrentIndex(index);
}

void MainWindow::clearAddBox()
{
    m_addItemBox->clear();
}

void MainWindow::focusAddBox()
{
    m_addItemBox->setFocus();
}

void MainWindow::selectRow(int row1)
{
    m_list->selectRow(row1);
}

void MainWindow::setColumnWidths(const QList<int>& widths)
{
    m_list->setColumnWidths(widths);
}

QString MainWindow::siteClockText() const
{
    return m_siteClockText;
}

QString MainWindow::updateStatus() const
{
    return m_updateStatusText;
}

QString MainWindow::clockStatus() const
{
    return m_clockStatusText;
}

QString MainWindow::bidStatus() const
{
    return m_bidStatusText;
}

QString MainWindow::interval() const
{
    return m_interval->currentText();
}

bool MainWindow::newVersionShown() const
{
    return !m_newVersionLabel->isHidden();
}

bool MainWindow::stopAfterWin() const
{
    return m_stopAfterWin->isChecked();
}

bool MainWindow::autoUpdate() const
{
    return m_autoUpdate->isChecked();
}

bool MainWindow::showBrowserDuringRuns() const
{
    return m_showBrowser->isChecked();
}

int MainWindow::selectedRow() const
{
    return m_list->selectedRow();
}

QList<int> MainWindow::columnWidths() const
{
    return m_list->columnWidths();
}

bool MainWindow::hasSelectedRow() const
{
    // Needs at least one row and a selected row above 0.
    return m_model.rowCount() > 0 && m_list->selectedRow() > 0;
}

void MainWindow::setBusy(bool busy, BusyWith what)
{
    // what is a bit in m_busyWith. With bits 1 set, busy for 2 gives 3; clearing 1 then gives 2.
    // An unchanged mask returns at once.
    const int with = busy ? (m_busyWith | int(what)) : (m_busyWith & ~int(what));
    if (with == m_busyWith)
        return;
    m_busyWith = with;
    // A pointer update is already queued and will read the latest state.
    if (m_pointerPending)
        return;
    m_pointerPending = true;
    // Runs once the event loop is reached, so a busy state set and cleared in the same event never
    // flickers the pointer.
    QTimer::singleShot(0, this, [this] {
        m_pointerPending = false;
        // The pointer is changed only when busy() differs from what it last showed.
        if (m_pointerBusy == this->busy())
            return;
        m_pointerBusy = this->busy();
        if (m_pointerBusy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });
}

void MainWindow::releaseOnTop()
{
    // The checkbox is left unchecked, and the call below releases the window even when the box was
    // already unchecked.
    if (m_keepOnTop->isChecked())
        m_keepOnTop->click(); // runs its click action, which releases the window
    releaseWindowFromTop(this);
}

void MainWindow::closeFromProgram()
{
    // Later calls do nothing, so endRequested goes out at most once.
    if (m_closingFromProgram)
        return;
    m_closingFromProgram = true;
    emit endRequested();
}

void MainWindow::minimizeToTray()
{
    // Hides to the tray only when one is available; otherwise the window is minimized to the
    // taskbar.
    if (m_trayAvailable)
        hide();
    else
        showMinimized();
}

void MainWindow::showMainWindow()
{
    // A minimized window is restored first; raise and activate then bring it to the front with
    // focus.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close the program asked for, or one that arrives while the window is hidden, is accepted
    // and leads to endRequested.
    if (m_closingFromProgram || !isVisible()) {
        event->accept();
        closeFromProgram();
        return;
    }
    // The close box only puts the program in the background.
    event->ignore();
    minimizeToTray();
}

bool MainWindow::event(QEvent* event)
{
    // Sent before the base class handles the event, for every activation.
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the release, not the press. The event is passed on, not consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_siteClockLabel)
            emit clockLabelClicked();
        else if (watched == m_newVersionLabel)
            emit newVersionClicked();
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quillet
