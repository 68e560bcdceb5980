// cTowerHeroSlotBase: the common base of every widget that shows one hero tower in a slot (the
// towers bar's hero slots, the deck and collection lists, commander slots, dragged slots): a
// background while the slot is empty, and for a hero tower its rank icon, its hero icon and a
// frame, the icons taken from the perks along the tower's upgrade path.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>
#include <memory>

class cHeroTowerProperties;
class gfxAnimation2;
class gfxSprite;

class cTowerHeroSlotBase : public guiObject
{
public:
    // An empty slot at (0, 0) with the icons' offsets from the slot's position.
    cTowerHeroSlotBase(int id, const Engine::cVector2& heroIconOffset, const Engine::cVector2& rankIconOffset);
    // Deletes the frame.
    ~cTowerHeroSlotBase() override;

    // The background of an empty slot, the rank icon, then the hero icon and frame of an
    // upgraded tower; nothing without a background.
    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    void reload() override {}

    // The sprite drawn while the slot holds no tower; the slot does not own it.
    virtual void setBackground(gfxSprite* background) { m_background = background; }
    // Stores the anchor kind and gives it to the background.
    virtual void setBackgroundAnchor(int anchor);
    // Shows a hero tower (null changes nothing): its icons from the perks of the node its
    // upgrade path leads to, and a new frame. A tower of kind -1 shows the background and keeps
    // the frame; a path that leaves the hierarchy shows no icons.
    virtual void setTower(const cHeroTowerProperties* tower);
    virtual const cHeroTowerProperties* getTower() { return m_tower; }

    gfxAnimation2* getRankIcon() const { return m_rankIcon; }
    gfxAnimation2* getHeroIcon() const { return m_heroIcon; }
    gfxAnimation2* getFrame() const { return m_frame.get(); }
    // Where the rank icon, and the hero icon with its frame, sit from the slot's position.
    const Engine::cVector2& getRankIconOffset() const { return m_rankIconOffset; }
    const Engine::cVector2& getHeroIconOffset() const { return m_heroIconOffset; }

protected:
    // Draws as draw does, but the rank icon and the hero icon are drawn with the anchor given
    // (their own anchors are restored afterwards).
    void drawWithIconAnchor(uint32_t iconAnchor);

    gfxSprite* m_background = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    gfxAnimation2* m_heroIcon = nullptr;
    std::unique_ptr<gfxAnimation2> m_frame;
    int32_t m_backgroundAnchor = 0;
    Engine::cVector2 m_rankIconOffset;
    Engine::cVector2 m_heroIconOffset;
    Engine::cVector2 m_position;
    const cHeroTowerProperties* m_tower = nullptr;

private:
    // The drawing of both: the icons with the anchor given, or the rank icon with anchor 0 and
    // the hero icon with its own.
    void drawSlot(const uint32_t* iconAnchor);
};
