// The shadow of a flying unit: the unit's own picture, tinted with the shadow colour of its
// "aircraft" description, drawn on the ground below the unit at the unit's altitude.
#pragma once

#include <memory>
#include <string>

class gfxAnimation2;

namespace Engine
{
    class iXML;
}

class cAircraftShadow
{
public:
    // Not loaded: draws nothing. The picture comes from the unit element's child of that name,
    // or from the unit element itself when the name is empty.
    explicit cAircraftShadow(const std::string& pictureName);
    virtual ~cAircraftShadow();

    cAircraftShadow(const cAircraftShadow&) = delete;
    cAircraftShadow& operator=(const cAircraftShadow&) = delete;

    // Reads the unit element's "aircraft" child ("altitude", "altitude_lower", "shadow_color")
    // and makes the tinted picture; nothing without that child.
    void load(Engine::iXML* unit);
    // Advances the picture (when loaded).
    void update(float dt);
    // The picture at (x, y + altitude), turned and scaled (when loaded).
    void draw(float x, float y, float rotation, float scale);

    bool isLoaded() const { return m_state == 1; }
    float getAltitude() const { return m_altitude; }
    float getAltitudeMax() const { return m_altitudeMax; }
    float getAltitudeMin() const { return m_altitudeMin; }
    gfxAnimation2* getPicture() const { return m_picture.get(); }

private:
    float m_altitude = 0.0f;
    float m_altitudeMax = 0.0f;
    float m_altitudeMin = 0.0f;
    int m_state = 0;
    std::unique_ptr<gfxAnimation2> m_picture;
    std::string m_pictureName;
};
