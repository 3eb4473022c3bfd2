#pragma once
// A dark desktop palette as a dark theme gives it: light text on dark grey,
// every role that the program's windows paint with set.
#include <QPalette>

namespace quillet::test {

QPalette darkPalette();

} // namespace quillet::test
