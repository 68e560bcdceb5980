// Ranges the game's readers hold a file's or the profile's numbers within, shared where many
// reads feed the same kind of use (see boundedconvert.h).
#pragma once

namespace readRanges
{
    // A price, reward or bonus in stars or coins: never negative, and far below the int's end so
    // that a balance it is added to cannot be carried past it by one damaged number.
    constexpr int kMostAmount = 1000000;
    // A world's number: it keys the world files and the profile's keys, and the score list grows
    // to it, so it stays well within the list the profile can hold.
    constexpr unsigned int kMostWorldNumber = 999;
    // A mission's index within its world.
    constexpr int kMostMissionIndex = 999;
    // A position, offset or size on the screen, in screen units, either side of 0.
    constexpr float kMostScreenUnits = 100000.0f;
    // A control's drawing depth, either side of 0.
    constexpr float kMostDepth = 10000.0f;
    // A duration or period of a menu's animation, in seconds.
    constexpr float kMostAnimationSeconds = 3600.0f;
    // An angle in degrees, either side of 0.
    constexpr float kMostDegrees = 3600.0f;
    // A moment as seconds since 1970, up to a few centuries ahead.
    constexpr double kLatestEpochSeconds = 1.0e10;
    // A cool-down or an event's length in hours: a year at most.
    constexpr float kMostHours = 24.0f * 365.0f;
    // A count of items a menu shows or repeats (rows, columns, shakes, sectors, arrows).
    constexpr unsigned int kMostMenuItems = 1000;
    // A health, a hit's damage or a damage per second in a battle.
    constexpr float kMostHitPoints = 1.0e6f;
    // A time in a battle (an effect's length, a delay, a reload), in seconds: an hour at most.
    constexpr float kMostBattleSeconds = 3600.0f;
    // The shortest period a battle repeats something at (an attack, a reload, a shot of a
    // burst), in seconds: above 0, so that the repeat always waits and a division by it holds.
    constexpr float kLeastPeriod = 0.01f;
    // A rate in a battle (attacks or shots a second): above 0, so that its period 1 / rate is
    // finite, and that period never shorter than the shortest one.
    constexpr float kLeastRate = 1.0f / kMostBattleSeconds;
    constexpr float kMostRate = 1.0f / kLeastPeriod;
    // A coefficient that multiplies a hit, a resistance or an effect.
    constexpr float kMostCoefficient = 100.0f;
}
