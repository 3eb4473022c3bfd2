#pragma once
// The warning shown at start when the embedded browser's settings would get in
// the way of unattended bidding. Its one button corrects them, asks the user
// to start the program again and lets the program end.
#include <QDialog>

class QPushButton;

namespace quillet {

class SettingsStore;

class BrowserSettingsWarning final : public QDialog {
    Q_OBJECT
public:
    explicit BrowserSettingsWarning(SettingsStore& store, QWidget* parent = nullptr);

    QPushButton* correctButton() const { return m_correct; }

    // "Correct this for me !": writes the favourable values, shows the restart
    // message (waits for it), asks for the delayed exit, then closes.
    void correct();

signals:
    // The program should end shortly (it was asked to be started again).
    void delayedExitRequested();

private:
    SettingsStore& m_store;
    QPushButton* m_correct = nullptr;
};

// Reads the settings and, when they are unfavourable, shows `warning` without
// waiting for it. Returns true when it was shown.
bool checkBrowserSettings(const SettingsStore& store, BrowserSettingsWarning& warning);

} // namespace quillet
