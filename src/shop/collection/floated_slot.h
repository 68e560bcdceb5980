// Floated slots: the picture that follows the pointer while a hero tower or a commander is
// dragged out of a collections list. cFloatedSlot shows the tower by a picture of its kind,
// cCommanderFloatedSlot only the commander's avatar, and cCollectionPageFloatedSlot (the one the
// lists make) switches to the avatar while it is over the friends list.
#pragma once

#include "controls/towerheroslotbase.h"

#include <array>
#include <memory>

class cCommanderAvatar;
class cHeroTowerProperties;
class cTowersListControl;
class gfxSprite;

namespace Engine
{
    class iXML;
}

class cFloatedSlot : public cTowerHeroSlotBase
{
public:
    // Pictures of the kinds are kept in four places (index = tower kind).
    static constexpr size_t kKindCount = 4;

    // Id 0, no offsets; the kind pictures from a "floated_slot" element when one is given.
    explicit cFloatedSlot(Engine::iXML* element);
    ~cFloatedSlot() override;

    // The kind picture at the slot's place, then the tower.
    void draw() override;
    // Shows a copy of the tower (null changes nothing), so the drag outlives a rebuilt list;
    // the kind picture follows its kind (kept for kind -1).
    void setTower(const cHeroTowerProperties* tower) override;
    // One picture per child of the element's "slots", at most four; nothing without "slots".
    virtual void loadKindSprites(Engine::iXML* element);

    gfxSprite* getCurrentSprite() const { return m_currentSprite; }
    // The picture of a kind; null for a kind without one.
    gfxSprite* getKindSprite(int kind) const;

protected:
    // The slot's place on screen.
    Engine::cVector2 place() const { return m_position + m_offset; }

    std::unique_ptr<cHeroTowerProperties> m_draggedTower;
    gfxSprite* m_currentSprite = nullptr;
    std::array<std::unique_ptr<gfxSprite>, kKindCount> m_kindSprites;
};

class cCommanderFloatedSlot : public cFloatedSlot
{
public:
    // The floated slot, an empty tower for the commander and the avatar from "avatar".
    explicit cCommanderFloatedSlot(Engine::iXML* element);
    ~cCommanderFloatedSlot() override;

    // The avatar at the slot's place.
    void draw() override;
    // Shows only the tower's commander: an empty tower carrying it, and its avatar.
    void setTower(const cHeroTowerProperties* tower) override;

    cCommanderAvatar* getAvatar() const { return m_avatar.get(); }
    const cHeroTowerProperties& getOwnTower() const { return *m_ownTower; }

protected:
    // The avatar shows the commander's owner and level.
    void showCommander(const cHeroTowerProperties& tower);

    std::unique_ptr<cHeroTowerProperties> m_ownTower;
    std::unique_ptr<cCommanderAvatar> m_avatar;
};

class cCollectionPageFloatedSlot : public cCommanderFloatedSlot
{
public:
    enum : int
    {
        kModeTower = 0,
        kModeCommander = 1,
    };

    cCollectionPageFloatedSlot(Engine::iXML* element, cTowersListControl* friendsList);
    ~cCollectionPageFloatedSlot() override;

    // Mode 0: the kind picture, or the background for an empty tower; mode 1: the avatar.
    void draw() override;
    // A hero with a commander over the friends list turns into the commander; elsewhere back
    // into the tower. Returns the id.
    int update(float dt) override;
    // Shows the tower with its kind picture, and prepares the commander's avatar.
    void setTower(const cHeroTowerProperties* tower) override;

    // Whether the friends list's area holds the slot's position.
    bool isOverFriendsList();
    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }

private:
    cTowersListControl* m_friendsList;
    int m_mode = kModeTower;
};
