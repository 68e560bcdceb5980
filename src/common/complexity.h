// sComplexity: the ten numbers of one complexity level (easy or hard) that scale the enemies of
// every wave and bound the auto health that adapts to how well the player does.
#pragma once

namespace Engine
{
    class iXML;
}

struct sComplexity
{
    float m_factorHealth = 0.0f;
    float m_factorHitPower = 0.0f;
    float m_factorSpeedAttack = 0.0f;
    float m_factorSpeedMove = 0.0f;
    float m_autoHealth = 1.0f;
    float m_autoMax = 1.0f;
    float m_autoMin = 0.7f;
    float m_autoInc = 0.0f;
    float m_autoDec = 0.0f;
    float m_flameHitCoeff = 1.0f;

    // Reads the attributes of an element of "game/complexity.xml"; an absent or empty one keeps
    // its value. Nothing for null.
    void read(Engine::iXML* element);
};

// A row of "game/mission_score_ranges.xml": a lives interval of one medal level.
struct sScoreRange
{
    int m_min = 0;
    int m_max = 0;
};
