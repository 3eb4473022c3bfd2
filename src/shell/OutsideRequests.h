#pragma once
// What reaches the running program from outside its windows: a second copy
// asking for the main window, the signals (end, state report) and the end of
// the desktop session.
#include <QObject>
#include <memory>

class QWidget;

namespace quillet {

class SingleInstance;
class UnixSignals;

class OutsideRequests final : public QObject {
    Q_OBJECT
public:
    explicit OutsideRequests(QObject* parent = nullptr);
    ~OutsideRequests() override;

    // Decides whether this copy runs; -1 when it does, otherwise the exit
    // status it ends with (told in the window's words). Signals caught since
    // the start of main() are served from then on.
    int start(QWidget* window);

signals:
    void showRequested();
    void endRequested();
    void reportRequested();

private:
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<UnixSignals> m_signals;
};

} // namespace quillet
