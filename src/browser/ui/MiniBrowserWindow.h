#pragma once
// The mini browser window: the embedded browser through which the program
// signs in and bids, with its address box and history, status bar, progress
// bar, "Complete" indicator and event log. It lives, mostly hidden, for the
// whole run; closing it only hides it.
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWebEngineProfile;

namespace quillet {

class BrowserEventTrace;
class WebBrowser;

class MiniBrowserWindow final : public QWidget {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kWorkingCaption;
    // Inner size in pixels.
    static constexpr int kWidth = 631;
    static constexpr int kHeight = 451;

    explicit MiniBrowserWindow(QWebEngineProfile& profile, QWidget* parent = nullptr);
    ~MiniBrowserWindow() override;

    WebBrowser& browser() { return *m_browser; }
    BrowserEventTrace& eventTrace() { return *m_trace; }

    QComboBox* addressBox() const { return m_address; }
    QStatusBar* statusBar() const { return m_statusBar; }
    // Panels 1 (pointer), 2 (browser status) and 3 (elapsed time).
    QLabel* statusPanel(int number) const;
    QProgressBar* progressBar() const { return m_progress; }
    QCheckBox* completeBox() const { return m_complete; }
    QPlainTextEdit* eventLog() const { return m_eventLog; }
    QTimer& busyTimer() { return m_busyTimer; }
    QTimer& pointerTimer() { return m_pointerTimer; }

    // Keeps the window above all others from now on.
    void keepOnTop();
    // Shows a bid run's page (null: the window's own). While a run's page is
    // shown it takes no pointer or key input, and "Abort" cancels that run.
    void showRunPage(class BrowserPage* page);
    QPushButton* abortButton() const { return m_abort; }
    // Shows a run's status in panel 2 (the countdown of the run shown).
    void showRunStatus(const QString& text);
    // Shutdown: the browser stops, and the window may really close.
    void closeForShutdown();

signals:
    // "Abort" was clicked while a run's page is shown.
    void abortRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void wireAutomation();
    void navigateFromAddressBox();
    void busyTick();
    void pointerTick();
    void rememberAddress();
    void appendEvent(const QString& name);

    WebBrowser* m_browser = nullptr;
    std::unique_ptr<BrowserEventTrace> m_trace;
    QComboBox* m_address = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[3] = {};
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_complete = nullptr;
    QPushButton* m_abort = nullptr;
    QPlainTextEdit* m_eventLog = nullptr;
    QTimer m_busyTimer;
    QTimer m_pointerTimer;
    // The pixel under a pointer that stays put is read again only every so
    // many ticks: reading the screen is the costliest thing a tick does.
    static constexpr int kStillPointerTicksPerRead = 10;
    QPoint m_lastPointer { -1, -1 };
    int m_stillTicks = 0;
    bool m_dontNavigate = false;
    bool m_closing = false;
};

} // namespace quillet
