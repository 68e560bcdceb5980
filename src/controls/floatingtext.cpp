// Rising, fading texts in one shared font.
#include "controls/floatingtext.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxfont.h"
#include "xml/xml.h"

namespace
{
    // Bounds of the layout's numbers: a text fades within a minute at the slowest (so the texts
    // of a mission's kills do not pile up), and rises no faster than ten screens a second.
    constexpr float kLeastSpeedAlpha = 1.0f / 60.0f;
    constexpr float kMostSpeedAlpha = 1.0e6f;
    constexpr float kMostSpeed = 10000.0f;
}

cFloatingText::cFloatingText() = default;

cFloatingText::cFloatingText(Engine::iXML* node)
{
    if (!node)
        return;
    wstringToFloatWithin(m_speed, node->getAttribute("speed"), -kMostSpeed, kMostSpeed);
    wstringToFloatWithin(m_speedAlpha, node->getAttribute("speed_alpha"), kLeastSpeedAlpha, kMostSpeedAlpha);
    m_stringBefore = node->getAttribute("string_before");
    m_stringAfter = node->getAttribute("string_after");
    Engine::iXML* font = nullptr;
    if (node->getChild("font", font))
        m_font = std::make_unique<gfxFont>(font);
}

cFloatingText::~cFloatingText() = default;

void cFloatingText::addText(int number, const Engine::cVector2& point)
{
    add(intToWString(number), point);
}

void cFloatingText::addText(const char* text, const Engine::cVector2& point)
{
    std::wstring wide;
    for (const char* c = text; c && *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    add(wide, point);
}

void cFloatingText::add(const std::wstring& text, const Engine::cVector2& point)
{
    sFloatingTextEntry entry;
    entry.m_text = m_stringBefore + text + m_stringAfter;
    entry.m_position = point;
    m_entries.push_back(std::move(entry));
}

void cFloatingText::update(float dt)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        it->m_alpha -= m_speedAlpha * dt;
        if (it->m_alpha <= 0.0f)
        {
            it = m_entries.erase(it);
            continue;
        }
        it->m_position.y -= m_speed * dt;
        ++it;
    }
}

void cFloatingText::render()
{
    // The mission's template always gives a font; a damaged one without it shows no texts
    // rather than drawing through a missing font.
    if (!m_font)
        return;
    for (const sFloatingTextEntry& entry : m_entries)
    {
        m_font->setAlpha(entry.m_alpha);
        m_font->drawText(entry.m_position, entry.m_text);
    }
}
