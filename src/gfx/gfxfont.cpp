// A bitmap font's life: construction from XML, its attributes and page texture, the text it
// carries (translated and measured), alpha and the release of what it holds.
#include "gfx/gfxfont.h"

#include "config/stringmanager.h"
#include "convert.h"
#include "debug.h"
#include "dxcolor.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    constexpr float kDegreesToRadians = 0.017453292f;

    // Reads a float attribute into value; an absent or unreadable one leaves it.
    void readFloat(Engine::iXML* node, const char* name, float& value)
    {
        wstringToFloat(value, node->getAttribute(name));
    }

    void readBool(Engine::iXML* node, const char* name, bool& value)
    {
        wstringToBool(value, node->getAttribute(name));
    }

    void readUnsigned(Engine::iXML* node, const char* name, uint32_t& value)
    {
        unsigned int read = value;
        wstringToUInt(read, node->getAttribute(name));
        value = read;
    }

    void readPair(Engine::iXML* node, const char* name, Engine::cVector2& value)
    {
        float pair[2] = {value.x, value.y};
        wstringToFloat2(pair, node->getAttribute(name));
        value = Engine::cVector2(pair[0], pair[1]);
    }
}

gfxFont::gfxFont(Engine::iXML* node)
    : m_glyphs(&m_ownGlyphs)
{
    load(node);
}

gfxFont::gfxFont(Engine::iXML* node, const char* childName)
    : m_glyphs(&m_ownGlyphs)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        load(child);
}

gfxFont::~gfxFont()
{
    if (m_texture && m_texture->release())
        delete m_texture;
    releaseGlyphs();
}

float gfxFont::getAlpha()
{
    return static_cast<float>(alphaByte(m_color));
}

void gfxFont::setAlpha(float alpha)
{
    // Clamped so that 1.2 cannot wrap the byte around to a nearly transparent 50.
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    const uint32_t byte = static_cast<uint32_t>(clamped * 255.0f);
    m_alpha = clamped;
    m_color = (m_color & 0x00FFFFFFu) | (byte << 24);
}

void gfxFont::reload()
{
    if (m_texture)
        m_texture->restore();
}

void gfxFont::load(Engine::iXML* node)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!node || !resources)
        return;

    readFloat(node, "spacewidth", m_spaceWidth);
    readFloat(node, "multiplier", m_multiplier);
    readFloat(node, "intersymbol", m_interSymbol);
    readFloat(node, "interlinear", m_interLinear);
    float degrees = 0.0f;
    readFloat(node, "angle", degrees);
    m_angle = degrees * kDegreesToRadians;
    readBool(node, "localized", m_localized);
    readPair(node, "position", m_position);
    readUnsigned(node, "align", m_align);
    readUnsigned(node, "align_vertical", m_alignVertical);
    const std::wstring& colorText = node->getAttribute("color");
    if (!colorText.empty())
    {
        DXColor color(0xFFFFFFFFu);
        wstringToColor(color, colorText);
        m_color = color.toArgb();
    }
    readBool(node, "multiline", m_multiline);
    readPair(node, "size", m_size);
    readBool(node, "auto_reduce", m_autoReduce);
    readBool(node, "auto_scale", m_autoScale);
    readUnsigned(node, "anchor", m_anchor);
    readBool(node, "anchor_relative_parent", m_anchorRelativeParent);

    std::string textureName;
    wstringToString(textureName, node->getAttribute("texture"));
    Engine::cTexture* texture = nullptr;
    if (!textureName.empty())
        try
        {
            texture = resources->getTexture(textureName);
        }
        catch (const Engine::cString<char>&)
        {
            // A layout naming a resource of another kind (a sound, say) keeps the font's texture.
            Engine::debugLog("(WW) Font texture '%s' is loaded as another kind of resource", textureName.c_str());
        }
    if (texture)
    {
        if (m_texture && m_texture->release())
            delete m_texture;
        m_texture = texture;
        gfxRenderer::getInstance()->setTexture(m_texture->getDeviceTexture(), 0);
    }
    bool useFilter = m_useFilter;
    readBool(node, "use_filter", useFilter);
    setUseFilter(useFilter);

    wstringToString(m_fontName, node->getAttribute("font"));
    if (!textureName.empty())
        resources->getFontFile(textureName, m_fontName);
    // A font without a page has nothing to show its glyphs with: it keeps measuring spaces only.
    if (m_texture && !m_fontName.empty())
        loadGlyphs(m_fontName);

    const std::wstring& text = node->getAttribute("string");
    if (!text.empty())
        setText(text);
}

std::wstring gfxFont::getLocalizedText(const std::wstring& text)
{
    Engine::iStringManager* strings = Engine::iStringManager::getInstance();
    if (m_localized && strings)
        return strings->getString(text);
    return text;
}

void gfxFont::setText(const std::wstring& text)
{
    const std::wstring source = getLocalizedText(text);
    m_text.clear();
    m_text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        if (source[i] == L'/' && i + 1 < source.size() && source[i + 1] == L'n')
        {
            m_text.push_back(L'\n');
            ++i;
        }
        else
            m_text.push_back(source[i]);
    }
    if (m_autoScale)
        shrinkToBox();
    m_cachedWidth = getLineWidth(m_text, false);
    m_cachedHeight = getTextHeight(m_text, false);
}

void gfxFont::setLiteralText(const std::wstring& text)
{
    m_text = text;
    if (m_autoScale)
        shrinkToBox();
    m_cachedWidth = getLineWidth(m_text, false);
    m_cachedHeight = getTextHeight(m_text, false);
}

void gfxFont::setMultiplier(float multiplier)
{
    m_multiplier = multiplier;
    m_cachedWidth = getLineWidth(m_text, false);
    m_cachedHeight = getTextHeight(m_text, false);
}

void gfxFont::shrinkToBox()
{
    // Bounded by the multiplier's sign: a box nothing fits ends just below zero, as a zero box does.
    while (getLineWidth(m_text, false) > m_size.x && m_multiplier > 0.0f)
        m_multiplier -= 0.01f;
    while (getTextHeight(m_text, false) > m_size.y && m_multiplier > 0.0f)
        m_multiplier -= 0.01f;
}
