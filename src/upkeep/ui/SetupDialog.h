#pragma once
// The setup dialog: the site sign-in (user name, password and its
// confirmation) and the snipe lead time in minutes and seconds. Modal, owned
// by the main window; every opening starts from the program's values and only
// "Save" changes anything.
#include "upkeep/SetupValues.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quillet {

class SettingsStore;
class UpDownControl;

class SetupDialog final : public QDialog {
    Q_OBJECT
public:
    // Saves into `store`; the master key comes from the user's key source.
    explicit SetupDialog(SettingsStore& store, QWidget* owner = nullptr);

    // Fills the fields from `values` and waits until the dialog closes. After
    // a save `values` holds what was saved and the result is true.
    bool run(SetupValues& values);

    QLineEdit* userNameBox() const { return m_userName; }
    QLineEdit* passwordBox() const { return m_password; }
    QLineEdit* confirmationBox() const { return m_confirmation; }
    QLineEdit* minutesBox() const { return m_minutes; }
    QLineEdit* secondsBox() const { return m_seconds; }
    UpDownControl* minutesSpin() const { return m_minutesSpin; }
    UpDownControl* secondsSpin() const { return m_secondsSpin; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The fields from the program's values (done at every opening).
    void fillFrom(const SetupValues& values);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void save();
    // A non-numeric minutes text becomes "1".
    void repairMinutes();
    void message(const QString& text);

    SettingsStore& m_store;
    SetupValues* m_values = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QLineEdit* m_minutes = nullptr;
    QLineEdit* m_seconds = nullptr;
    UpDownControl* m_minutesSpin = nullptr;
    UpDownControl* m_secondsSpin = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillet
