// Text widgets over the drawing layer's bitmap fonts.
#include "gui/guitext.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "gfx/gfxfont.h"
#include "xml/xml.h"
#include "mathutil.h"

namespace
{
    // A named object rather than a literal, because getText returns a reference and needs an empty
    // string that outlives the call.
    const std::wstring kNoText;
}

guiText::guiText(int id, Engine::iXML* node) : guiDrawnObject(id)
{
    if (node)
        load(node);
}

guiText::guiText(int id, Engine::iXML* node, const char* childName) : guiDrawnObject(id)
{
    // The child stays null unless getChild finds it, and a null node or name goes straight to the
    // trace, which prints an empty name instead of passing null to %s.
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        load(child);
    else
        Engine::debugLog("(EE) guiText, not found: %s", childName ? childName : "");
}

guiText::~guiText()
{
    delete m_font;
}

void guiText::load(Engine::iXML* node)
{
    // The old font goes first, so loading again does not leak it; on the first load m_font is
    // still null and the delete does nothing.
    delete m_font;
    m_font = new gfxFont(node);
    // Taken before any setText can replace the font's text. The fixed texts read below are not
    // applied here: the font keeps its own text until setText composes a new one.
    m_layoutText = m_font->getText();
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    const std::wstring& before = node->getAttribute("string_before");
    // An empty attribute keeps the text held so far instead of clearing it.
    if (!before.empty())
        m_stringBefore = before;
    const std::wstring& after = node->getAttribute("string_after");
    if (!after.empty())
        m_stringAfter = after;
}

void guiText::draw()
{
    if (!m_font)
        return;
    const Engine::cVector2& position = m_font->getPosition();
    // Goes through the virtual drawAt, so a subclass that overrides drawAt changes this path as
    // well.
    drawAt(Engine::cVector2(m_offset.x + position.x, m_offset.y + position.y));
}

gfxObject* guiText::getDrawn() const
{
    return m_font;
}

void guiText::drawAt(const Engine::cVector2& point)
{
    if (m_font)
        m_font->renderAt(point);
}

void guiText::setText(const std::wstring& text)
{
    if (!m_font)
        return;
    // The font holds the joined string, and getText returns that whole string. Feeding getText
    // back into setText would therefore add the fixed texts a second time.
    m_font->setText(m_font->getLocalizedText(m_stringBefore) + m_font->getLocalizedText(text) + m_font->getLocalizedText(m_stringAfter));
}

const std::wstring& guiText::getText()
{
    return m_font ? m_font->getText() : kNoText;
}

void guiText::setStringBefore(const std::wstring& text)
{
    m_stringBefore = text;
}

void guiText::setStringAfter(const std::wstring& text)
{
    m_stringAfter = text;
}

float guiText::getTextWidth()
{
    return m_font ? m_font->getLineWidth(m_font->getText(), false) : 0.0f;
}

Engine::cVector2 guiText::getSize()
{
    return m_font ? m_font->getSize() : Engine::cVector2();
}

void guiText::setSize(const Engine::cVector2& size)
{
    if (m_font)
        m_font->setSize(size);
}

// --- guiTextUrgent ---

guiTextUrgent::guiTextUrgent(int id, Engine::iXML* node) : guiText(id, node)
{
    if (node)
        loadUrgent(node);
}

guiTextUrgent::guiTextUrgent(int id, Engine::iXML* node, const char* childName) : guiText(id, node, childName)
{
    // The base constructor has already traced a missing child, so this second lookup stays silent
    // and the default speed and colour remain.
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        loadUrgent(child);
}

void guiTextUrgent::loadUrgent(Engine::iXML* node)
{
    wstringToFloatWithin(m_speed, node->getAttribute("speed"), 0.0f, kMaxLayoutCoordinate);
    // White is the starting value handed to the colour reader. Only the red, green and blue of the
    // result count, since update replaces the alpha byte.
    DXColor color(1.0f, 1.0f, 1.0f, 1.0f);
    wstringToColor(color, node->getAttribute("color"));
    m_color = color.getArgb();
}

int guiTextUrgent::update(float dt)
{
    // With speed 1 and dt 0.25, a fade from 1 to 0 takes four updates.
    const float step = m_speed * dt;
    // One move per frame; the turn at either end shows from the next frame on.
    if (m_rising)
    {
        m_alpha += step;
        if (m_alpha >= 1.0f)
        {
            m_alpha = 1.0f;
            m_rising = false;
        }
    }
    else
    {
        m_alpha -= step;
        if (m_alpha <= 0.0f)
        {
            m_alpha = 0.0f;
            m_rising = true;
        }
    }
    // A step from a damaged speed can carry the alpha far past either end: the colour takes 0 to 1.
    const float alpha = m_alpha > 1.0f ? 1.0f : (m_alpha > 0.0f ? m_alpha : 0.0f);
    // The base colour's alpha byte is masked out and the pulse put in its place: alpha 0.5 gives
    // 127 (0x7F), so 0xFFFF0000 becomes 0x7FFF0000.
    if (m_font)
        m_font->setColor((m_color & 0x00FFFFFFu) | (static_cast<uint32_t>(Engine::truncateToInt(alpha * 255.0f)) << 24));
    return m_id;
}

void guiTextUrgent::reset()
{
    // Starting at the top while rising means the next update with a positive step is held at 1 and
    // turns, and the fade shows from the update after.
    m_alpha = 1.0f;
    m_rising = true;
}
