// Reading the bar layout and drawing the bars and icons of battlefield objects.
#include "game/healthbar.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    const char* const kLayoutFile = "game/healthbar.xml";
    // The constructor uses one index for both this list and m_bars, so the names must stay in
    // eBar's order: "tower" at index 2 fills kTowerBar.
    const char* const kSectionNames[cHealthBar::kBarCount] = {"enemy", "fire_speed", "tower", "experience", "experience_max"};

    // The icon of a section's child, or null when the child is missing.
    std::unique_ptr<gfxSprite> readIcon(Engine::iXML* section, const char* name)
    {
        Engine::iXML* node = findXmlChild(section, name);
        return node ? std::make_unique<gfxSprite>(node, nullptr) : nullptr;
    }

    void drawIcon(gfxSprite* icon, const Engine::cVector2& point)
    {
        if (icon)
            icon->renderAt(point.x, point.y);
    }

    bool isHeroCollection()
    {
        const cGameState* state = getGameState();
        return state && state->isHeroCollection();
    }
}

cHealthBar::cHealthBar()
{
    Engine::iXML* layout = getExistingXml(kLayoutFile);
    if (!layout)
        return;
    for (int i = 0; i < kBarCount; ++i)
    {
        Engine::iXML* section = findXmlChild(layout, kSectionNames[i]);
        if (!section)
            continue;
        sBar& bar = m_bars[i];
        bar.m_back = std::make_unique<gfxSprite>(section, "bar_back");
        bar.m_fore = std::make_unique<gfxSprite>(section, "bar_fore");
        // The loaded rectangle is kept apart because drawBar overwrites the sprite's own one.
        // Scaling the sprite's current rectangle instead would shrink the bar further with each
        // draw.
        bar.m_fore->getRect(bar.m_foreRect);
    }
    m_fireSpeedDelta = readXmlPoint(findXmlChild(layout, "fire_speed"), "delta");
    Engine::iXML* tower = findXmlChild(layout, "tower");
    m_upgradeIcon = readIcon(tower, "icon_upgrade");
    m_commanderIcon = readIcon(tower, "icon_commander");
    m_rankIconDelta = readXmlPoint(tower, "icon_rank_delta");
    m_healthDelta = readXmlPoint(tower, "health_delta");
    m_experienceDelta = readXmlPoint(findXmlChild(layout, "experience"), "experience_delta");
    m_experienceMaxDelta = readXmlPoint(findXmlChild(layout, "experience_max"), "experience_delta");
    releaseXml(layout);
}

cHealthBar::~cHealthBar() = default;

bool cHealthBar::hasBar(eBar bar) const
{
    return bar >= 0 && bar < kBarCount && m_bars[bar].m_back && m_bars[bar].m_fore;
}

void cHealthBar::drawBar(eBar bar, const Engine::cVector2& point, float fraction)
{
    if (!hasBar(bar))
        return;
    sBar& b = m_bars[bar];
    // The half width is an integer division and both coordinates are rounded up to whole numbers.
    // A back 41 wide gives 20, so point.x 100.5 becomes 80.5 and then 81.
    const int half = b.m_back->getDrawnWidth() / 2;
    const float x = std::ceil(point.x - static_cast<float>(half));
    const float y = std::ceil(point.y);
    // Drawn before the fraction is checked, so a negative or NaN fraction still shows an empty
    // bar.
    b.m_back->renderAt(x, y);
    // A negative width would turn the fore into a mirrored quad left of the bar.
    if (!(fraction >= 0.0f))
        return;
    Engine::cRect rect = b.m_foreRect;
    // The right member holds the width here: a fore 40 wide at fraction 0.25 is cut to 10. Nothing
    // caps the fraction at 1, so a caller has to keep it within range.
    rect.right *= fraction;
    b.m_fore->setRect(rect);
    b.m_fore->renderAt(x, y);
}

void cHealthBar::drawAt(const Engine::cVector2& point, float fraction)
{
    drawBar(kEnemyBar, point, fraction);
}

void cHealthBar::drawHealth(eBar bar, const Engine::cVector2& point, float healthPercent)
{
    const float fraction = healthPercent / 100.0f;
    // 50 percent draws half a bar, while 100 or more draws neither back nor fore.
    if (fraction < 1.0f)
        drawBar(bar, point, fraction);
}

void cHealthBar::drawReload(const Engine::cVector2& point, float fraction)
{
    drawBar(kFireSpeedBar, point + m_fireSpeedDelta, fraction);
}

float cHealthBar::experienceFraction(float experience, float start, float end)
{
    const float span = end - start;
    // Equal thresholds would divide by zero below, so they count as a full bar.
    if (span == 0.0f)
        return 1.0f;
    // With thresholds 100 and 300, experience 150 gives 50 / 200 = 0.25, and 400 is capped to 200
    // / 200 = 1. Experience below start gives a negative fraction, for which drawBar shows the
    // back alone.
    return std::min(experience - start, span) / span;
}

void cHealthBar::drawTowerParts(const sTowerBars& tower, bool showExperience)
{
    const Engine::cVector2& p = tower.position;
    if (tower.isHero && tower.rankIcon)
    {
        // The icon is shared between towers, so the frame is set right before drawing; otherwise
        // it could still show another tower's level.
        tower.rankIcon->setFrame(tower.level);
        drawIcon(tower.rankIcon, p + m_rankIconDelta);
    }
    const bool collecting = isHeroCollection();
    if (!collecting)
    {
        if (tower.showUpgradeIcon)
            drawIcon(m_upgradeIcon.get(), p);
        // A tower with no repair price gets no health bar, whatever its health percent.
        if (tower.repairPrice > 0)
            drawHealth(kTowerBar, p + m_healthDelta, tower.healthPercent);
    }
    if (tower.hasCommander)
        drawIcon(m_commanderIcon.get(), p);
    if (showExperience || (collecting && tower.isHero))
    {
        const float fraction = experienceFraction(tower.experience, tower.experienceStart, tower.experienceEnd);
        if (tower.atTreeEnd)
            drawBar(kExperienceMaxBar, p + m_experienceMaxDelta, fraction);
        else
            drawBar(kExperienceBar, p + m_experienceDelta, fraction);
    }
}

Engine::cVector2 cHealthBar::getExperienceMaxAnchor()
{
    Engine::cRect rect;
    // This reads the width left by the last drawBar of this bar, not the loaded one. A fore 60
    // wide last drawn at 0.5 has right 30, so the anchor moves left by 15.
    if (gfxSprite* fore = m_bars[kExperienceMaxBar].m_fore.get())
        fore->getRect(rect);
    return Engine::cVector2(m_experienceMaxDelta.x - rect.right * 0.5f, m_experienceMaxDelta.y + rect.bottom * 0.5f);
}
