/*
 * Polls a condition every 100 ms while the event loop runs, and checks it once more after the
 * deadline has passed.
 */
#include "support/EventWait.h"

#include <QDeadlineTimer>
#include <QTest>

namespace quillet::test {

bool waitUntil(const std::function<bool()>& done, int seconds)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QTest::qWait(100);
    }
    return done();
}

} // namespace quillet::test
