// Reading a complexity block.
#include "common/complexity.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

namespace
{
    // Factors on enemies' health, power and speeds, and the auto-health steps and bounds.
    constexpr float kMostFactor = 100.0f;
}

void sComplexity::read(Engine::iXML* element)
{
    // Returning here leaves all values as they were, so a fresh struct keeps its defaults when the
    // element is absent.
    if (!element)
        return;
    // Each attribute is read separately over the value already held, and the lower bound of 0
    // keeps a factor from turning negative.
    wstringToFloatWithin(m_factorHealth, element->getAttribute("factor_health"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_factorHitPower, element->getAttribute("factor_hit_power"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_factorSpeedAttack, element->getAttribute("factor_speed_attack"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_factorSpeedMove, element->getAttribute("factor_speed_move"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_autoHealth, element->getAttribute("auto_health"), 0.0f, kMostFactor);
    // The two limits do not affect each other: an element giving only auto_min as 0.5 leaves a
    // fresh struct with the range 0.5 to 1.0.
    wstringToFloatWithin(m_autoMin, element->getAttribute("auto_min"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_autoMax, element->getAttribute("auto_max"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_autoDec, element->getAttribute("auto_dec"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_autoInc, element->getAttribute("auto_inc"), 0.0f, kMostFactor);
    wstringToFloatWithin(m_flameHitCoeff, element->getAttribute("flame_hit_coeff"), 0.0f, kMostFactor);
}
