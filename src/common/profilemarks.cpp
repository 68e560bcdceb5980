// Profile marks: FNV-1a fingerprints of ids as 16 hex digits, blank-separated in one text value.
// A damaged value loses its unreadable words at the next write; an id of any length or content
// takes 17 bytes of the profile.
#include "common/profilemarks.h"

#include "common/gamestate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
    // Remembers ids as short fingerprints inside one string. Each operation parses the string into
    // a list, compares or edits that list, and the editing ones join it again; the profile
    // versions wrap this around a value of the game state. The length is that of a 64-bit hash in
    // hex, and isMark relies on it to tell marks from damage.
    constexpr size_t kMarkLength = 16;

    // The result is compared with marks already stored, so a change to the constants, the step
    // order or the text format would make old marks unknown.
    std::string markOf(const std::string& id)
    {
        uint64_t hash = 14695981039346656037ull;
        // Unsigned, so that a byte above 127 is not sign-extended into the upper bits of the hash.
        for (unsigned char c : id)
        {
            hash ^= c;
            // Overflow simply wraps modulo 2^64, as the hash expects.
            hash *= 1099511628211ull;
        }
        char text[kMarkLength + 1];
        // Zero padding keeps a small hash at 16 digits, and the lower case matches what isMark
        // accepts.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

    bool isMark(const std::string& word)
    {
        return word.size() == kMarkLength &&
               std::all_of(word.begin(), word.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    }

    // The readable marks of the value, oldest first.
    std::vector<std::string> readMarks(const std::string& value)
    {
        std::vector<std::string> marks;
        size_t at = 0;
        while (at < value.size())
        {
            // The last word has no blank after it; find then returns npos, which is brought down
            // to the end of the value.
            const size_t end = std::min(value.find(' ', at), value.size());
            std::string word = value.substr(at, end - at);
            if (isMark(word))
                marks.push_back(std::move(word));
            // Skips the blank; after the last word this passes the size and ends the loop. Doubled
            // blanks give empty words, which isMark refuses.
            at = end + 1;
        }
        return marks;
    }

    std::string writeMarks(const std::vector<std::string>& marks)
    {
        std::string value;
        for (const std::string& mark : marks)
            value += (value.empty() ? "" : " ") + mark;
        return value;
    }
}

bool hasMark(const std::string& value, const std::string& id)
{
    const std::vector<std::string> marks = readMarks(value);
    return std::find(marks.begin(), marks.end(), markOf(id)) != marks.end();
}

std::string withMark(const std::string& value, const std::string& id, size_t keep)
{
    std::vector<std::string> marks = readMarks(value);
    const std::string mark = markOf(id);
    // Removing the mark before appending it keeps it single and moves a repeated id to the newest
    // place.
    marks.erase(std::remove(marks.begin(), marks.end(), mark), marks.end());
    marks.push_back(mark);
    // With 4 marks and keep 3, the first one goes; keep 0 leaves an empty value.
    if (marks.size() > keep)
        marks.erase(marks.begin(), marks.end() - static_cast<std::ptrdiff_t>(keep));
    return writeMarks(marks);
}

std::string withoutMark(const std::string& value, const std::string& id)
{
    std::vector<std::string> marks = readMarks(value);
    marks.erase(std::remove(marks.begin(), marks.end(), markOf(id)), marks.end());
    return writeMarks(marks);
}

bool hasProfileMark(const char* key, const std::string& id)
{
    const cGameState* state = getGameState();
    return state && hasMark(state->getString(key, ""), id);
}

void addProfileMark(const char* key, const std::string& id, size_t keep)
{
    if (cGameState* state = getGameState())
        state->setString(key, withMark(state->getString(key, ""), id, keep).c_str());
}

void removeProfileMark(const char* key, const std::string& id)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    const std::string value = state->getString(key, "");
    // A value without the mark is not rewritten, so its unreadable words stay too.
    if (hasMark(value, id))
        state->setString(key, withoutMark(value, id).c_str());
}
