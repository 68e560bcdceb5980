// The commander panel of the management view: the owner's avatar and name, the commander's level,
// an experience bar with the experience against the next level's total, the player's training
// points, and the hero tower in a frame chosen by its kind. The panel is no widget: it keeps its
// own widget manager, rebuilt from its layout element each time it is given a hero, so every
// text starts again from its template.
#pragma once

#include "controls/towerheroslotbase.h"

#include <memory>
#include <vector>

class cFriendAvatar;
class cHeroTowerProperties;
class gfxSprite;
class guiButtonEx;
class guiManager;
class guiProgressButton;
class guiText;

namespace Engine
{
    class iXML;
}

class cCommanderInfoControlBase
{
public:
    cCommanderInfoControlBase();
    virtual ~cCommanderInfoControlBase();
    cCommanderInfoControlBase(const cCommanderInfoControlBase&) = delete;
    cCommanderInfoControlBase& operator=(const cCommanderInfoControlBase&) = delete;

    // Keeps the element; a new widget manager with the "avatar" and the "name" text.
    virtual void load(Engine::iXML* node);
    // Keeps the element without reading it: setHero reads it, as it does every time. For an owner
    // that gives the panel a hero before it first shows it (the management view shows none
    // without one), a read now would only be thrown away.
    void setLayout(Engine::iXML* node) { m_node = node; }
    // Keeps the hero (not owned) and reloads the widgets; with a commander, its owner's name
    // and picture.
    virtual void setHero(const cHeroTowerProperties* hero, bool flag);
    virtual void update(float dt);
    // The avatar, then the widgets.
    virtual void draw();

    guiManager* getWidgets() const { return m_widgets.get(); }
    guiText* getName() const { return m_name; }
    cFriendAvatar* getAvatar() const { return m_avatar.get(); }

protected:
    // True when the hero carries a commander.
    bool hasCommander() const;

    std::unique_ptr<guiManager> m_widgets;
    guiText* m_name = nullptr;
    std::unique_ptr<cFriendAvatar> m_avatar;
    const cHeroTowerProperties* m_hero = nullptr;
    Engine::iXML* m_node = nullptr;
};

// The hero tower of the panel: one picture per tower kind (the children of a "slots" element),
// the tower's own one placed where its kind's picture is.
class cCommanderInfoSlot : public cTowerHeroSlotBase
{
public:
    // The tower's icon and frame at the rank icon offset ("rank_icon_delta"), its rank number at
    // the rank offset ("rank_delta"), both from the slot's position.
    cCommanderInfoSlot(Engine::iXML* slots, const Engine::cVector2& rankIconOffset, const Engine::cVector2& rankOffset);
    ~cCommanderInfoSlot() override;

    // The kind's picture at the slot, then the tower's icons, placed by the picture's anchor.
    void draw() override;
    // Stores the position and moves the kind's picture there.
    void setPosition(const Engine::cVector2& position) override;
    // Shows the tower; its kind's picture (none for kind -1) gives the slot its place.
    void setTower(const cHeroTowerProperties* tower) override;
    // The children of the element other than "slot" (the background), in order, are the
    // pictures of kinds 0, 1, ...
    virtual void loadKindButtons(Engine::iXML* slots);

    guiButtonEx* getCurrentButton() const { return m_currentButton; }
    size_t getKindCount() const { return m_kindButtons.size(); }

private:
    std::vector<std::shared_ptr<guiButtonEx>> m_kindButtons;
    guiButtonEx* m_currentButton = nullptr;
};

class cCommanderInfoControl : public cCommanderInfoControlBase
{
public:
    cCommanderInfoControl();
    ~cCommanderInfoControl() override;

    // The base, then the level button, the experience bar (with a hero), and the experience,
    // total and training points texts.
    void load(Engine::iXML* node) override;
    // The base, then the "%dc"/"%dt" total, the "%d" training points, the level and the tower;
    // nothing when the same hero comes again with nothing the panel shows changed (a skill
    // learnt, the hero written back), so that the panel is not read anew from its element.
    void setHero(const cHeroTowerProperties* hero, bool flag) override;
    // The avatar, the widgets, then the tower.
    void draw() override;

    guiText* getCurrVsTotal() const { return m_currVsTotal; }
    guiText* getTrainingPoints() const { return m_trainingPoints; }
    guiButtonEx* getLevelButton() const { return m_levelButton; }
    guiProgressButton* getExperienceBar() const { return m_experienceBar; }
    cCommanderInfoSlot* getInfoSlot() const { return m_infoSlot.get(); }
    bool getFlag() const { return m_flag; }

    // The experience thresholds the panel shows for a commander: this level's and the next one's
    // (this level's again at the last level).
    static void levelBounds(const cHeroTowerProperties& hero, float& current, float& next);

private:
    // What the panel shows of a hero (the flag is only kept), and whether it was built for one.
    struct sShown
    {
        const cHeroTowerProperties* hero = nullptr;
        int kind = -1;
        float value = 0.0f;
        int steps = 0;
        int rank = 0;
        unsigned int shopNumber = 0;
        int commander = 0;
        unsigned int level = 0;
        float experience = 0.0f;
        float startExperience = 0.0f;
        std::string owner;
        std::string name;
        std::string picture;
        int trainingPoints = 0;
        bool operator==(const sShown&) const = default;
    };
    static sShown shownOf(const cHeroTowerProperties* hero);

    sShown m_shown;
    bool m_hasShown = false;
    guiText* m_currVsTotal = nullptr;
    guiText* m_trainingPoints = nullptr;
    guiButtonEx* m_levelButton = nullptr;
    guiProgressButton* m_experienceBar = nullptr;
    std::unique_ptr<cCommanderInfoSlot> m_infoSlot;
    std::unique_ptr<gfxSprite> m_slotBackground;
    bool m_flag = false;
};
