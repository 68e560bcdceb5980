// cFloatingText: short texts (money rewards over killed enemies) that rise from a point and fade
// out, all in one font with one prefix and suffix, one rising and one fading speed.
#pragma once

#include "vector2.h"

#include <list>
#include <memory>
#include <string>

class gfxFont;

namespace Engine
{
    class iXML;
}

// One text on screen.
struct sFloatingTextEntry
{
    float m_alpha = 1.0f;
    std::wstring m_text;
    Engine::cVector2 m_position;
};

class cFloatingText
{
public:
    // Speed and fading speed 1 per second, no font.
    cFloatingText();
    // The "floating" element: "speed", "speed_alpha", "string_before", "string_after" and the
    // font of its child "font" (none without that child: nothing is drawn then).
    explicit cFloatingText(Engine::iXML* node);
    virtual ~cFloatingText();
    cFloatingText(const cFloatingText&) = delete;
    cFloatingText& operator=(const cFloatingText&) = delete;

    // Adds the number between the prefix and suffix at the point, fully opaque.
    void addText(int number, const Engine::cVector2& point);
    // Adds a text (each byte one character) between the prefix and suffix at the point.
    void addText(const char* text, const Engine::cVector2& point);
    // Fades every text by the fading speed and raises it by the speed; a text whose alpha
    // reaches 0 is removed without moving.
    void update(float dt);
    // Draws the texts oldest first, each at its own alpha; nothing without a font.
    void render();

    const std::list<sFloatingTextEntry>& getEntries() const { return m_entries; }
    gfxFont* getFont() const { return m_font.get(); }
    float getSpeed() const { return m_speed; }
    float getSpeedAlpha() const { return m_speedAlpha; }

private:
    void add(const std::wstring& text, const Engine::cVector2& point);

    float m_speed = 1.0f;
    float m_speedAlpha = 1.0f;
    std::unique_ptr<gfxFont> m_font;
    std::wstring m_stringBefore;
    std::wstring m_stringAfter;
    std::list<sFloatingTextEntry> m_entries;
};
