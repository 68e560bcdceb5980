// The edit box: typed characters through its filters and its font's width, and the blinking
// cursor placed after the text.
#include "gui/guieditbox.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "input/input.h"
#include "xml/xml.h"

namespace
{
    constexpr wchar_t kBackspace = 8;

    Engine::iXML* namedChild(Engine::iXML* node, const char* childName)
    {
        Engine::iXML* child = nullptr;
        return node && childName && node->getChild(childName, child) ? child : nullptr;
    }
}

guiEditBox::guiEditBox(int id, Engine::iXML* node, const char* childName) : guiText(id, node, childName)
{
    m_blink.m_spare = 1.0f;
    Engine::iXML* element = namedChild(node, childName);
    if (!element)
        return;
    Engine::iXML* cursor = nullptr;
    if (element->getChild("cursor", cursor))
    {
        float flash = 0.5f;
        wstringToFloatWithin(flash, cursor->getAttribute("flash"), 0.0f, kMaxLayoutSeconds);
        m_blink.setDuration(flash);
        m_blink.m_spare = 1.0f;
        m_cursor = new gfxSprite(cursor, nullptr);
    }
    m_filter = element->getAttribute("filter");
    m_prohibitedFilter = element->getAttribute("prohibited_filter");
    // The layout's "string" (as the font took it) is the text typing starts from.
    m_typed = getText();
    showTyped();
}

guiEditBox::~guiEditBox()
{
    // A box deleted while registered would leave its handler with the input device.
    deactivate();
    delete m_cursor;
}

void guiEditBox::activate()
{
    if (m_registered)
        return;
    if (Engine::iInput* input = Engine::iInput::getInstance())
    {
        input->addTextEntryHandler(&guiEditBox::onTextInput, this);
        m_registered = true;
    }
}

void guiEditBox::deactivate()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (Engine::iInput* input = Engine::iInput::getInstance())
        input->removeTextEntryHandler(&guiEditBox::onTextInput, this);
}

void guiEditBox::onTextInput(uint32_t character, void* context)
{
    static_cast<guiEditBox*>(context)->typeCharacter(static_cast<wchar_t>(character));
}

void guiEditBox::typeCharacter(wchar_t character)
{
    if (!m_font)
        return;
    if (character == kBackspace)
    {
        if (!m_typed.empty())
            m_typed.pop_back();
    }
    else if (character < L' ')
    {
        // Enter, the back key (Escape) and the other control characters are keys, not text:
        // nothing to type, and nothing refused either.
        return;
    }
    else
    {
        if (!m_font->hasGlyph(character) || (!m_filter.empty() && m_filter.find(character) == std::wstring::npos) ||
            (!m_prohibitedFilter.empty() && m_prohibitedFilter.find(character) != std::wstring::npos))
        {
            ++m_refusedCount;
            return;
        }
        const std::wstring longer = m_typed + character;
        if (m_font->getSize().x >= m_font->getLineWidth(compose(longer), false))
            m_typed = longer;
    }
    showTyped();
}

std::wstring guiEditBox::compose(const std::wstring& typed)
{
    return m_font->getLocalizedText(m_stringBefore) + typed + m_font->getLocalizedText(m_stringAfter);
}

void guiEditBox::showTyped()
{
    if (!m_font)
        return;
    m_font->setLiteralText(compose(m_typed));
    placeCursor();
}

void guiEditBox::setText(const std::wstring& text)
{
    m_typed = text;
    showTyped();
}

void guiEditBox::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    placeCursor();
}

void guiEditBox::setPosition(const Engine::cVector2& position)
{
    guiText::setPosition(position);
    placeCursor();
}

void guiEditBox::placeCursor()
{
    if (!m_cursor || !m_font)
        return;
    const float width = m_font->getLineWidth(m_font->getText(), false);
    const Engine::cVector2& fontPosition = m_font->getPosition();
    Engine::cVector2 p(m_offset.x + fontPosition.x, m_offset.y + fontPosition.y);
    // The end of the drawn text: a centred line is centred on the position, a right-aligned
    // one ends at the box's right edge, the others start at the position.
    switch (m_font->getAlign())
    {
    case 0:
        p.x += width * 0.5f;
        break;
    case 2:
        p.x += m_font->getSize().x;
        break;
    default:
        p.x += width;
        break;
    }
    m_cursor->setPosition(p);
}

int guiEditBox::update(float dt)
{
    if (m_cursor && m_blink.update(dt))
    {
        m_blink.m_spare *= -1.0f;
        m_blink.restart();
    }
    return m_id;
}

void guiEditBox::draw()
{
    guiText::draw();
    if (m_cursor && m_blink.m_spare > 0.0f)
        m_cursor->render();
}
