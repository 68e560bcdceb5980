// The table of achievement ids and their names, which the shell registers with the engine's
// achievements system in id order.
#pragma once

#include <map>
#include <string>

// Clears and refills the id -> name map.
void registerAchievements();
// Empties the map (as before the shell's first step).
void clearAchievements();
// The map filled by registerAchievements.
const std::map<int, std::string>& getAchievementNames();
// The achievement name of the kind; empty for a kind not in the table.
const std::string& getNotificationName(int kind);
