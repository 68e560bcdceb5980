// The process-wide performance level and its changed flag.
#include "common/performancelevel.h"

#include "debug.h"

namespace
{
    int s_performanceLevel = 1;
    bool s_performanceChanged = false;
}

int getPerformanceLevel()
{
    return s_performanceLevel;
}

// The level is stored unchecked: 5 is kept, handed back by getPerformanceLevel and traced as
// "PERFOMANCE_UNKNOWN!". The changed flag is not touched here and has to be set separately.
void setPerformanceLevel(int level)
{
    s_performanceLevel = level;
    Engine::debugLog("%s", getPerformanceLevelName(level));
}

bool isPerformanceChanged()
{
    return s_performanceChanged;
}

void setPerformanceChanged(bool changed)
{
    s_performanceChanged = changed;
}

// Returns string literals, so the pointer stays valid and must not be freed.
const char* getPerformanceLevelName(int level)
{
    switch (level)
    {
    case 0:
        return "PERFOMANCE_LOW";
    case 1:
        return "PERFOMANCE_NORMAL";
    case 2:
        return "PERFOMANCE_MAX";
    default:
        return "PERFOMANCE_UNKNOWN!";
    }
}
