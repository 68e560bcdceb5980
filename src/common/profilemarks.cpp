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
    constexpr size_t kMarkLength = 16;

    std::string markOf(const std::string& id)
    {
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : id)
        {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        char text[kMarkLength + 1];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

    bool isMark(const std::string& word)
    {
        return word.size() == kMarkLength &&
               std::all_of(word.begin(), word.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    }

    // The readable marks of the value, oldest first.
    std::vector<std::string> readMarks(const cGameState& state, const char* key)
    {
        std::vector<std::string> marks;
        const std::string value = state.getString(key, "");
        size_t at = 0;
        while (at < value.size())
        {
            const size_t end = std::min(value.find(' ', at), value.size());
            std::string word = value.substr(at, end - at);
            if (isMark(word))
                marks.push_back(std::move(word));
            at = end + 1;
        }
        return marks;
    }

    void writeMarks(cGameState& state, const char* key, const std::vector<std::string>& marks)
    {
        std::string value;
        for (const std::string& mark : marks)
            value += (value.empty() ? "" : " ") + mark;
        state.setString(key, value.c_str());
    }
}

bool hasProfileMark(const char* key, const std::string& id)
{
    const cGameState* state = getGameState();
    if (!state)
        return false;
    const std::vector<std::string> marks = readMarks(*state, key);
    return std::find(marks.begin(), marks.end(), markOf(id)) != marks.end();
}

void addProfileMark(const char* key, const std::string& id, size_t keep)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    std::vector<std::string> marks = readMarks(*state, key);
    const std::string mark = markOf(id);
    marks.erase(std::remove(marks.begin(), marks.end(), mark), marks.end());
    marks.push_back(mark);
    if (marks.size() > keep)
        marks.erase(marks.begin(), marks.end() - static_cast<std::ptrdiff_t>(keep));
    writeMarks(*state, key, marks);
}

void removeProfileMark(const char* key, const std::string& id)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    std::vector<std::string> marks = readMarks(*state, key);
    const std::string mark = markOf(id);
    const auto end = std::remove(marks.begin(), marks.end(), mark);
    if (end == marks.end())
        return;
    marks.erase(end, marks.end());
    writeMarks(*state, key, marks);
}
