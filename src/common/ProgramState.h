#pragma once
// Program-wide state shared by the windows and the background work.
// One instance lives for the whole run; the shell owns it.
#include <QString>

namespace quillet {

struct ProgramState {
    QString loginname;
    QString loginpass;
    float snipeminutes = 1;
    float snipeseconds = 30;
    float updateticks = 10;
    float resynccount = 0;
    bool bidrunning = false;
    // Items the search agent harvests per search.
    int agentitems = 5;
};

} // namespace quillet
