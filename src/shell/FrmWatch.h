#pragma once
// The main window: the watch list, the preference controls, the status row and
// the clock label. It raises signals for the commands that other windows or
// background work carry out; the application wires them.
#include <QMainWindow>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;

namespace quillet {

class WatchListView;
class WatchListModel;

class FrmWatch final : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmWatch(WatchListModel& model, QWidget* parent = nullptr);

    WatchListView* lstWatching() const { return m_list; }
    QLabel* Label3() const { return m_label3; }
    QLabel* Label4() const { return m_label4; }
    QLabel* lblstatus1() const { return m_status1; }
    QLabel* lblstatus2() const { return m_status2; }
    QLabel* lblstatus3() const { return m_status3; }
    QCheckBox* SnipCancel() const { return m_snipCancel; }
    QCheckBox* Check1() const { return m_check1; }
    QCheckBox* Check2() const { return m_check2; }
    QCheckBox* Check3() const { return m_check3; }
    QComboBox* Combo1() const { return m_combo1; }
    QLineEdit* Text1() const { return m_text1; }
    QTimer& Timer1() { return m_timer1; }
    QTimer& Timer2() { return m_timer2; }
    QTimer& Timer3() { return m_timer3; }

    // True when the list has a selected row.
    bool itemselected() const;

    // The busy pointer: shown while an update or a snipe check works.
    void setBusy(bool busy);
    bool busy() const { return m_busy; }

    // Without a notification area the window minimizes instead of hiding,
    // so that it can always be reached.
    void setTrayAvailable(bool available) { m_trayAvailable = available; }
    bool trayAvailable() const { return m_trayAvailable; }

    // Close request raised by the program itself: saves and ends.
    void closeFromProgram();
    // "&Minimize".
    void Minimize();
    // Shows the window (tray double click, "Watch Auction", "/show").
    void showWatch();

    // Uncheck "Keep This Form on Top" and release the window; done before a dialog opens.
    void releaseOnTop();

signals:
    void setupRequested();
    void searchRequested();
    void bidSnipeRequested(int row);
    void openItemRequested(int row);
    void updateAllRequested();
    void deleteRequested(bool fromKey);
    void addByNumberRequested(const QString& text);
    void headerClicked(int position);
    void clockLabelClicked();
    void newVersionClicked();
    void helpRequested(const QString& which);
    void exitRequested();
    void activated();
    void snipCancelClicked(bool checked);
    void autoUpdateClicked(bool checked);
    void intervalChosen(const QString& text);
    // The close request from the program: the application saves and ends.
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    QPushButton* makeToolButton(const char* name, const QString& tooltip, int standardIcon);

    WatchListModel& m_model;
    WatchListView* m_list = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_status1 = nullptr;
    QLabel* m_status2 = nullptr;
    QLabel* m_status3 = nullptr;
    QCheckBox* m_snipCancel = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QCheckBox* m_check3 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QTimer m_timer1;
    QTimer m_timer2;
    QTimer m_timer3;
    bool m_busy = false;
    bool m_trayAvailable = true;
    bool m_closingFromProgram = false;
};

} // namespace quillet
