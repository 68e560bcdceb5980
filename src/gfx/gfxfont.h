// Bitmap-font text: a glyph page texture and a shared glyph table, laid out in lines with
// alignment in a box, word wrapping, ellipsis and shrinking, queued glyph by glyph to the renderer.
#pragma once

#include "gfx/gfxobject.h"
#include "rect.h"
#include "vector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
    class iXML;
    class cTexture;
}

// One glyph of the table: its corners on the page (v counted from the top) and its advance in
// pixels at scale 1.
struct sFontGlyph
{
    float m_uA = 0.0f;
    float m_vA = 0.0f;
    float m_uB = 0.0f;
    float m_vB = 0.0f;
    float m_width = 0.0f;
};

using FontGlyphTable = std::unordered_map<uint16_t, sFontGlyph>;

class gfxFont : public gfxObject
{
public:
    // Defaults, then the node read by load.
    explicit gfxFont(Engine::iXML* node);
    // Defaults, then the node's child of that name read by load when the child exists.
    gfxFont(Engine::iXML* node, const char* childName);
    // Gives back the page texture use and the glyph table use.
    ~gfxFont() override;

    gfxFont(const gfxFont&) = delete;
    gfxFont& operator=(const gfxFont&) = delete;

    Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    bool& getUseFilter() override { return m_useFilter; }
    void setUseFilter(bool useFilter) override { m_useFilter = useFilter; }
    uint32_t& getColor() override { return m_color; }
    // Stores the packed 0xAARRGGBB colour.
    void setColor(uint32_t argb) override { m_color = argb; }
    // The colour's alpha byte, 0 to 255.
    float getAlpha() override;
    // Sets the alpha byte to trunc(alpha x 255), alpha clamped to 0..1; other channels kept.
    void setAlpha(float alpha) override;
    // Restores the page texture after a display reset.
    void reload() override;

    // Turns word wrapping in the box on or off.
    virtual void setMultiline(bool multiline) { m_multiline = multiline; }
    bool isMultiline() const { return m_multiline; }
    // Sets the layout box (width, height); (0, 0) is no box.
    virtual void setSize(const Engine::cVector2& size) { m_size = size; }
    // The layout box.
    virtual Engine::cVector2 getSize() { return m_size; }
    // Sets the rotation in radians.
    virtual void setAngle(float angle) { m_angle = angle; }
    // The rotation in radians.
    virtual float getAngle() { return m_angle; }

    // Reads the font's attributes, page texture and glyphs; nothing without a resource manager.
    void load(Engine::iXML* node);
    // Sets the text (translated when localized, "/n" as a line break) and measures it.
    void setText(const std::wstring& text);
    // Sets the text exactly as given (no translation, no line-break marker) and measures it;
    // for what a player typed.
    void setLiteralText(const std::wstring& text);
    // The text.
    const std::wstring& getText() const { return m_text; }
    // The string manager's translation when localized, else a copy.
    std::wstring getLocalizedText(const std::wstring& text);
    // The width of the text's first line (up to a line feed or a wrap), or of its first word.
    float getLineWidth(const std::wstring& text, bool oneWord);
    // The text's height: its lines (breaking at spaces too when asked) and the gaps between them.
    float getTextHeight(const std::wstring& text, bool spacesBreak);
    // True for a space or a character of the glyph table.
    bool hasGlyph(wchar_t character) const;
    // Draws the own text at the font's position.
    void render();
    // Draws the own text at a point.
    void renderAt(const Engine::cVector2& point);
    // Draws another text with the font's settings.
    void drawText(const Engine::cVector2& point, const std::wstring& text);
    // Lowers the multiplier in steps of 0.01 until the own text fits the box.
    void shrinkToBox();
    // The box the own text's glyphs cover when drawn at the point, laid out exactly as drawing
    // lays it out (anchor, alignment, wrapping, ellipsis); false when no glyph would be drawn.
    bool measureDrawnExtent(const Engine::cVector2& point, Engine::cRect& extent);

    // Scale of everything drawn and measured.
    float getMultiplier() const { return m_multiplier; }
    // Sets the scale and measures the own text again at it (a centred line stays centred).
    void setMultiplier(float multiplier);
    // Advance of a space before scaling.
    float getSpaceWidth() const { return m_spaceWidth; }
    void setSpaceWidth(float width) { m_spaceWidth = width; }
    // Extra advance after every glyph and space.
    void setInterSymbol(float spacing) { m_interSymbol = spacing; }
    // Extra gap between lines.
    void setInterLinear(float spacing) { m_interLinear = spacing; }
    // Horizontal (0 centre, 2 right, else left) and vertical (0 centre, 2 bottom, else top) alignment.
    void setAlign(uint32_t align) { m_align = align; }
    uint32_t getAlign() const { return m_align; }
    void setAlignVertical(uint32_t align) { m_alignVertical = align; }
    // Whether setText translates through the string manager.
    void setLocalized(bool localized) { m_localized = localized; }
    // The ellipsis switch: text past the box's last line ends in "...".
    void setAutoReduce(bool enabled) { m_autoReduce = enabled; }
    // The shrink switch: setText shrinks the multiplier until the text fits the box.
    void setAutoScale(bool enabled) { m_autoScale = enabled; }
    // The tallest glyph of the glyph file, in pixels; 0 without glyphs.
    float getLineHeight() const { return m_lineHeight; }
    // The width of the first line and the height of the text, measured by setText.
    float getCachedWidth() const { return m_cachedWidth; }
    float getCachedHeight() const { return m_cachedHeight; }
    // The glyph file's name.
    const std::string& getFontName() const { return m_fontName; }
    // The page texture, or null.
    Engine::cTexture* getTexture() const { return m_texture; }

    // Fonts holding a use of the glyph table of a file (0 when it is not cached).
    static int getGlyphCacheUses(const std::string& fontName);

private:
    // Takes the glyph table of a file from the cache or reads it; false (and an empty table)
    // when the file is missing or damaged.
    bool loadGlyphs(const std::string& fontName);
    // Gives back this font's use of a cached glyph table.
    void releaseGlyphs();
    // Lays out and queues the glyphs of a text.
    void draw(Engine::cVector2 point, const std::wstring& text);
    // The width of the text's first line; wrap decides whether a multiline font breaks at spaces.
    float measureLine(std::wstring_view text, bool oneWord, bool wrap) const;
    // The height of the text's lines.
    float measureHeight(std::wstring_view text, bool spacesBreak) const;
    // True when ellipsising is needed at the pen: the rest of the text does not fit this line.
    bool restOverflows(std::wstring_view rest, float used) const;
    // The glyph of a character, or null.
    const sFontGlyph* findGlyph(wchar_t character) const;
    // Queues one glyph quad with its bottom-left corner at the pen.
    void drawGlyph(const sFontGlyph& glyph, float x, float y, float c, float n);

    Engine::cTexture* m_texture = nullptr;
    float m_multiplier = 1.0f;
    float m_spaceWidth = 10.0f;
    float m_lineHeight = 0.0f;
    float m_angle = 0.0f;
    float m_interSymbol = 0.0f;
    float m_interLinear = 0.0f;
    bool m_localized = true;
    uint32_t m_color = 0xFFFFFFFFu;
    Engine::cVector2 m_position;
    uint32_t m_align = 0;
    uint32_t m_alignVertical = 0;
    std::wstring m_text;
    bool m_useFilter = true;
    bool m_autoReduce = false;
    bool m_autoScale = false;
    std::string m_fontName;
    bool m_multiline = false;
    Engine::cVector2 m_size;
    float m_cachedWidth = 0.0f;
    float m_cachedHeight = 0.0f;
    const FontGlyphTable* m_glyphs = nullptr;

    // The table a font without glyphs measures with: empty, so only spaces count.
    FontGlyphTable m_ownGlyphs;
    // The cache entry this font holds a use of; empty when it holds none.
    std::string m_cachedName;
    // While measuring, the box the glyphs grow instead of being queued; null when drawing.
    Engine::cRect* m_measuredExtent = nullptr;
};
