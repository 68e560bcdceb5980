// The marks on the towers that carry a commander during the last wave.
#include "game/towers/importantunitshighlighter.h"

#include "common/xmldocuments.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "xml/xml.h"

namespace
{
    // Builds particle marks for towers with a commander and registers itself with the towers
    // manager, which draws them. m_active guards the cycle: activate() works only while it is
    // false, deactivate() and refresh() only while it is true.
    const char* const kLayout = "game/important_units_highlighter.xml";

    void registerHighlighter(sImportantUnitsHighlighter* highlighter)
    {
        if (cTowersManager* towers = getRunningMission() ? getTowersManager() : nullptr)
            towers->setHighlighter(highlighter);
    }
}

sImportantUnitsHighlighter::~sImportantUnitsHighlighter()
{
    // The manager holds a plain pointer to this object, so it must be cleared before the object
    // goes.
    if (m_active && getRunningMission())
        registerHighlighter(nullptr);
    m_effects.clear();
}

void sImportantUnitsHighlighter::activate()
{
    cTowersManager* towers = getRunningMission() ? getTowersManager() : nullptr;
    if (!towers || m_active)
        return;
    // Counts every tower in the list, not just the marked ones; refresh() compares against it, so
    // a commander change alone triggers no rebuild.
    m_towersCount = static_cast<int>(towers->getTowers().size());
    std::vector<cTowerBase*> kept;
    for (cTowerBase* tower : towers->getTowers())
        if (tower && tower->getHealthPercent() > 0 && tower->hasCommander())
            kept.push_back(tower);
    Engine::iXML* layout = openDataXml(kLayout);
    if (!layout)
    {
        Engine::debugLog("(EE) important units highlighter: %s not found", kLayout);
        return;
    }
    m_effects.clear();
    if (Engine::iXML* templates = findXmlChild(layout, "units_with_commanders"))
        for (cTowerBase* tower : kept)
        {
            Engine::iXML* child = nullptr;
            // Each marked tower gets one effect per template child: three towers and two children
            // make six.
            for (unsigned i = 0; templates->getChildAt(i, child, nullptr) && child; ++i)
            {
                auto effect = std::make_shared<cParticleEffect>(0, child, tower->getPosition(), false);
                effect->setVisible(true);
                m_effects.push_back(std::move(effect));
            }
        }
    // Released only after the effects have been built from its children.
    releaseXml(layout);
    registerHighlighter(this);
    m_active = true;
}

void sImportantUnitsHighlighter::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    m_effects.clear();
    registerHighlighter(nullptr);
}

void sImportantUnitsHighlighter::refresh()
{
    cTowersManager* towers = getRunningMission() ? getTowersManager() : nullptr;
    if (!m_active || !towers || static_cast<int>(towers->getTowers().size()) == m_towersCount)
        return;
    // Must come first, because activate() returns at once while m_active is set.
    deactivate();
    activate();
}

void sImportantUnitsHighlighter::drawEffects()
{
    for (const auto& effect : m_effects)
        effect->draw();
}
