#pragma once
// A control of a window found by its object name, as the user's tools see it.
#include <QObject>
#include <gtest/gtest.h>

namespace quillet::test {

// The child of root named `name`; the test fails (and gets null) when none is.
template <typename T> T* named(const QObject& root, const char* name)
{
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no control named " << name;
    return found;
}

} // namespace quillet::test
