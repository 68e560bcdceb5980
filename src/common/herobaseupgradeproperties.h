// cHeroBaseUpgradeProperties: the record of a base upgrade placed in a mission with a hero: its
// branch, the child taken at each depth, extra levels, health, the world whose hierarchy it
// refers to and its commander, as a text record and as the length-prefixed saved record.
#pragma once

#include "common/herorecord.h"

#include <string>

class cHeroBaseUpgradeProperties : public cHeroRecord
{
public:
    // Branch -1, an empty path, world 0 and a default commander.
    cHeroBaseUpgradeProperties() = default;
    // A record of those values and a copy of the commander (a default one for null); the path
    // is empty and the world 0.
    cHeroBaseUpgradeProperties(int rootIndex, float health, int pathLength, int levelBonus, const cCommander* commander);

    // Branch -1, health, path length and bonus 0, empty path, default commander; the world stays.
    void reset();

    // The child taken at a depth (0 to 3); -1 for '/' or past the end of the path.
    int getBranchAt(int position) const;
    // Pads the path with '/' up to the position and stores the child's digit there; a position
    // below 0 or a child that is no digit changes nothing.
    void setBranchAt(int position, int child);
    // The levels of the nodes along the path for the first m_pathLength depths of the world's
    // hierarchy, plus the level bonus; 0 without that hierarchy.
    int getTotalLevel() const;

    // Branch, health, path length, level bonus, the reserved 0 and the world, each followed by
    // a blank, the path and ';', then the commander's text form ("C" locale).
    std::string toString() const override;
    // Fills the record from a text form; null changes nothing. A value that cannot be read ends
    // the reading there (false); a text without ';' takes the rest as the path and keeps the
    // commander.
    bool fromString(const char* text) override;

    int m_rootIndex = -1;
    float m_health = 0.0f;
    int m_pathLength = 0;
    int m_levelBonus = 0;
    unsigned int m_worldNumber = 0;
};
