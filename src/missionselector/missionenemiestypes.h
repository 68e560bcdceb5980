// cMissionEnemiesTypes: the goals view's panel of the four enemy kinds a mission sends, each
// with how many units of it come: the kinds present first in the configured order, the absent
// ones greyed after them.
#pragma once

#include "missionselector/missiontypespanel.h"

struct sMissionGoals;

class cMissionEnemiesTypes : public cMissionTypesPanel
{
public:
    cMissionEnemiesTypes();
    ~cMissionEnemiesTypes() override;

    // The union, then "enemies_types_orders", "positions", the icons of the current world and
    // the count text "text".
    void load(Engine::iXML* node) override;
    // The icons node: the child of "enemies_icons" whose "world" is the current world's number,
    // else the one whose "world" is "default", else none.
    void loadIcons(Engine::iXML* node);
    // Builds one icon and count per enemy kind and places them by the layout of that many icons.
    void fill(const sMissionGoals& goals);
};
