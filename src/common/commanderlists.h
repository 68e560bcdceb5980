// Lists of commanders kept in the profile as a count value and one text value per index, as the
// commanders store and the roster read and write them through the game state.
#pragma once

#include <cstddef>
#include <vector>

class cCommander;
class cGameState;

// Reads the text value of that name into the commander; false (the commander then of kind 0 or
// untouched) when the value is absent, unreadable or of kind 0.
bool readCommanderValue(const cGameState& state, const char* name, cCommander& out);
// The most entries a list is read with: a damaged count must not keep a reader looping for
// billions of absent keys; no player meets this many friends.
constexpr int kMaxCommanderListEntries = 4096;

// Appends the readable entries of kind other than 0 for the indexes below the count value
// (at most kMaxCommanderListEntries of them).
void readCommanderList(const cGameState& state, int countKey, int itemKey, std::vector<cCommander>& out);
// Writes the count value and the text of every entry from the index given on (the lists hold no
// kind 0, so the count is the number of texts written).
void writeCommanderList(cGameState& state, int countKey, int itemKey, const std::vector<cCommander>& list, size_t from = 0);
