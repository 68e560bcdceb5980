// Reading and writing the profile's lists of commanders.
#include "common/commanderlists.h"

#include "common/commander.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"

// Moves commanders between the profile's text values and memory. A single value is parsed into a
// local record first, so a bad text leaves the caller's commander untouched; the list functions
// work through a count value and numbered keys.
bool readCommanderValue(const cGameState& state, const char* name, cCommander& out)
{
    const char* text = state.getString(name, nullptr);
    if (!text)
        return false;
    cCommander commander;
    if (!commander.fromText(text) || commander.m_kind == 0)
        return false;
    out = commander;
    return true;
}

void readCommanderList(const cGameState& state, int countKey, int itemKey, std::vector<cCommander>& out)
{
    const int count = state.getIntWithin(getProfileKeyName(countKey), 0, 0, kMaxCommanderListEntries);
    for (int i = 0; i < count; ++i)
    {
        cCommander commander;
        // Skipped entries leave no gap: if index 1 is unreadable, index 2 follows index 0
        // directly.
        if (readCommanderValue(state, formatProfileKey1(itemKey, i), commander))
            out.push_back(commander);
    }
}

void writeCommanderList(cGameState& state, int countKey, int itemKey, const std::vector<cCommander>& list, size_t from)
{
    // The count covers the whole list even when only entries from a later index are rewritten.
    state.setInt(getProfileKeyName(countKey), static_cast<int>(list.size()));
    for (size_t i = from; i < list.size(); ++i)
        if (list[i].m_kind != 0)
            state.setString(formatProfileKey1(itemKey, static_cast<int>(i)), list[i].toText().c_str());
}
