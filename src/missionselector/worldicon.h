// cWorldIcon: one world of the world selector's strip: its picture, title pane and title, the
// star counter and its particle decoration, shrinking with its distance from the screen's centre.
#pragma once

#include "vector2.h"

#include <memory>

class gfxFont;
class gfxSprite;
class guiUnion;

namespace Engine
{
    class iXML;
}

class cWorldIcon
{
public:
    enum
    {
        kOpen = 0,
        kLocked = 1,
        kComingSoon = 2,
        kNotAllLevels = 3,
        kUnreached = 4,
    };

    // Built from the world's node of "game/worlds.xml" and the selector's node ("info_stars");
    // the star counter shows the world's stars of the capacity.
    cWorldIcon(Engine::iXML* worldNode, float zeroScale, Engine::iXML* selectorNode, int worldIndex, int starCapacity);
    virtual ~cWorldIcon();
    cWorldIcon(const cWorldIcon&) = delete;
    cWorldIcon& operator=(const cWorldIcon&) = delete;

    // Places the icon's centre and, with a zero scale, shrinks it by its distance from the
    // middle of the logical screen.
    void setPosition(const Engine::cVector2& point);
    void draw();
    // True when the picture, at the icon's scale, contains the point.
    bool isInside(const Engine::cVector2& point);
    float getZeroScale() const { return m_zeroScale; }
    float getScale() const { return m_scale; }
    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    const Engine::cVector2& getPosition() const { return m_position; }
    // The star counter's text.
    const std::wstring& getStarsText() const;

private:
    int m_state = kLocked;
    Engine::cVector2 m_position;
    float m_scale = 1.0f;
    float m_zeroScale = 0.0f;
    float m_titleBaseSize = 1.0f;
    float m_starsBaseSize = 1.0f;
    std::unique_ptr<gfxSprite> m_icon;
    std::unique_ptr<gfxFont> m_title;
    std::unique_ptr<gfxSprite> m_titlePane;
    std::unique_ptr<gfxFont> m_stars;
    std::unique_ptr<guiUnion> m_particles;
};
