// cHeroTowerProperties: the record of a hero tower the player owns (in a deck slot or the
// collection): its tower kind, rank, upgrade path, shop number and commander, with the text
// form kept in the profile and the length-prefixed saved record of the mission save.
#pragma once

#include "common/herorecord.h"

#include <string>

// The most hero slots a deck has: a larger count in a layout is a damaged file.
constexpr int kMostDeckSlots = 64;

class cHeroTowerProperties : public cHeroRecord
{
public:
    // An empty record (kind -1).
    cHeroTowerProperties() = default;
    // A record of those values and a copy of the commander (a default commander for null).
    cHeroTowerProperties(int kind, float value, int steps, int rank, const cCommander* commander);

    // Kind, value, steps, rank, the reserved 0 and the shop number each followed by a blank, the
    // path and ';', then the commander's text form ("C" locale).
    std::string toString() const override;
    // Fills the record from a text form; false (nothing changed) when its numbers do not parse,
    // so a damaged text never reads as a hero of kind 0. A text that ends before the path's ';'
    // keeps the commander.
    bool fromString(const char* text) override;

    // The child chosen at a depth: 0 or 1, -1 for '/' or beyond the path.
    int getSubLevel(int depth) const { return getPathStep(depth); }
    // Pads the path with '/' up to the depth and stores the child there.
    void setSubLevel(int depth, int child) { setPathStep(depth, child); }
    // The rank plus the max sub-levels of the nodes along the path for the first steps.
    int getTotalLevel() const;
    // Back to an empty record; the shop number stays.
    void clear();

    int m_kind = -1;
    float m_value = 0.0f;
    int m_steps = 0;
    int m_rank = 0;
    unsigned int m_shopNumber = 0;
};
