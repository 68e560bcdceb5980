// cInfoString: a scrolling dot-matrix line for the battle screen. A short text (a two-digit
// number, say) is drawn as a grid of small dot sprites from a glyph mask of its own; it flies in
// from the right edge to the centre, holds for a second and flies out to the left, each column
// of dots bobbing on a sine wave. cMySymbol is one glyph of the current text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cInfoString;
class gfxSprite;

class cMySymbol
{
public:
    cMySymbol() = default;
    cMySymbol(cInfoString* owner, const uint8_t* glyph) : m_owner(owner), m_glyph(glyph) {}
    cMySymbol(const cMySymbol& other) = default;
    cMySymbol& operator=(const cMySymbol& other) = default;
    virtual ~cMySymbol() = default;

    // The lit dots of glyph column j, row by row downwards from (x, y).
    void drawColumn(int column, float x, float y);
    const uint8_t* getGlyph() const { return m_glyph; }

private:
    cInfoString* m_owner = nullptr;
    const uint8_t* m_glyph = nullptr;
};

class cInfoString
{
public:
    enum
    {
        kFlyingIn = 0,
        kHolding = 1,
        kFlyingOut = 2,
    };
    // Glyph sizes beyond these are a damaged layout: the glyph set stays empty.
    static constexpr int kMaxGlyphSide = 64;
    static constexpr size_t kMaxSymbols = 256;

    // "game/infostring.xml" and its glyph mask; without them every character is dropped.
    cInfoString();
    virtual ~cInfoString();
    cInfoString(const cInfoString&) = delete;
    cInfoString& operator=(const cInfoString&) = delete;

    // Formats at most 1023 characters and starts the run from the right edge.
    void setText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // At least two digits, zero-padded.
    void setNumber(int number);
    void update(float dt);
    // Draws the columns on screen; the run ends once every column has left to the left.
    void draw();

    bool isActive() const { return m_active; }
    int getState() const { return m_state; }
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    size_t getSymbolCount() const { return m_symbols.size(); }
    const cMySymbol& getSymbol(size_t index) const { return m_symbols[index]; }
    const std::vector<uint8_t>& getMask() const { return m_mask; }
    int getGlyphWidth() const { return m_glyphWidth; }
    int getGlyphHeight() const { return m_glyphHeight; }
    int getRowLength() const { return m_rowLength; }
    float getSpacing() const { return m_spacing; }
    gfxSprite* getDot() const { return m_dot.get(); }
    // Dots drawn by the last draw (for tests and the developer overlay).
    int getDotsDrawn() const { return m_dotsDrawn; }

private:
    bool m_active = false;
    int m_state = kFlyingIn;
    std::unique_ptr<gfxSprite> m_dot;
    std::vector<uint8_t> m_mask;
    int m_glyphWidth = 0;
    int m_glyphHeight = 0;
    int m_rowLength = 0;
    float m_amplitude = 0.0f;
    float m_spacing = 0.0f;
    std::string m_symbolSet;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_phase = 0.0f;
    float m_holdTime = 0.0f;
    std::vector<cMySymbol> m_symbols;
    int m_dotsDrawn = 0;

    friend class cMySymbol;
};
