#pragma once
// Program-wide "we are ending" flag. Once set, every nested wait returns
// early and nothing more is sent to the site.
namespace quillet::Lifecycle {

void beginEnding();
bool ending();
// For tests that simulate several program runs in one process.
void resetForTests();

} // namespace quillet::Lifecycle
