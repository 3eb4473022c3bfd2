#pragma once
// The check for a newer release: at start, then once a minute while no bid
// runs, each after the tick that asked for it; a newer release shows the
// window's link, which opens the download page.
#include <QObject>
#include <memory>

namespace quillet {

class BackgroundTransfers;
class DeferredWork;
class MainWindow;
class SettingsStore;
class VersionCheck;
struct ProgramState;

class NewVersionWatch final : public QObject {
    Q_OBJECT
public:
    NewVersionWatch(BackgroundTransfers& transfers, const SettingsStore& store, const ProgramState& state,
        DeferredWork& deferredWork, MainWindow& window, QObject* parent = nullptr);
    ~NewVersionWatch() override;

    void check();

private:
    const SettingsStore& m_store;
    const ProgramState& m_state;
    DeferredWork& m_deferredWork;
    std::unique_ptr<VersionCheck> m_check;
};

} // namespace quillet
