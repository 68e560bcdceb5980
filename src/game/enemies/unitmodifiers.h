// The factors a wave applies to a unit it spawns (the wave file's attribute names).
#pragma once

struct sUnitModifiers
{
    float factor_speed_move = 1.0f;
    float factor_speed_attack = 1.0f;
    float factor_hit_power = 1.0f;
    float factor_health = 1.0f;
    float factor_perk = 1.0f;
    float factor_money = 1.0f;
    bool boss = false;
    // A fixed reward; 0 means none.
    float money = 0.0f;
};
