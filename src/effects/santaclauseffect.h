// The New Year show: particle-effect widgets and sounds from "game/new_year_2014_view.xml"
// (element "santa_effect"), started together and released one by one as their delays run out.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cParticleEffect;

class cSantaClausEffect
{
public:
    // Reads the season's view file when it holds "santa_effect"; otherwise the show is empty.
    cSantaClausEffect();
    virtual ~cSantaClausEffect();

    cSantaClausEffect(const cSantaClausEffect&) = delete;
    cSantaClausEffect& operator=(const cSantaClausEffect&) = delete;

    // Appends one sound per element of "sounds" and one forced particle-effect widget per element
    // of "effects", each with its "delay"; nothing for null.
    virtual void load(Engine::iXML* element);
    // Starts the show and restarts every widget's effect.
    void start();
    void stop();
    // Counts the delays down (nothing without a sound manager, while paused or before start):
    // a sound plays once its delay is 0 or less (again while it stays exactly 0), a widget is
    // advanced once its own is.
    void update(float dt);
    // Draws the widgets whose delay has run out.
    void draw();

    bool isStarted() const { return m_started; }
    void setPaused(bool paused) { m_paused = paused; }
    const std::vector<std::shared_ptr<cParticleEffect>>& getEffects() const { return m_effects; }
    const std::vector<float>& getEffectDelays() const { return m_effectDelays; }

protected:
    // Plays one of the game's named sounds (cGameSoundManager).
    virtual void playSound(const std::string& name);

private:
    bool m_paused = false;
    bool m_started = false;
    std::vector<std::string> m_soundNames;
    std::vector<float> m_soundDelays;
    std::vector<std::shared_ptr<cParticleEffect>> m_effects;
    std::vector<float> m_effectDelays;
};
