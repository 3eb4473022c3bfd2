#pragma once
// Unfavourable settings of the embedded browser: the warning shows without
// holding start-up. Its correction ends the program a second after the user
// has read the restart message (timer Timer3), so that it starts again with
// the new settings.
#include <QObject>
#include <QTimer>
#include <memory>

namespace quillet {

class BrowserSettingsWarning;
class SettingsStore;

class BrowserSettingsRestart final : public QObject {
    Q_OBJECT
public:
    explicit BrowserSettingsRestart(QObject* parent = nullptr);
    ~BrowserSettingsRestart() override;

    // Shows the warning when the stored settings are unfavourable.
    void check(SettingsStore& store);
    // Null while the settings were favourable.
    BrowserSettingsWarning* warning() { return m_warning.get(); }
    QTimer& timer() { return m_timer; }

signals:
    // The second is over: the program is to end now.
    void exitDue();

private:
    std::unique_ptr<BrowserSettingsWarning> m_warning;
    QTimer m_timer;
};

} // namespace quillet
