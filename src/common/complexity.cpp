// Reading a complexity block.
#include "common/complexity.h"

#include "convert.h"
#include "xml/xml.h"

void sComplexity::read(Engine::iXML* element)
{
    if (!element)
        return;
    wstringToFloat(m_factorHealth, element->getAttribute("factor_health"));
    wstringToFloat(m_factorHitPower, element->getAttribute("factor_hit_power"));
    wstringToFloat(m_factorSpeedAttack, element->getAttribute("factor_speed_attack"));
    wstringToFloat(m_factorSpeedMove, element->getAttribute("factor_speed_move"));
    wstringToFloat(m_autoHealth, element->getAttribute("auto_health"));
    wstringToFloat(m_autoMin, element->getAttribute("auto_min"));
    wstringToFloat(m_autoMax, element->getAttribute("auto_max"));
    wstringToFloat(m_autoDec, element->getAttribute("auto_dec"));
    wstringToFloat(m_autoInc, element->getAttribute("auto_inc"));
    wstringToFloat(m_flameHitCoeff, element->getAttribute("flame_hit_coeff"));
}
