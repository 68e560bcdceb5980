// The machine's performance level as the main menu's frame-rate test files it: 0 slow, 1 medium
// (before any test or setting), 2 fast. The exploding manager and the enemy units read it.
#pragma once

inline int g_performanceLevel = 1;

inline int getPerformanceLevel() { return g_performanceLevel; }
inline void setPerformanceLevel(int level) { g_performanceLevel = level; }
