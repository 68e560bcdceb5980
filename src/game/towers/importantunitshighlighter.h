// sImportantUnitsHighlighter: during a mission's last wave, the towers that carry a commander
// are marked with the particle effects of "game/important_units_highlighter.xml". The towers
// bar switches it on and off and refreshes it; the towers manager draws the effects.
#pragma once

#include <memory>
#include <vector>

class cParticleEffect;

struct sImportantUnitsHighlighter
{
    sImportantUnitsHighlighter() = default;
    ~sImportantUnitsHighlighter();
    sImportantUnitsHighlighter(const sImportantUnitsHighlighter&) = delete;
    sImportantUnitsHighlighter& operator=(const sImportantUnitsHighlighter&) = delete;

    // The effects of every living tower with a commander and health left, registered with the
    // towers manager; nothing without a mission, its towers manager, or when already active.
    // Without the file it stays inactive.
    void activate();
    // Clears the effects and unregisters; nothing while inactive.
    void deactivate();
    // Rebuilds while active when the number of living towers changed.
    void refresh();
    // Every effect in order (the towers manager's draw pass).
    void drawEffects();

    bool m_active = false;
    int m_towersCount = 0;
    std::vector<std::shared_ptr<cParticleEffect>> m_effects;
};
