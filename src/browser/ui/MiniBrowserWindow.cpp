/*
 * Builds the window around a WebBrowser made on the shared profile, and a BrowserEventTrace on
 * that browser whose signals drive the status panels, event log, progress bar, "Complete" box,
 * wait cursor and caption. Entering or choosing an address navigates the shown page and starts a 5
 * ms timer that shows the working caption until the browser is no longer busy. Each completed
 * navigation moves its address to the top of the history. A 100 ms timer, running only while the
 * window is shown, fills panel 1 from the pointer's position and the pixel under it. Closing only
 * hides the window until closeForShutdown() sets the flag that lets it close.
 */
#include "browser/ui/MiniBrowserWindow.h"

#include "browser/BrowserTexts.h"
#include "browser/ui/BrowserEventTrace.h"
#include "browser/ui/WebBrowser.h"
#include "widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace quillet {

const QString MiniBrowserWindow::kCaption = QStringLiteral("Quillet Sniper - Mini Browser");
const QString MiniBrowserWindow::kWorkingCaption = QStringLiteral("Working...");

MiniBrowserWindow::MiniBrowserWindow(QWebEngineProfile& profile, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(kCaption);
    m_browser = new WebBrowser(profile, this);
    // Only the browser's own page goes silent; a run's page keeps its own setting.
    m_browser->setSilent(true);
    m_trace = std::make_unique<BrowserEventTrace>(*m_browser);
    buildControls();
    // Must follow buildControls(): its connections target m_panels, m_eventLog, m_progress and
    // m_complete, which are null before then.
    wireAutomation();

    m_busyTimer.setObjectName(QStringLiteral("timTimer"));
    // The timer is started only by a navigation from the address box, and busyTick() stops it once
    // the shown page is no longer busy.
    m_busyTimer.setInterval(5);
    connect(&m_busyTimer, &QTimer::timeout, this, &MiniBrowserWindow::busyTick);
    // The pointer panel is only seen while the window is shown: its timer runs
    // only then (showEvent, hideEvent).
    m_pointerTimer.setObjectName(QStringLiteral("tmrMouse"));
    m_pointerTimer.setInterval(100);
    connect(&m_pointerTimer, &QTimer::timeout, this, &MiniBrowserWindow::pointerTick);
}

MiniBrowserWindow::~MiniBrowserWindow()
{
    // The trace holds on to the browser: it goes first.
    m_trace.reset();
}

// The address box and the browser span the window's width, the browser takes
// the height left by the box, the indicators and the status bar.
void MiniBrowserWindow::buildControls()
{
    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("cboAddress"));
    m_address->setEditable(true);
    m_address->setInsertPolicy(QComboBox::NoInsert);
    // The history has no length limit; rememberAddress() keeps each address in it once.
    m_address->setMaxCount(INT_MAX);
    // The filter lets eventFilter() take Enter before the line edit does.
    m_address->lineEdit()->installEventFilter(this);
    connect(m_address, &QComboBox::activated, this, [this] { navigateFromAddressBox(); });

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    m_progress->hide();

    m_complete = new QCheckBox(tr("Complete"), this);
    m_complete->setObjectName(QStringLiteral("complete"));
    m_complete->setEnabled(false);
    m_complete->hide();

    m_eventLog = new QPlainTextEdit(this);
    m_eventLog->setObjectName(QStringLiteral("Text1"));
    m_eventLog->setReadOnly(true);
    m_eventLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_eventLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_eventLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_eventLog->setFixedHeight(64);

    m_abort = new QPushButton(tr("Abort"), this);
    m_abort->setObjectName(QStringLiteral("cmdAbort"));
    m_abort->setToolTip(tr("Cancel the bid shown here; nothing more is sent for it"));
    m_abort->hide();
    connect(m_abort, &QPushButton::clicked, this, &MiniBrowserWindow::abortRequested);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // Panel 2 takes the spare width; panels 1 and 3 keep the minimum widths set below.
    const int stretch[3] = { 0, 1, 0 };
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setTextFormat(Qt::PlainText); // pages set their own status texts
        m_statusBar->addWidget(m_panels[i], stretch[i]);
    }
    m_panels[0]->setMinimumWidth(120);
    m_panels[2]->setMinimumWidth(140);

    m_address->setAccessibleName(tr("Address"));
    m_eventLog->setAccessibleName(tr("Browser events"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_address);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_complete);
    layout->addWidget(m_eventLog);
    layout->addWidget(m_abort, 0, Qt::AlignRight);
    layout->addWidget(m_statusBar);
    // The window cannot be resized; the browser's stretch of 1 gives it whatever height the other
    // rows leave.
    setFixedSize(kWidth, kHeight);
}

void MiniBrowserWindow::wireAutomation()
{
    BrowserEventTrace* a = m_trace.get();
    connect(a, &BrowserEventTrace::statusPanelText, m_panels[1], &QLabel::setText);
    connect(a, &BrowserEventTrace::elapsedPanelText, m_panels[2], &QLabel::setText);
    connect(a, &BrowserEventTrace::eventLogged, this, &MiniBrowserWindow::appendEvent);
    connect(a, &BrowserEventTrace::eventLogCleared, m_eventLog, &QPlainTextEdit::clear);
    connect(a, &BrowserEventTrace::completeChanged, m_complete, &QCheckBox::setChecked);
    connect(a, &BrowserEventTrace::navigationWaiting, this, [this](bool waiting) {
        m_progress->setVisible(waiting);
        if (waiting)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });
    connect(a, &BrowserEventTrace::progressChanged, this, [this](int position, int maximum) {
        // The maximum is set before the value: a value outside the bar's current range would be
        // ignored.
        m_progress->setMaximum(maximum);
        m_progress->setValue(position);
    });
    connect(a, &BrowserEventTrace::captionReset, this, [this] { setWindowTitle(kCaption); });
    // Connected to the browser, so it fires for whichever page is shown, a run's page included.
    connect(m_browser, &WebBrowser::navigateComplete, this, &MiniBrowserWindow::rememberAddress);
}

QLabel* MiniBrowserWindow::statusPanel(int number) const
{
    // Numbers count from 1: statusPanel(1) is m_panels[0], statusPanel(3) is m_panels[2], and 0 or
    // 4 give null.
    return number >= 1 && number <= 3 ? m_panels[number - 1] : nullptr;
}

void MiniBrowserWindow::appendEvent(const QString& name)
{
    // Moving to the end first appends the line even after the user has clicked elsewhere in the
    // log; moving again afterwards scrolls to it.
    m_eventLog->moveCursor(QTextCursor::End);
    m_eventLog->insertPlainText(name + QLatin1Char('\n'));
    m_eventLog->moveCursor(QTextCursor::End);
}

bool MiniBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the address box navigates (and is not taken by the box itself).
    if (watched == m_address->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            navigateFromAddressBox();
            // Returning true keeps the key from the line edit, so it does not act on Enter as
            // well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MiniBrowserWindow::navigateFromAddressBox()
{
    // Set while rememberAddress() rewrites the box, so changes the program makes to it never start
    // a navigation.
    if (m_dontNavigate)
        return;
    // navigate() returns at once; the timer then polls busy() to follow the load.
    m_busyTimer.start();
    // The text goes as typed: no check, no scheme added.
    m_browser->navigate(m_address->currentText());
}

void MiniBrowserWindow::busyTick()
{
    if (m_browser->busy()) {
        setWindowTitle(kWorkingCaption);
        return;
    }
    m_busyTimer.stop();
    setWindowTitle(kCaption);
}

// Every completed navigation, the automation's included, enters the history:
// most recent first, each address once.
void MiniBrowserWindow::rememberAddress()
{
    const QString current = m_browser->locationUrl();
    // Matching is exact and case-sensitive. Example: history [b, a, c] and a completed load of a:
    // a is found at 1 and removed, giving [b, c], then inserted at 0, giving [a, b, c].
    const int found = m_address->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_dontNavigate = true;
    if (found >= 0)
        m_address->removeItem(found);
    m_address->insertItem(0, current);
    m_address->setCurrentIndex(0);
    m_dontNavigate = false;
    // Logged only after the history has been updated.
    m_trace->logEvent(QStringLiteral("WebBrowser1_NavigateComplete2"));
}

void MiniBrowserWindow::pointerTick()
{
    const QPoint position = QCursor::pos();
    // A moved pointer is read at once. A still pointer returns on ticks 1 to 9; on the 10th,
    // m_stillTicks reaches 10 and the read goes ahead, so it is read about once a second. The
    // counter only advances while the position is unchanged.
    if (position == m_lastPointer && ++m_stillTicks < kStillPointerTicksPerRead)
        return;
    m_lastPointer = position;
    m_stillTicks = 0;
    const QString text = pointerText(position, BrowserEventTrace::pixelAt(position));
    // Most ticks find the pointer where it was: nothing to repaint then.
    if (text != m_panels[0]->text())
        m_panels[0]->setText(text);
}

void MiniBrowserWindow::keepOnTop()
{
    // Called again while the flag is already set, it does nothing.
    if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        keepWindowOnTop(this);
}

void MiniBrowserWindow::showRunPage(BrowserPage* page)
{
    m_browser->showPage(page);
    // A stray click or key must not act on a page a run drives.
    m_browser->setEnabled(page == nullptr);
    // "Abort" is shown only while a run's page is shown.
    m_abort->setVisible(page != nullptr);
}

void MiniBrowserWindow::showRunStatus(const QString& text)
{
    // Panel 2 is also written by the trace's statusPanelText; an unchanged text is not written
    // again.
    if (text != m_panels[1]->text())
        m_panels[1]->setText(text);
}

void MiniBrowserWindow::closeForShutdown()
{
    // The timers stop first, so no tick runs on a window that is closing.
    m_busyTimer.stop();
    m_pointerTimer.stop();
    m_browser->stopLoading();
    // Must be set before close(): closeEvent() reads it, and without it the window would only
    // hide.
    m_closing = true;
    close();
}

void MiniBrowserWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        QWidget::closeEvent(event);
        return;
    }
    // The window and its browser live on, hidden, and can be shown again.
    hide();
    event->ignore();
}

void MiniBrowserWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // No real pointer position matches (-1, -1), so the first tick after showing reads at once.
    m_lastPointer = QPoint(-1, -1);
    m_pointerTimer.start();
}

void MiniBrowserWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pointerTimer.stop();
}

} // namespace quillet
