// The prize box that falls on the battlefield: a button that lands with a sound, rocks from side
// to side for a while, then flies along an arc to its hiding place trailing an effect and hides;
// a click sends it off at once (it cannot be clicked while it flies). cPrizeBox is a plain
// sprite that flies on an arc to a target after a delay and disappears.
#pragma once

#include "effects/emitters/ownedemitter.h"
#include "gui/guibutton.h"
#include "gui/guiobject.h"
#include "vector2.h"

#include <memory>
#include <string>

class gfxSprite;

namespace Engine
{
    class iXML;
}

class cPrizeBoxButton : public guiButton
{
public:
    cPrizeBoxButton(int id, Engine::iXML* element);
    ~cPrizeBoxButton() override;

    void draw() override;
    int update(float dt) override;
    bool setPressed(bool down) override;
    void setPosition(const Engine::cVector2& position) override;
    void load(Engine::iXML* node) override;

    float getAngleNow() const { return m_angleNow; }
    float getFlightTimeLeft() const { return m_flightTimeLeft; }
    float getRockTime() const { return m_rockTime; }
    cEmitter* getFlyEmitter() const { return m_flyEmitter.get(); }

private:
    void startFlight();

    float m_delay = 0.0f;
    float m_rockTime = 0.0f;
    float m_rockPhase = 0.0f;
    float m_rockPeriod = 0.0f;
    float m_angleNow = 0.0f;
    float m_sector = 0.0f;
    std::string m_dropSound;
    std::string m_flySound;
    float m_flightTime = 0.0f;
    float m_flightTimeLeft = 0.0f;
    Engine::cVector2 m_hidePosition;
    Engine::cVector2 m_flightStart;
    Engine::cVector2 m_arc;
    tOwnedEmitter m_flyEmitter;
    Engine::cVector2 m_rockLeftUp;
    Engine::cVector2 m_rockRightDown;
    Engine::cVector2 m_dropPosition;
};

class cPrizeBox : public guiObject
{
public:
    // The sprite of the child "prize"; the flight from the child "effect".
    explicit cPrizeBox(Engine::iXML* element);
    ~cPrizeBox() override;

    void draw() override;
    int update(float dt) override;
    const Engine::cVector2& getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    void reload() override {}

    bool hasSprite() const { return m_sprite != nullptr; }

private:
    std::string m_flyingSound;
    std::unique_ptr<gfxSprite> m_sprite;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    float m_delay = 0.0f;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    Engine::cVector2 m_arc;
};
