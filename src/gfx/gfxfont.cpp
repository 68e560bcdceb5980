// A bitmap font's life: construction from XML, its attributes and page texture, the text it
// carries (translated and measured), alpha and the release of what it holds.
#include "gfx/gfxfont.h"

#include "config/stringmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "dxcolor.h"
#include "gfx/gfxlayouttexture.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace
{
    constexpr float kDegreesToRadians = 0.017453292f;
    // A layout's scale: text drawn 16 times its glyphs' size is larger than any screen, and the
    // shrinking steps a scale down by 0.01 at a time, which a huge one would not end.
    constexpr float kMostMultiplier = 16.0f;
    constexpr float kShrinkStep = 0.01f;
    // The farthest a font's place, size or spacing may reach, in pixels; the largest angle, in
    // degrees.
    constexpr float kMostCoordinate = 1.0e6f;
    constexpr float kMostDegrees = 36000.0f;
    // An alignment: 0 the left or top, 2 the right or bottom, any other the middle.
    constexpr uint32_t kLastAlign = 3;
    // The anchor kinds, 0 to 8.
    constexpr uint32_t kLastAnchor = 8;

    // The attributes a font reads, in byte order for one walk over the element's attributes.
    enum eFontAttribute
    {
        kAlign,
        kAlignVertical,
        kAnchor,
        kAnchorRelativeParent,
        kAngle,
        kAutoReduce,
        kAutoScale,
        kColor,
        kFont,
        kInterLinear,
        kInterSymbol,
        kLocalized,
        kMultiline,
        kMultiplier,
        kPosition,
        kSize,
        kSpaceWidth,
        kString,
        kTexture,
        kUseFilter,
        kFontAttributes
    };
    constexpr std::string_view kFontAttributeNames[kFontAttributes] = {
        "align", "align_vertical", "anchor", "anchor_relative_parent", "angle", "auto_reduce", "auto_scale",
        "color", "font", "interlinear", "intersymbol", "localized", "multiline", "multiplier", "position",
        "size", "spacewidth", "string", "texture", "use_filter"};
    static_assert(std::is_sorted(std::begin(kFontAttributeNames), std::end(kFontAttributeNames)));

    // Reads a float attribute's text into value, held within min..max; an absent or unreadable
    // one leaves it.
    void readFloat(const std::wstring& text, float& value, float min, float max)
    {
        wstringToFloatWithin(value, text, min, max);
    }

    void readBool(const std::wstring& text, bool& value)
    {
        wstringToBool(value, text);
    }

    void readUnsigned(const std::wstring& text, uint32_t& value, uint32_t min, uint32_t max)
    {
        unsigned int read = value;
        wstringToUIntWithin(read, text, min, max);
        value = read;
    }

    void readPair(const std::wstring& text, Engine::cVector2& value, float min, float max)
    {
        float pair[2] = {value.x, value.y};
        wstringToFloat2Within(pair, text, min, max);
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
    const uint32_t byte = static_cast<uint32_t>(Engine::truncateToInt(clamped * 255.0f));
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

    std::wstring values[kFontAttributes];
    node->getAttributes().values(kFontAttributeNames, kFontAttributes, values);

    readFloat(values[kSpaceWidth], m_spaceWidth, -kMostCoordinate, kMostCoordinate);
    wstringToFloatWithin(m_multiplier, values[kMultiplier], 0.0f, kMostMultiplier);
    readFloat(values[kInterSymbol], m_interSymbol, -kMostCoordinate, kMostCoordinate);
    readFloat(values[kInterLinear], m_interLinear, -kMostCoordinate, kMostCoordinate);
    float degrees = 0.0f;
    readFloat(values[kAngle], degrees, -kMostDegrees, kMostDegrees);
    m_angle = degrees * kDegreesToRadians;
    readBool(values[kLocalized], m_localized);
    readPair(values[kPosition], m_position, -kMostCoordinate, kMostCoordinate);
    readUnsigned(values[kAlign], m_align, 0, kLastAlign);
    readUnsigned(values[kAlignVertical], m_alignVertical, 0, kLastAlign);
    const std::wstring& colorText = values[kColor];
    if (!colorText.empty())
    {
        DXColor color(0xFFFFFFFFu);
        wstringToColor(color, colorText);
        m_color = color.toArgb();
    }
    readBool(values[kMultiline], m_multiline);
    readPair(values[kSize], m_size, 0.0f, kMostCoordinate);
    readBool(values[kAutoReduce], m_autoReduce);
    readBool(values[kAutoScale], m_autoScale);
    readUnsigned(values[kAnchor], m_anchor, 0, kLastAnchor);
    readBool(values[kAnchorRelativeParent], m_anchorRelativeParent);

    std::string textureName;
    wstringToString(textureName, values[kTexture]);
    if (!textureName.empty())
    {
        // A name held as another kind of resource keeps the page the font had.
        if (Engine::cTexture* texture = gfxGetLayoutTexture(textureName, "Font"))
        {
            if (m_texture && m_texture->release())
                delete m_texture;
            m_texture = texture;
            gfxRenderer::getInstance()->setTexture(m_texture->getDeviceTexture(), 0);
        }
    }
    bool useFilter = m_useFilter;
    readBool(values[kUseFilter], useFilter);
    setUseFilter(useFilter);

    wstringToString(m_fontName, values[kFont]);
    if (!textureName.empty())
        resources->getFontFile(textureName, m_fontName);
    // A font without a page has nothing to show its glyphs with: it keeps measuring spaces only.
    if (m_texture && !m_fontName.empty())
        loadGlyphs(m_fontName);

    const std::wstring& text = values[kString];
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
    // A text that does not fit starts from at most the largest scale a layout gives, so that the
    // steps are bounded whatever scale the code set (past 262144 a step would change nothing).
    if (m_multiplier > kMostMultiplier && (getLineWidth(m_text, false) > m_size.x || getTextHeight(m_text, false) > m_size.y))
        m_multiplier = kMostMultiplier;
    while (getLineWidth(m_text, false) > m_size.x && m_multiplier > 0.0f)
        m_multiplier -= kShrinkStep;
    while (getTextHeight(m_text, false) > m_size.y && m_multiplier > 0.0f)
        m_multiplier -= kShrinkStep;
}
