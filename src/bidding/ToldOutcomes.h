#pragma once
// The outcomes told by the tray's message. The tray shows one message at a
// time and a new one takes the place of the last, so outcomes that arrive
// while a message is in view are gathered: each new message lists every
// outcome told less than the time in view ago, the newest last.
#include <QList>
#include <QString>

namespace quillet {

class ToldOutcomes final {
public:
    // How long a message stays in view.
    static constexpr qint64 kInViewMs = 10'000;

    struct Message {
        QString text;
        bool warning = false; // any of its outcomes is not a plain success
    };

    // An outcome to tell at nowMs (a monotonic reading): the message to show now.
    Message add(const QString& text, bool warning, qint64 nowMs);

private:
    struct Told {
        QString text;
        bool warning = false;
        qint64 atMs = 0;
    };
    QList<Told> m_inView;
};

} // namespace quillet
