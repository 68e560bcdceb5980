// The hint bubble: a background stretched from a left cap, middle cells and a right cap, an
// arrow toward the hint's point and a text, in four variants by where it sits against the point.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>
#include <string>
#include <vector>

class gfxFont;
class gfxSprite;
namespace Engine
{
    class cRect;
    class iXML;
}

// One variant of the bubble.
struct sToolTipOrientation
{
    float arrowDelta = 0.0f;
    gfxSprite* left = nullptr;
    gfxSprite* middle = nullptr;
    gfxSprite* right = nullptr;
    gfxSprite* arrow = nullptr;
    gfxFont* text = nullptr;

    // Every sprite and the font are there and the middle cell has a width.
    bool isComplete() const;
    void clear();
};

class cToolTipBack : public guiObject
{
public:
    enum eFlags : int32_t
    {
        kUp = 1,
        kDown = 2,
        kLeft = 4,
        kRight = 8,
    };

    cToolTipBack(int id, Engine::iXML* node);
    // From the node's named child; without it the bubble stays empty.
    cToolTipBack(int id, Engine::iXML* node, const char* childName);
    ~cToolTipBack() override;

    // The active variant; nothing before placement or when its sprites or font are missing.
    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    // The bubble moves only by placement.
    void setPosition(const Engine::cVector2&) override {}
    void reload() override;

    // Above or below the point by the screen's halves, extending toward the middle.
    virtual void showAt(const Engine::cVector2& point, float width);
    // Left or right of the point.
    virtual void showBeside(const Engine::cVector2& point, float width);
    virtual void setText(const std::wstring& text);
    virtual void setOwner(int owner) { m_owner = owner; }
    virtual int getOwner() { return m_owner; }
    // Whole middle cells for width; the text box takes the bubble's width.
    virtual void layout(float width);
    // After placement and text: widens the bubble to its text, moves it off the boxes to keep
    // clear (it then points at the box's edge) and into the screen; the arrow stays on its point
    // as far as the bubble's length allows.
    void fit(const std::vector<Engine::cRect>& keepClear);
    // The drawn extent of the placed bubble (caps and cells, without the arrow); empty before
    // placement or without the variant's sprites.
    Engine::cRect getBox();
    // Reads the four variants.
    void load(Engine::iXML* node);

    int32_t getFlags() const { return m_flags; }
    float getWidth() const { return m_width; }
    int32_t getCellCount() const { return m_cellCount; }
    float getArrowOffset() const { return m_arrowOffset; }

private:
    sToolTipOrientation* activeVariant();
    bool isBeside() const { return !(m_flags & (kUp | kDown)); }
    // Moves the bubble by (dx, dy) while its arrow keeps its place along the bubble's length.
    void shift(float dx, float dy);

    int32_t m_owner = -1;
    float m_width = 0.0f;
    float m_arrowOffset = 0.0f;
    int32_t m_cellCount = 1;
    Engine::cVector2 m_position;
    sToolTipOrientation m_up;
    sToolTipOrientation m_down;
    sToolTipOrientation m_left;
    sToolTipOrientation m_right;
    int32_t m_flags = 0;
};
