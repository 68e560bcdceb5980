// Marks kept in one text value of the current profile: a bounded list of fixed-size fingerprints
// of ids (a finished tournament's, a message record's), so that something done once (a result
// shown, a reward paid) is known as done in this run and after a restart. The list is read from
// the profile's value at every use and never held elsewhere: a profile switch takes its marks
// with it. A value that older versions never wrote reads as no marks.
#pragma once

#include <cstddef>
#include <string>

// Whether the value holds the id's mark; false without a game state.
bool hasProfileMark(const char* key, const std::string& id);
// Adds the id's mark as the newest (once); beyond keep marks the oldest go. Not saved: the caller
// saves it with the change it stands for.
void addProfileMark(const char* key, const std::string& id, size_t keep);
// Removes the id's mark. Not saved.
void removeProfileMark(const char* key, const std::string& id);

// The same marks in a text value kept elsewhere (the settings): whether the value holds the id's
// mark; the value with the id's mark added as the newest (beyond keep the oldest go); the value
// without it.
bool hasMark(const std::string& value, const std::string& id);
std::string withMark(const std::string& value, const std::string& id, size_t keep);
std::string withoutMark(const std::string& value, const std::string& id);
