// A one-line text input: a text widget that takes typed characters from the input device while
// active, keeps them within its font's box and its filters, and blinks a cursor after the text.
#pragma once

#include "common/countdown.h"
#include "gui/guitext.h"

#include <cstdint>
#include <string>

class gfxSprite;

class guiEditBox : public guiText
{
public:
    // Built from the node's named child: the text keys (its "string" is the text typed so far),
    // "filter", "prohibited_filter" and an optional "cursor" sprite with its "flash" time.
    // Without that child the box has no font: typing is ignored and nothing is drawn.
    guiEditBox(int id, Engine::iXML* node, const char* childName);
    // Stops taking typing, then deletes the cursor.
    ~guiEditBox() override;

    // The text, then the cursor while it is in its shown phase.
    void draw() override;
    // Blinks the cursor; returns the id.
    int update(float dt) override;
    // Starts taking typed characters, a held key's repeats too (once, however often it is
    // called).
    void activate() override;
    // Stops taking typed characters.
    void deactivate() override;
    void setOffset(const Engine::cVector2& offset) override;
    void setPosition(const Engine::cVector2& position) override;
    // Replaces the typed text; the fixed strings around it are added once for display.
    void setText(const std::wstring& text) override;

    // The input device's character handler; context is the edit box.
    static void onTextInput(uint32_t character, void* context);

    // What was typed, without the fixed strings.
    const std::wstring& getTypedText() const { return m_typed; }
    // How many typed characters were refused so far: the font cannot draw them, or a filter
    // keeps them out (a character that does not fit is not counted).
    int getRefusedCount() const { return m_refusedCount; }
    bool isActive() const { return m_registered; }
    bool isCursorShown() const { return m_cursor && m_blink.m_spare > 0.0f; }
    gfxSprite* getCursor() const { return m_cursor; }

private:
    void typeCharacter(wchar_t character);
    // Display text: the localised fixed strings around the literal typed text.
    std::wstring compose(const std::wstring& typed);
    void showTyped();
    void placeCursor();

    std::wstring m_filter;
    std::wstring m_prohibitedFilter;
    // Times one half-period of the blinking; its spare word is the phase (+1 shown, -1 hidden).
    cCountDown m_blink{0.5f};
    gfxSprite* m_cursor = nullptr;
    std::wstring m_typed;
    bool m_registered = false;
    int m_refusedCount = 0;
};
