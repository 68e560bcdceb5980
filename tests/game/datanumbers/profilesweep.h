// The profile sweep's pieces: a rich profile made through the game state, the numeric entries of
// a profile's text, the text with one of them damaged, and what the running game does with the
// profile it has just opened.
#pragma once

#include <string>
#include <vector>

class cGameState;

namespace datanumbers
{
    // The balances the rich profile holds.
    constexpr int kRichCoins = 4321;
    constexpr int kRichStars = 55;

    // Progress in the first two worlds (mission stars and states, scores, tower and base-upgrade
    // levels), heroes in the deck and the collection with a commander, supplies, both seasons'
    // counts, a tournament's records, and the balances above.
    void enrichProfile(cGameState& state);

    struct sProfileEntry
    {
        std::string name;
        // The value's characters in the text, between its quotes.
        size_t valueBegin = 0;
        size_t valueEnd = 0;
    };
    // The entries of a profile's text whose type is a number (every type but strings and
    // switches), in the text's order.
    std::vector<sProfileEntry> findNumericEntries(const std::string& text);
    std::string withEntryValue(const std::string& text, const sProfileEntry& entry, const std::string& value);
    // The values each entry takes in turn: the int range's ends, -1, 0 and a text that is no
    // number.
    const std::vector<std::string>& profileValues();

    // What the game does with an open profile: the main menu, the selection, the shop on each of
    // its pages, the collection, the message centre, the seasons' pay and a battle's first
    // second. No balance goes below 0 or lower than it was before.
    void useOpenProfile();
}
