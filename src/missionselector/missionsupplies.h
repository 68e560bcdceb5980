// cMissionSupplies: a goals panel of the supplies a mission hands out at its first opening,
// one icon with its amount per kind handed out, in the configured order; at most the tuning
// value "APP_SETTINGS_SUPPLIES_COUNT_ON_MISSION_GOAL_VIEW" of them show.
#pragma once

#include "missionselector/missiontypespanel.h"

struct sMissionGoals;

class cMissionSupplies : public cMissionTypesPanel
{
public:
    cMissionSupplies();
    ~cMissionSupplies() override;

    // The union, then "supply_types_orders", "positions", the icons "icons" and the count text
    // "text_proto".
    void load(Engine::iXML* node) override;
    // Builds one icon and amount per kind handed out and places them by the layout of that many
    // icons (the last layout when there are fewer layouts).
    void fill(const sMissionGoals& goals);
};
