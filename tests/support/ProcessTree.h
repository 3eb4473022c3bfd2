#pragma once
// The processes a started program runs below it, read from /proc.
#include <vector>

namespace quillet::test {

// The process and every process below it.
std::vector<int> processTree(int root);
// How many processes below root run the browser engine's helper program.
int browserEngineProcesses(int root);

} // namespace quillet::test
