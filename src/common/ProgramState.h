#pragma once
// Program-wide state shared by the windows and the background work.
// One instance lives for the whole run; the shell owns it.
#include <QString>

namespace quillet {

struct ProgramState {
    QString userName;
    QString password;
    float leadMinutes = 1;
    float leadSeconds = 30;
    float autoUpdateTicks = 10;
    int resyncTickCount = 0;
    bool bidRunning = false;
    // Items the search agent harvests per search.
    float agentItemCount = 5;
};

} // namespace quillet
