// The profile key table and its per-index formatting buffers.
#include "common/profilekeys.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace
{
    // Supplies the names of stored values: an entry's position is its identity, and the lookup and
    // the three formatters reach the table by that index. Plain names can be returned as they
    // stand, while patterns go through format, which builds the text in the buffer belonging to
    // that index. The position in the list must match the trailing number and the header's enum,
    // so entries cannot be reordered. A changed spelling, even of a misspelt word, names a
    // different value, and what was kept under the old name is no longer found. A new entry needs
    // kProfileKeyCount raised with it, since a slot left without text would be null.
    const char* const s_keyNames[kProfileKeyCount] = {
        "not_first_time_game_started", // 0
        "world_%d_tower_%d_level_%d_max_sublevel", // 1
        "world_%d_mission_%d_state", // 2
        "world_%d_mission_%d_replay", // 3
        "unlocked_worlds", // 4
        "hero_towers_count", // 5
        "hero_tower_%d_slot", // 6
        "hero_tower_%d_slot_id", // 7
        "hero_towers_additional", // 8
        "shop_last_opened_page", // 9
        "shop_last_opened_tower_upgrade", // 10
        "mission_lives_start", // 11
        "is_tip_%d_shown", // 12
        "enemy_soldiers_died_from_fire", // 13
        "security_strike_used_count", // 14
        "tutorial_already_shown", // 15
        "tutorial_available", // 16
        "world_%d_stars", // 17
        "world_%d_mission_%d_stars", // 18
        "worlds_score_count", // 19
        "world_%d_score", // 20
        "world_%d_missions_count", // 21
        "world_%d_mission_%d_score", // 22
        "is_world_%d_comming_soon", // 23
        "finish_missions_count", // 24
        "buy_stars_count", // 25
        "buy_coins_count", // 26
        "purchase_count", // 27
        "autorepairs", // 28
        "ressurections", // 29
        "securitystrikes", // 30
        "godhands", // 31
        "freeze", // 32
        "level_up_to_max", // 33
        "newby_chest", // 34
        "warrior_chest", // 35
        "veteran_chest", // 36
        "elite_chest", // 37
        "new_packs_already_shown", // 38
        "beginer_dialog_pushed", // 39
        "hero_towers_in_collection", // 40
        "hero_towers_in_collection_%d_slot", // 41
        "hero_towers_in_collection_additional", // 42
        "commanders_count", // 43
        "commander_%d", // 44
        "commanders_additional", // 45
        "commanders_assigned_in_battle_save", // 46
        "commanders_assigned_in_battle_count", // 47
        "commander_assigned_in_battle_%d", // 48
        "commanders_sold_in_battle_count", // 49
        "commander_sold_in_battle_%d", // 50
        "commanders_destroyed_in_battle_count", // 51
        "commander_destroyed_in_battle_%d", // 52
        "friends_in_game_count", // 53
        "friend_in_game_%d", // 54
        "bots_count", // 55
        "used_bot_%d", // 56
        "invite_view_appeared", // 57
        "page_upgrades_locked_state", // 58
        "page_supplies_locked_state", // 59
        "page_collections_locked_state", // 60
        "page_base_upgrades_locked_state", // 61
        "bonus_effective_defence_countdown", // 62
        "is_active_effective_defence_action", // 63
        "prev_mission", // 64
        "prev_world", // 65
        "continuos_defeat_count", // 66
        "is_active_bonus_action", // 67
        "bonus_action_countdown", // 68
        "is_active_new_year_bonus_action", // 69
        "new_year_bonus_action_countdown", // 70
        "ads_disabled", // 71
        "upgrades_count", // 72
        "last_played_mission_in_world_%d", // 73
        "v_1_01_compensation_recieved", // 74
        "tournament_score_for_send", // 75
        "need_recieve_bonus", // 76
        "commanders_fix_10700", // 77
        "commanders_fix_10800", // 78
        "commanders_fix_10900", // 79
        "halloween_dialog_show", // 80
        "halloween_buff_type", // 81
        "halloween_buff_number", // 82
        "prize_box_completed_in_world_%d_state", // 83
        "last_selected_page", // 84
        "new_commanders_dialog_shown", // 85
        "LAST_PLAY_DAY", // 86
        "DAY_PER_DAY_PLAY_COUNT", // 87
        "stars_to_open_mission_%d", // 88
        "invited_friends", // 89
        "login_client_user_id", // 90
        "daily_permanent_bonus_buy", // 91
        "daily_last_day_pack_number", // 92
        "daily_last_date", // 93
        "is_first_launch", // 94
        "shop_last_opened_base_upgrade", // 95
        "world_%d_baseupgrade_%d_level_%d_max_sublevel", // 96
        "baseupgrade_B_%d_level_time", // 97
        "baseupgrade_D_%d_level_time", // 98
        "base upgrades B", // 99
        "base upgrade 2_1", // 100
        "base upgrade 2_2", // 101
        "base upgrade 2_3", // 102
        "base upgrade 2_4", // 103
        "base upgrade 2_1_accelerate", // 104
        "base upgrade 2_2_accelerate", // 105
        "base upgrade 2_3_accelerate", // 106
        "base upgrade 2_4_accelerate", // 107
        "base upgrades", // 108
        "base upgrade 4_1", // 109
        "base upgrade 4_2", // 110
        "base upgrade 4_3", // 111
        "base upgrade 4_4", // 112
        "base upgrade 4_1_accelerate", // 113
        "base upgrade 4_2_accelerate", // 114
        "base upgrade 4_3_accelerate", // 115
        "base upgrade 4_4_accelerate", // 116
        "tutorial_base_upgrades_1", // 117
        "tutorial_base_upgrades_1_used_perk", // 118
        "BASE_UPGRADES_NEW_SHOP_ICON_%d", // 119
        "base_upgrades_save_version", // 120
        "base_upgrades_save_version_1_3", // 121
        "game_version", // 122
        "HALLOWEEN_2014_PUMPKINS_COUNT", // 123
        "HALLOWEEN_2014_PRESENTED", // 124
        "HALLOWEEN_2014_MESSAGE_SEND", // 125
        "HALLOWEEN_2014_SHOW_START_DIALOG", // 126
        "was_started_halloween_2014_action", // 127
        "HALLOWEEN_2014_STARTED", // 128
        "NEWYEAR_2015_GIFTS_COUNT", // 129
        "NEWYEAR_2015_PRESENTED", // 130
        "NEWYEAR_2015_MESSAGE_SEND", // 131
        "NEWYEAR_2015_SHOW_START_DIALOG", // 132
        "WAS_STARTED_NEWYEAR_2015_ACTION", // 133
        "NEWYEAR_2015_STARTED", // 134
        "NEWYEAR_2015_REWARD_STAGE", // 135
    };

    // One result buffer per index, so keys of different indexes can be used together.
    char s_formatted[kProfileKeyCount][100];

    // Guards both the name table and the buffers, which have the same number of rows: 0 to 135
    // pass, while -1 and 136 are refused.
    bool isValidKey(int index)
    {
        return index >= 0 && index < kProfileKeyCount;
    }
}

// Returns the table's own literal, so the pointer stays good for the whole run. An entry with
// placeholders comes back with its "%d" still in it: index 12 gives "is_tip_%d_shown".
const char* getProfileKeyName(int index)
{
    return isValidKey(index) ? s_keyNames[index] : nullptr;
}

namespace
{
    // Fills each "%d" of the entry in turn with the next integer (0 once they run out), so a
    // caller that passes too few numbers gets a wrong name rather than undefined behaviour.
    const char* format(int index, std::initializer_list<int> numbers)
    {
        // Must come before the buffer is picked, because a bad index would reach outside both
        // arrays.
        if (!isValidKey(index))
            return nullptr;
        char* out = s_formatted[index];
        // Taken from the array row, so it is 100; sizeof out would give only the size of a
        // pointer.
        const size_t capacity = sizeof s_formatted[index];
        size_t length = 0;
        auto next = numbers.begin();
        // One byte is kept back for the terminator: copying stops once length reaches 99, and a
        // longer name is cut there.
        for (const char* in = s_keyNames[index]; *in && length + 1 < capacity; ++in)
        {
            // Reading in[1] stays inside the literal, because in[0] is not the terminator here and
            // the terminator at worst comes next. A '%' followed by anything else is copied as it
            // is.
            if (in[0] == '%' && in[1] == 'd')
            {
                // The end is tested before the iterator is read or moved. Index 2 with the single
                // number 1 gives "world_1_mission_0_state"; numbers left over after the last
                // placeholder are ignored.
                const int value = next != numbers.end() ? *next++ : 0;
                // The result is the length the number needs, not the length that fitted.
                const int written = std::snprintf(out + length, capacity - length, "%d", value);
                // Holds length within the buffer when the number was cut. With length 95 and the
                // value 123456, five bytes remain, "1234" and a terminator are written and 6 is
                // returned; 101 is brought down to 99, which also ends the loop.
                length = std::min(capacity - 1, length + static_cast<size_t>(written));
                // Steps over the '%', and the loop's own increment then steps over the 'd'.
                ++in;
            }
            else
                out[length++] = *in;
        }
        // Plain characters are copied without a terminator, so the text is closed here; length is
        // at most 99, the last byte of the row.
        out[length] = '\0';
        return out;
    }
}

// For patterns with one placeholder: index 44 with 7 gives "commander_7".
const char* formatProfileKey1(int index, int a)
{
    return format(index, {a});
}

// Numbers fill the pattern from left to right, so the world goes before the mission: index 18 with
// 2 and 5 gives "world_2_mission_5_stars".
const char* formatProfileKey2(int index, int a, int b)
{
    return format(index, {a, b});
}

// Index 1 with 2, 5 and 3 gives "world_2_tower_5_level_3_max_sublevel".
const char* formatProfileKey3(int index, int a, int b, int c)
{
    return format(index, {a, b, c});
}
