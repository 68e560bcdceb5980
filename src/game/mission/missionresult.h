// What a finished mission hands to its end screens (the lives left, the stars each medal offers
// and what is left of them, the stars awarded), and the accounting that decides the profile
// state of the mission and the stars a victory or a defeat pays.
#pragma once

#include <cstdint>
#include <string>

struct sMissionResult
{
    // Lives left; 0 or less is a defeat.
    int32_t lives = 0;
    // Mission score, world score and a third figure; the battle does not compute scores.
    int32_t scores[3] = {0, 0, 0};
    // The stars the first, second and third medal offer, and what each counts down to.
    int32_t medalStars[3] = {0, 0, 0};
    int32_t starsLeft[3] = {0, 0, 0};
    int32_t totalAward = 0;
    // The mission's profile state before this result (2, 3, 4 medals held; 1 or 5 none).
    int32_t medalState = 0;
    // 1 no medal, 2 first, 3 second, 4 third medal (victory only).
    int32_t socialMessage = 0;
    // Counted from 1.
    int32_t missionNumber = 0;
    // String-table key of the world's title (UTF-8).
    std::string titleKey;
};

// The analytics name of a result: "defeat" without lives; else by its medal state "0" (1 or 5),
// "1", "2", "3" (2, 3, 4); empty for any other state.
std::string getMissionResultName(const sMissionResult& result);

// The profile state a medal level (0-4) gives: 0 and 1 no medal (5), 2, 3, 4 the medals.
int getResultOfMedalLevel(int medalLevel);
// True when the result (2-5) is better than the state held (1-5): any medal beats none, a higher
// medal a lower one.
bool isBetterResult(int result, int heldState);

// The accounting of one result.
struct sMissionAward
{
    // The profile state the mission gets.
    int result = 5;
    // Stars paid now.
    int award = 0;
    // The first completion of the mission.
    bool firstCompletion = false;
};

// The finish reward entries of a mission ("money_finish" 0-4): 0-2 the medals' stars, 3 a replay
// or a medal-less victory, 4 a defeat.
struct sFinishMoney
{
    int entries[5] = {0, 0, 0, 0, 0};
    int maximum() const { return entries[0] + entries[1] + entries[2]; }
    // What a medal level is worth: level 1 entry 3, 2 entry 2, 3 entries 1-2, 4 entries 0-2.
    int forLevel(int medalLevel) const;
};

// A victory at the medal level over the held state (1 when the mission was only opened) with
// the stars already earned in the mission; the award never exceeds what is left of the maximum.
sMissionAward decideVictoryAward(int medalLevel, int heldState, int earned, const sFinishMoney& money);
// A defeat: the defeat reward, and the held state kept when it is a completion.
sMissionAward decideDefeatAward(int heldState, int earned, const sFinishMoney& money);
