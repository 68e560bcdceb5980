// Effects fixed on a unit: creation through the exploding manager, placing and drawing.
#include "game/enemies/smoke.h"

#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "game/enemies/animparts.h"
#include "xml/xml.h"

cSmoke::cSmoke(Engine::iXML* effect, const Engine::cVector2& ownerPosition)
{
    if (effect)
    {
        float offset[2] = {0.0f, 0.0f};
        wstringToFloat2Within(offset, effect->getAttribute("position"), -1.0e6f, 1.0e6f);
        m_offset = Engine::cVector2(offset[0], offset[1]);
        wstringToString(m_name, effect->getAttribute("name"));
    }
    if (cExplodingManager* manager = getExplodingManager())
        m_effect.reset(manager->createEmitter(m_name.c_str(), &ownerPosition, false));
}

cSmoke::~cSmoke() = default;

void cSmoke::setPlacement(const Engine::cVector2& ownerPosition, const cMatrix& ownerMatrix)
{
    if (!m_effect)
        return;
    const Engine::cVector2 place = placeOnOwner(m_offset, ownerPosition, ownerMatrix);
    m_effect->setPosition(&place);
}

void cSmoke::setAngle(float angle)
{
    if (m_effect)
        m_effect->setAngle(angle);
}

void cSmoke::draw()
{
    if (m_effect)
        m_effect->draw(-1);
}
