// Animated parts of a unit: reading, placing on the owner and drawing.
#include "game/enemies/animparts.h"

#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/matrix.h"
#include "gfx/gfxanimation.h"
#include "xml/xml.h"

// Fixes animated pictures to a moving unit by turning each part's offset with the unit's matrix
// and adding the unit's position. With a quarter-turn matrix (0 -1; 1 0), offset (10, 0) and owner
// (100, 50), the part lands at (100, 60). The owner calls setPlacement whenever it moves, and draw
// uses the place and angle stored then.
Engine::cVector2 placeOnOwner(const Engine::cVector2& offset, const Engine::cVector2& ownerPosition, const cMatrix& ownerMatrix)
{
    return Engine::cVector2(ownerMatrix.at(0, 0) * offset.x + ownerMatrix.at(0, 1) * offset.y + ownerPosition.x,
                            ownerMatrix.at(1, 0) * offset.x + ownerMatrix.at(1, 1) * offset.y + ownerPosition.y);
}

cAnimParts::cAnimParts(Engine::iXML* part)
{
    if (part)
    {
        float offset[2] = {0.0f, 0.0f};
        wstringToFloat2Within(offset, part->getAttribute("position"), -1.0e6f, 1.0e6f);
        m_offset = Engine::cVector2(offset[0], offset[1]);
    }
    m_animation = std::make_unique<gfxAnimation2>(part);
    m_animation->setPlaying(true);
}

cAnimParts::~cAnimParts() = default;

void cAnimParts::setPlacement(const Engine::cVector2& ownerPosition, float angle, const cMatrix& ownerMatrix)
{
    // The angle is stored as given, not derived from the matrix, so the caller must pass a pair
    // that agrees.
    m_angle = angle;
    m_worldPosition = placeOnOwner(m_offset, ownerPosition, ownerMatrix);
}

void cAnimParts::update(float dt)
{
    m_animation->update(dt);
}

void cAnimParts::draw(float scale)
{
    m_animation->renderTransformed(m_worldPosition.x, m_worldPosition.y, m_angle, scale, 0.0f);
}

void cAnimParts::setColor(uint32_t argb)
{
    m_animation->setColor(argb);
}
