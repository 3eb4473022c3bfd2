#pragma once
// The setup dialog and the request to fill it in: once per showing of the
// main window, when it is activated with no user name or password, and not
// before start-up is done.
#include <QObject>
#include <memory>

class QWidget;

namespace quillet {

class MainWindow;
class SettingsStore;
class SetupDialog;
struct ProgramState;

class SetupPrompt final : public QObject {
    Q_OBJECT
public:
    SetupPrompt(SettingsStore& store, ProgramState& state, MainWindow& window, QObject* parent = nullptr);
    ~SetupPrompt() override;

    // Opens the setup dialog owned by owner; returns when it closes.
    void open(QWidget* owner);
    // Asks for the setup when the user name or password is missing.
    void askIfNeeded();
    // An activation during start-up asks once start-up is done. On the
    // first start the setup dialog opens by itself instead, and welcomeDone
    // follows when it closes.
    void startUpDone(bool firstStart = false);
    void programEnded() { m_ended = true; }
    // Created on first use; null before.
    SetupDialog* dialog() { return m_dialog.get(); }

signals:
    // The first start's setup dialog has closed (saved or not).
    void welcomeDone();
    // The user saved new values in the dialog.
    void valuesSaved();

private:
    void welcome();

    SettingsStore& m_store;
    ProgramState& m_state;
    MainWindow& m_window;
    std::unique_ptr<SetupDialog> m_dialog;
    bool m_askedThisShowing = false;
    bool m_startUpDone = false;
    bool m_askPending = false;
    bool m_welcoming = false;
    bool m_ended = false;
};

} // namespace quillet
