// The notification banner's background: a left cap, a middle tile repeated to the banner's
// width and a right cap.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>

class gfxSprite;
namespace Engine
{
    class iXML;
}

class cNotificationBack : public guiObject
{
public:
    // The widest banner: wider than any screen, and a bound on the tiles drawn.
    static constexpr int kMostWidth = 8192;

    // One middle tile and no sprites; with the named child, its "deep" and the sprites of its
    // elements "left", "middle" and "right".
    cNotificationBack(int id, Engine::iXML* node, const char* childName);
    ~cNotificationBack() override;

    // The caps and tiles from the position plus the origin; nothing without all three sprites.
    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    void reload() override;
    // Enough middle tiles to fill width between the caps; none when a sprite is missing or the
    // tile has no width.
    virtual void setWidth(int width);

    int getMiddleCount() const { return m_middleCount; }

private:
    bool isComplete() const;

    int32_t m_middleCount = 1;
    gfxSprite* m_left = nullptr;
    gfxSprite* m_middle = nullptr;
    gfxSprite* m_right = nullptr;
    Engine::cVector2 m_position;
};
