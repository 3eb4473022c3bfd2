#include "shell/SetupPrompt.h"

#include "common/ProgramState.h"
#include "shell/MainWindow.h"
#include "upkeep/SetupValues.h"
#include "upkeep/ui/SetupDialog.h"

#include <QMessageBox>
#include <QTimer>

namespace quillet {

SetupPrompt::SetupPrompt(SettingsStore& store, ProgramState& state, MainWindow& window, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_state(state)
    , m_window(window)
{
    connect(&window, &MainWindow::activated, this, &SetupPrompt::askIfNeeded);
    // The showing that follows the first start's dialog asks nothing: the
    // user has just seen the dialog.
    connect(&window, &MainWindow::shown, this, [this] { m_askedThisShowing = m_welcoming; });
}

SetupPrompt::~SetupPrompt() = default;

void SetupPrompt::open(QWidget* owner)
{
    if (!m_dialog)
        m_dialog = std::make_unique<SetupDialog>(m_store, owner);
    SetupValues values { m_state.userName, m_state.password, m_state.leadMinutes, m_state.leadSeconds };
    if (!m_dialog->run(values))
        return;
    m_state.userName = values.userName;
    m_state.password = values.password;
    m_state.leadMinutes = values.leadMinutes;
    m_state.leadSeconds = values.leadSeconds;
    emit valuesSaved();
}

void SetupPrompt::startUpDone(bool firstStart)
{
    m_startUpDone = true;
    if (firstStart) {
        m_askPending = false;
        m_welcoming = true;
        QTimer::singleShot(0, this, &SetupPrompt::welcome);
    } else if (m_askPending) {
        QTimer::singleShot(0, this, &SetupPrompt::askIfNeeded);
    }
}

// One path in for a new user: the setup dialog alone, then the main window.
void SetupPrompt::welcome()
{
    if (!m_ended)
        open(&m_window);
    if (m_ended)
        return;
    emit welcomeDone();
    m_welcoming = false;
}

void SetupPrompt::askIfNeeded()
{
    if (m_askedThisShowing || m_ended || m_welcoming)
        return;
    if (!m_startUpDone) {
        m_askPending = true;
        return;
    }
    if (!m_state.userName.isEmpty() && !m_state.password.isEmpty())
        return;
    // Set before the box opens: the activations that follow the box and the
    // dialog (a Cancel too) do not ask again until the window shows anew.
    m_askedThisShowing = true;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillet Sniper"),
        tr("Please Setup your Ebay User and Password"), QMessageBox::Ok, &m_window);
    box.exec();
    open(&m_window);
}

} // namespace quillet
