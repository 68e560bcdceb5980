// cGameConfig: the campaign's shape from "game/game_configs.xml": the worlds in order, each with
// its number, its coming-soon flag and the blocks (ranges) its missions are divided into.
#pragma once

#include "singleton.h"

#include <string>
#include <vector>

struct sMissionRange
{
    int first_mission = 1;
    int last_mission = 1;
    std::string purchase_name;
};

struct sWorldConfig
{
    bool is_coming_soon = false;
    unsigned int world_number = 0;
    std::vector<sMissionRange> ranges;
};

class cGameConfig : public Engine::cSingleton<cGameConfig>
{
public:
    // Reads the file: each child of the root's child "worlds" is a world, each child of a world
    // a mission range. A missing file or "worlds" element leaves the list empty.
    cGameConfig();

    int getWorldsCount() const { return static_cast<int>(m_worlds.size()); }
    // The lookups clamp the index to the last world (a negative index is the last world);
    // with no world they answer 0, false, 0 and the default range.
    unsigned int getWorldNumber(unsigned int index) const;
    bool isWorldComingSoon(unsigned int index) const;
    // Last mission of the world's last range; 0 for a world without ranges.
    int getWorldLastMission(unsigned int index) const;
    // The first range of the world holding the mission (bounds included), or {1, 1, empty}.
    sMissionRange getMissionRange(unsigned int index, int mission) const;

    const std::vector<sWorldConfig>& getWorlds() const { return m_worlds; }

private:
    const sWorldConfig* findWorld(unsigned int index) const;

    std::vector<sWorldConfig> m_worlds;
};
