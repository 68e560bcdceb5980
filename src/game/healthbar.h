// The small bars and icons that hang over battlefield objects: health of enemies, mines,
// constructions and towers, a tower's reload, upgrade, commander and rank icons and its
// experience. It holds sprites only (read from "game/healthbar.xml"); owners pass their position
// and fill fraction each time they draw.
#pragma once

#include "rect.h"
#include "vector2.h"

#include <memory>

class gfxSprite;
class gfxAnimation2;
class cBU_EnergoWire;
class cEnemyBase;
class cTowerBase;

// What the tower form draws for one tower, read from the tower by the towers' drawing.
struct sTowerBars
{
    Engine::cVector2 position;
    // A hero tower (its hero index is not -1).
    bool isHero = false;
    // The perks' rank icon of a hero tower (shared; its frame is set to the level), or null.
    gfxAnimation2* rankIcon = nullptr;
    int level = 0;
    // Ready to upgrade, or marked for an upgrade.
    bool showUpgradeIcon = false;
    int repairPrice = 0;
    float healthPercent = 100.0f;
    bool hasCommander = false;
    // Experience and the towers-hierarchy node's thresholds before and at the level.
    float experience = 0.0f;
    float experienceStart = 0.0f;
    float experienceEnd = 0.0f;
    // Past level 1 on a node without upgrade children: the end of the upgrade tree.
    bool atTreeEnd = false;
};

class cHealthBar
{
public:
    // The bars of the layout, one per section.
    enum eBar
    {
        kEnemyBar,
        kFireSpeedBar,
        kTowerBar,
        kExperienceBar,
        kExperienceMaxBar,
        kBarCount
    };

    // Reads the layout; sections it lacks leave their bars without sprites.
    cHealthBar();
    virtual ~cHealthBar();

    cHealthBar(const cHealthBar&) = delete;
    cHealthBar& operator=(const cHealthBar&) = delete;

    // The back of the bar centred on point.x with its top at point.y, and the fore filled from
    // the left by fraction of its width (below 0 draws no fore). Nothing for a bar without
    // sprites.
    void drawBar(eBar bar, const Engine::cVector2& point, float fraction);
    // The enemy bar at the point (mines, hedgehogs).
    void drawAt(const Engine::cVector2& point, float fraction);
    // The bar filled by healthPercent / 100 when that is below full; nothing at full health.
    void drawHealth(eBar bar, const Engine::cVector2& point, float healthPercent);
    // The enemy bar of a living unit below full health, at its position plus its "health_delta"
    // (defined with the units).
    void drawForTarget(cEnemyBase* unit);
    // The tower bar of a living energy wire (or dome) below full health, at its position plus
    // its health-bar offset (defined with the constructions).
    void drawForConstruction(cBU_EnergoWire* wire);
    // A tower's rank and upgrade icons, health bar, commander icon and experience bar, read
    // from the tower (see drawTowerParts); the experience shows when asked (the selected tower).
    void drawTowerBars(cTowerBase* tower, bool showExperience);
    // The fire-speed bar at point + its delta.
    void drawReload(const Engine::cVector2& point, float fraction);
    // A tower's rank icon, upgrade icon, health bar, commander icon and experience bar. During
    // the hero collection the upgrade icon and the health bar are hidden and hero towers always
    // show their experience.
    void drawTowerParts(const sTowerBars& tower, bool showExperience);
    // Where the tower upgrade places its effect: the experience-max delta moved left by half
    // the fore's current width and down by half its height.
    Engine::cVector2 getExperienceMaxAnchor();

    // True when the layout gave the bar its sprites.
    bool hasBar(eBar bar) const;
    // The experience bar's fill: min(experience - start, span) / span; 1 for an empty span.
    static float experienceFraction(float experience, float start, float end);

private:
    struct sBar
    {
        std::unique_ptr<gfxSprite> m_back;
        std::unique_ptr<gfxSprite> m_fore;
        // The fore's source rectangle as loaded (x, y, width, height).
        Engine::cRect m_foreRect;
    };

    sBar m_bars[kBarCount];
    Engine::cVector2 m_fireSpeedDelta;
    std::unique_ptr<gfxSprite> m_upgradeIcon;
    std::unique_ptr<gfxSprite> m_commanderIcon;
    Engine::cVector2 m_rankIconDelta;
    Engine::cVector2 m_healthDelta;
    Engine::cVector2 m_experienceDelta;
    Engine::cVector2 m_experienceMaxDelta;
};
