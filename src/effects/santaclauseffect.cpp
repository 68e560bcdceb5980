// The New Year show's reading, timing and drawing.
#include "effects/santaclauseffect.h"

#include "common/gamesoundmanager.h"
#include "common/xmlrelease.h"
#include "effects/emitters/emitter.h"
#include "effects/particleeffect.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <algorithm>

// Reads a timed show of sounds and particle effects from XML, then plays it through update and
// draw. load fills two pairs of parallel vectors, a sound name or an effect beside its delay, and
// an index means the same entry in both vectors of a pair. start sets the flag that update waits
// for; update then lowers the stored delays themselves, so neither stop nor a second start sets
// them back. draw looks at the effect delays alone, not at the started or paused flag.
cSantaClausEffect::cSantaClausEffect()
{
    Engine::iXML* document = getExistingXml("game/new_year_2014_view.xml");
    Engine::iXML* element = nullptr;
    if (document && document->getChild("santa_effect", element) && element)
        load(element);
    // The element belongs to the document, so the release waits until load has read it.
    releaseXml(document);
}

cSantaClausEffect::~cSantaClausEffect() = default;

void cSantaClausEffect::load(Engine::iXML* element)
{
    if (!element)
        return;
    Engine::iXML* list = nullptr;
    Engine::iXML* entry = nullptr;
    if (element->getChild("sounds", list) && list)
        for (unsigned i = 0; list->getChildAt(i, entry, nullptr); ++i)
        {
            std::string name;
            float delay = 0.0f;
            wstringToString(name, entry->getAttribute("name"));
            // The delay is declared afresh in each turn, so one entry's value cannot carry over
            // into the next.
            wstringToFloatWithin(delay, entry->getAttribute("delay"), 0.0f, kMaxLayoutSeconds);
            // Name and delay are appended in the same turn to keep their indexes equal; an empty
            // name is kept too, and update passes over it.
            m_soundNames.push_back(name);
            m_soundDelays.push_back(delay);
        }
    // Cleared so that the check below cannot see the sounds list again.
    list = nullptr;
    if (element->getChild("effects", list) && list)
        for (unsigned i = 0; list->getChildAt(i, entry, nullptr); ++i)
        {
            float delay = 0.0f;
            wstringToFloatWithin(delay, entry->getAttribute("delay"), 0.0f, kMaxLayoutSeconds);
            m_effects.push_back(std::make_shared<cParticleEffect>(0, entry, Engine::cVector2(), true));
            m_effectDelays.push_back(delay);
        }
}

void cSantaClausEffect::start()
{
    m_started = true;
    for (const auto& effect : m_effects)
        if (cEmitter* emitter = effect->getEmitter())
            emitter->restart();
}

void cSantaClausEffect::stop()
{
    m_started = false;
}

void cSantaClausEffect::update(float dt)
{
    if (!Engine::cSoundManager::getInstance() || m_paused || !m_started)
        return;
    const size_t sounds = std::min(m_soundNames.size(), m_soundDelays.size());
    for (size_t i = 0; i < sounds; ++i)
    {
        // Below 0 marks a sound as finished. A delay of 1.0 with steps of 0.4 goes 0.6, 0.2, -0.2:
        // it plays on the third update and is skipped from the fourth on.
        if (m_soundDelays[i] < 0.0f)
            continue;
        m_soundDelays[i] -= dt;
        if (m_soundDelays[i] <= 0.0f && !m_soundNames[i].empty())
            playSound(m_soundNames[i]);
    }
    const size_t effects = std::min(m_effects.size(), m_effectDelays.size());
    for (size_t i = 0; i < effects; ++i)
    {
        if (m_effectDelays[i] < 0.0f)
            continue;
        m_effectDelays[i] -= dt;
        if (m_effectDelays[i] <= 0.0f)
            m_effects[i]->update(dt);
    }
}

void cSantaClausEffect::draw()
{
    const size_t effects = std::min(m_effects.size(), m_effectDelays.size());
    for (size_t i = 0; i < effects; ++i)
        if (m_effectDelays[i] <= 0.0f)
            m_effects[i]->draw();
}

void cSantaClausEffect::playSound(const std::string& name)
{
    // The show's sounds are the game's named sounds ("sounds/soundmanager.xml"), not files.
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play(name);
}
