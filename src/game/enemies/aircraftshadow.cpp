// The flying unit's shadow: its description and drawing.
#include "game/enemies/aircraftshadow.h"

#include "boundedconvert.h"
#include "convert.h"
#include "dxcolor.h"
#include "gfx/gfxanimation.h"
#include "xml/xml.h"

// Holds a second, tinted picture of a flying unit and draws it lower on the screen by the unit's
// altitude. Construction only remembers the picture's name; load must find the unit's "aircraft"
// child before update and draw do anything.
cAircraftShadow::cAircraftShadow(const std::string& pictureName) : m_pictureName(pictureName) {}

cAircraftShadow::~cAircraftShadow() = default;

void cAircraftShadow::load(Engine::iXML* unit)
{
    Engine::iXML* aircraft = nullptr;
    if (!unit || !unit->getChild("aircraft", aircraft) || !aircraft)
        return;
    // Heights over the ground on the screen.
    wstringToFloatWithin(m_altitude, aircraft->getAttribute("altitude"), 0.0f, 1.0e6f);
    // Both bounds start at the altitude, so the lower one differs only when "altitude_lower" gives
    // a value.
    m_altitudeMax = m_altitude;
    m_altitudeMin = m_altitude;
    wstringToFloatWithin(m_altitudeMin, aircraft->getAttribute("altitude_lower"), 0.0f, 1.0e6f);
    DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
    wstringToColor(colour, aircraft->getAttribute("shadow_color"));

    if (m_pictureName.empty())
        m_picture = std::make_unique<gfxAnimation2>(unit);
    else
        m_picture = std::make_unique<gfxAnimation2>(unit, m_pictureName.c_str());
    m_picture->setColor(colour.toArgb());
    m_picture->setPlaying(true);
    // Set last, once the picture exists: update and draw use the picture on the strength of this
    // state alone.
    m_state = 1;
}

void cAircraftShadow::update(float dt)
{
    if (isLoaded())
        m_picture->update(dt);
}

void cAircraftShadow::draw(float x, float y, float rotation, float scale)
{
    if (isLoaded())
        m_picture->renderTransformed(x, y + m_altitude, rotation, scale, 0.0f);
}
