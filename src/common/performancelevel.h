// The machine's performance level as the main menu's frame-rate test files it: 0 slow, 1 medium
// (before any test or setting), 2 fast. The exploding manager and the enemy units read it; the
// changed flag tells the shell that the last test moved the level.
#pragma once

int getPerformanceLevel();
// Sets the level and writes its name to the debug trace.
void setPerformanceLevel(int level);
bool isPerformanceChanged();
void setPerformanceChanged(bool changed);
// The trace name of a level ("PERFOMANCE_UNKNOWN!" for a value outside 0 to 2).
const char* getPerformanceLevelName(int level);
