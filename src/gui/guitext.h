// Text widgets: guiText puts one bitmap-font text into a widget tree, with fixed texts before and
// after whatever it is given; guiTextUrgent is a text whose alpha pulses without end.
#pragma once

#include "gui/guidrawnobject.h"

#include <cstdint>
#include <string>

class gfxFont;

namespace Engine
{
    class iXML;
}

class guiText : public guiDrawnObject
{
public:
    // Loaded from the node itself; a null node leaves the text without a font.
    guiText(int id, Engine::iXML* node);
    // Loaded from the node's child of that name; a missing child is traced and leaves the
    // text without a font, which draws nothing, reads position (0, 0) and ignores its setters.
    guiText(int id, Engine::iXML* node, const char* childName);
    // Deletes the font.
    ~guiText() override;

    // Draws at the origin + the font's position.
    void draw() override;
    // Draws the current text at the point.
    virtual void drawAt(const Engine::cVector2& point);
    // Shows the text between the fixed texts, each piece localised by the font.
    virtual void setText(const std::wstring& text);
    // The composed text shown now (empty without a font).
    virtual const std::wstring& getText();
    // The text its layout gave (translated), whatever has been set since: the template of a text
    // that shows running values.
    const std::wstring& getLayoutText() const { return m_layoutText; }
    // Replaces the text put before; the shown text changes at the next setText.
    virtual void setStringBefore(const std::wstring& text);
    // Replaces the text put after; the shown text changes at the next setText.
    virtual void setStringAfter(const std::wstring& text);

    // The width of the current text's first line.
    float getTextWidth();
    // The font's wrap box.
    Engine::cVector2 getSize();
    void setSize(const Engine::cVector2& size);

    // The font, or null.
    gfxFont* getFont() const { return m_font; }

protected:
    gfxObject* getDrawn() const override;
    // A new font from the element, then "deep", "string_before" and "string_after".
    void load(Engine::iXML* node);

    gfxFont* m_font = nullptr;
    std::wstring m_stringBefore;
    std::wstring m_stringAfter;
    std::wstring m_layoutText;
};

class guiTextUrgent : public guiText
{
public:
    guiTextUrgent(int id, Engine::iXML* node);
    guiTextUrgent(int id, Engine::iXML* node, const char* childName);

    // Moves the alpha one step up or down, turning at 1 and 0, and colours the font with the
    // base colour at that alpha.
    int update(float dt) override;
    // Alpha 1, rising.
    void reset() override;

    float getAlpha() const { return m_alpha; }

private:
    // "speed" and "color" of the element.
    void loadUrgent(Engine::iXML* node);

    float m_speed = 1.0f;
    float m_alpha = 1.0f;
    bool m_rising = true;
    uint32_t m_color = 0xFFFFFFFFu;
};
