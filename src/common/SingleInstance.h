#pragma once
// One running copy per user. The first copy takes the lock in this user's
// private folder and answers on a local socket beside it; a later launch finds
// the lock taken and asks the running copy over that socket to show its main
// window. A lock whose holder is gone, or whose socket nobody answers in time,
// is taken over. Both ends check that the other runs as the same user.
#include <QObject>
#include <QString>
#include <memory>

namespace quillet {

class InstanceLock;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First, // this copy runs (it may have taken over from a dead or silent one)
        HandedOver, // another copy runs and was asked to show its window
        Unavailable, // neither could be done; problem() says why
    };

    // Decides which copy runs (AppPaths::instanceFolder). A running copy has
    // answerTimeoutMs to answer before it counts as gone.
    explicit SingleInstance(QObject* parent = nullptr, int answerTimeoutMs = kAnswerTimeoutMs);
    ~SingleInstance() override;

    Outcome outcome() const { return m_outcome; }
    bool anotherCopyRuns() const { return m_outcome == Outcome::HandedOver; }
    // Why this copy can neither run nor hand over (Unavailable).
    QString problem() const { return m_problem; }
    // This copy took the place of one that held the lock but did not answer.
    bool tookOver() const { return m_tookOver; }
    // The channel is open for later launches (this copy runs first).
    bool listening() const;

    // For a later launch: asks the running copy to show its main window and
    // waits up to timeoutMs for its answer. True when it answered.
    static bool askRunningCopyToShow(int timeoutMs = kAnswerTimeoutMs);

    static constexpr int kAnswerTimeoutMs = 2000;
    // What a later launch sends, and what the running copy answers.
    static constexpr char kShowRequest[] = "show\n";
    static constexpr char kShownAnswer[] = "ok\n";

signals:
    // A later launch asked for the main window.
    void showRequested();

private:
    class Channel;

    void decide(int answerTimeoutMs);
    void openChannel();

    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<Channel> m_channel;
    Outcome m_outcome = Outcome::Unavailable;
    QString m_problem;
    bool m_tookOver = false;
};

} // namespace quillet
