#pragma once
// Waits in the test's own event loop, so the program under test (in process)
// keeps running while the test waits for it.
#include <functional>

namespace quillet::test {

// True as soon as done() holds; false when it still does not after the given seconds.
bool waitUntil(const std::function<bool()>& done, int seconds);

} // namespace quillet::test
