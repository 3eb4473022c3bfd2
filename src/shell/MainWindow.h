#pragma once
// The main window: the watch list, the preference controls, the status row and
// the clock label. It raises signals for the commands that other windows or
// background work carry out; the application wires them.
#include "widgets/AppIcons.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;

namespace quillet {

class WatchListView;
class WatchListModel;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(WatchListModel& model, QWidget* parent = nullptr);

    // What the program shows in the window.
    void setSiteClockText(const QString& text);
    // Red while a measurement of the site's clock runs; the usual colour after it.
    void showSiteClockMeasuring();
    void showSiteClockSettled();
    void setUpdateStatus(const QString& text);
    void setClockStatus(const QString& text);
    void setBidStatus(const QString& text);
    // Once shown, the link stays for the rest of the run.
    void showNewVersionLink();
    void showPreferences(bool stopAfterWin, bool autoUpdate, const QString& interval);
    void clearAddBox();
    void focusAddBox();
    void selectRow(int row1);
    void setColumnWidths(const QList<int>& widths);

    // What the window holds.
    QString siteClockText() const;
    QString updateStatus() const;
    QString clockStatus() const;
    QString bidStatus() const;
    QString interval() const;
    bool newVersionShown() const;
    bool stopAfterWin() const;
    bool autoUpdate() const;
    bool showBrowserDuringRuns() const;
    int selectedRow() const;
    QList<int> columnWidths() const;

    // True when the list has a selected row.
    bool hasSelectedRow() const;

    // The size the window opens with when none is kept from an earlier run.
    QSize defaultSize() const;
    // True once the window has been on screen in this run.
    bool wasShown() const { return m_wasShown; }

    // The busy pointer: shown while an update or a snipe check works. busy()
    // follows at once; the pointer once the event loop runs, so a check over
    // before then (the snipe check, every two seconds) costs nothing on screen.
    // Each holder sets and clears its own part: a snipe check that ends
    // during a read leaves the window busy with the read.
    enum class BusyWith { Reading = 1, CheckingSnipes = 2 };
    void setBusy(bool busy, BusyWith what = BusyWith::Reading);
    bool busy() const { return m_busyWith != 0; }

    // Without a notification area the window minimizes instead of hiding,
    // so that it can always be reached.
    void setTrayAvailable(bool available) { m_trayAvailable = available; }
    bool trayAvailable() const { return m_trayAvailable; }

    // Close request raised by the program itself: saves and ends.
    void closeFromProgram();
    // "&Minimize".
    void minimizeToTray();
    // Shows the window (tray double click, "Watch Auction", "/show").
    void showMainWindow();

    // Uncheck "Keep This Form on Top" and release the window; done before a dialog opens.
    void releaseOnTop();

signals:
    void setupRequested();
    void searchRequested();
    void bidHistoryRequested();
    void bidSnipeRequested(int row);
    void openItemRequested(int row);
    // "Item &Window" (Ctrl+I): the selected row's item window.
    void itemWindowRequested(int row);
    void updateAllRequested();
    // The Delete key, the button and the menu: one request.
    void deleteRequested();
    void addByNumberRequested(const QString& text);
    void headerClicked(int position);
    void clockLabelClicked();
    void newVersionClicked();
    void helpRequested(const QString& which);
    // "&About Quillet Sniper" in the Help menu.
    void aboutRequested();
    void exitRequested();
    void activated();
    // The program showed the window (at start, from the tray, for a second launch).
    void shown();
    void stopAfterWinClicked(bool checked);
    void autoUpdateClicked(bool checked);
    void intervalChosen(const QString& text);
    // The close request from the program: the application saves and ends.
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // Screen reader names, shortcuts and the About entry.
    void buildKeyboardAccess();
    void followTheme();
    QPushButton* makeToolButton(const char* name, const QString& tooltip, AppIcons::Tool icon);

    WatchListModel& m_model;
    WatchListView* m_list = nullptr;
    QLabel* m_siteClockLabel = nullptr;
    QLabel* m_newVersionLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_logo = nullptr; // its name and the gear below are shaded to read on the palette
    QPushButton* m_setupButton = nullptr;
    QLabel* m_updateStatus = nullptr;
    QLabel* m_clockStatus = nullptr;
    QLabel* m_bidStatus = nullptr;
    // The status texts as the program wrote them; the labels show them translated.
    QString m_updateStatusText;
    QString m_clockStatusText;
    QString m_bidStatusText;
    QString m_siteClockText;
    QCheckBox* m_stopAfterWin = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QCheckBox* m_keepOnTop = nullptr;
    QCheckBox* m_showBrowser = nullptr;
    QComboBox* m_interval = nullptr;
    QLineEdit* m_addItemBox = nullptr;
    int m_busyWith = 0; // BusyWith bits
    bool m_pointerBusy = false; // what the pointer shows
    bool m_pointerPending = false;
    bool m_trayAvailable = true;
    bool m_closingFromProgram = false;
    bool m_wasShown = false;
};

} // namespace quillet
