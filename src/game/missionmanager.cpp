// Loading, advancing, drawing and saving the mission's objects, background effects and base box.
#include "game/missionmanager.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/background.h"
#include "file/binaryvalues.h"
#include "game/box.h"
#include "game/smartwavegenerator.h"
#include "gfx/gfxanimation.h"
#include "xml/xml.h"

#include <climits>
#include <cmath>

// Holds what a mission places on its map and steps it forward. Loading fills a list of animations
// and a separate list of placed records, which refer to an animation by number, so several records
// can share one. An update advances the box, the background and the animations before the wave,
// whose answer becomes the result; drawing goes from background to records to box. Only the box
// level passes through save and load.
cMissionManager::cMissionManager() : m_waveGenerator(std::make_unique<cSmartWaveGenerator>()), m_box(std::make_unique<cBox>()), m_background(std::make_unique<cBackground>()) {}

cMissionManager::~cMissionManager()
{
    // The background, the box and the waves go in this order by hand; the wave generator, declared
    // before them, is destroyed last as a member.
    clear();
    m_background.reset();
    m_box.reset();
    m_waves.clear();
}

void cMissionManager::save(Engine::iFile* file)
{
    const float level = m_box->getLevel();
    if (file)
        Engine::writeValue(*file, level);
}

void cMissionManager::load(Engine::iFile* file)
{
    loadRecord(file);
}

bool cMissionManager::loadRecord(Engine::iFile* file)
{
    float level = 0.0f;
    if (!file || !Engine::readValue(*file, level) || !std::isfinite(level) || level < 0.0f || level > 1.0f)
        return false;
    m_box->setLevel(level);
    return true;
}

void cMissionManager::clear()
{
    m_objects.clear();
    m_objectAnimations.clear();
}

void cMissionManager::loadObjects(Engine::iXML* node, const Engine::cVector2& offset, const std::vector<Engine::cVector2>& explodingPositions)
{
    // A second load replaces the first instead of adding to it.
    clear();
    Engine::iXML* list = findXmlChild(node, "objectslist");
    m_objectAnimations.reserve(list ? list->getChildCount() : 0);
    forEachXmlChild(list, [&](Engine::iXML* item) {
        auto animation = std::make_unique<gfxAnimation2>(item);
        animation->setPosition(animation->getPosition() + offset);
        animation->setPlaying(true);
        m_objectAnimations.push_back(std::move(animation));
    });
    Engine::iXML* objects = findXmlChild(node, "objects");
    m_objects.reserve(objects ? objects->getChildCount() : 0);
    forEachXmlChild(objects, [&](Engine::iXML* item) {
        sObject object;
        // Any id picks an animation by its remainder by their count.
        wstringToIntWithin(object.animationId, item->getAttribute("id"), INT_MIN, INT_MAX);
        float xy[2] = {0.0f, 0.0f};
        wstringToFloat2Within(xy, item->getAttribute("position"), -1.0e6f, 1.0e6f);
        object.position = Engine::cVector2(xy[0], xy[1]) + offset;
        m_objects.push_back(object);
    });
    m_box->load(node, offset, explodingPositions);
}

void cMissionManager::loadBackground(Engine::iXML* node, const Engine::cVector2& offset)
{
    m_background->load(node, offset, true);
}

bool cMissionManager::update(float dt)
{
    m_box->update(dt);
    m_background->update(dt);
    // An animation advances once per update however many records show it, so records that share
    // one stay on the same frame.
    for (auto& animation : m_objectAnimations)
        animation->update(dt);
    return updateWave(dt);
}

gfxAnimation2* cMissionManager::animationOf(const sObject& object) const
{
    // Without this the remainder below would divide by zero.
    if (m_objectAnimations.empty())
        return nullptr;
    // Kept signed so that a negative id stays negative in the remainder: with 3 animations, id -1
    // gives -1, then 2 once the count is added, and id 7 gives 1.
    const int count = static_cast<int>(m_objectAnimations.size());
    // A negative id wraps around too rather than indexing before the list.
    const int index = ((object.animationId % count) + count) % count;
    return m_objectAnimations[static_cast<size_t>(index)].get();
}

void cMissionManager::draw()
{
    m_background->draw();
    for (const sObject& object : m_objects)
        if (gfxAnimation2* animation = animationOf(object))
            animation->renderAt(object.position.x, object.position.y);
    m_box->draw();
}

void cMissionManager::setColor(uint32_t argb)
{
    // A shared animation just gets the same colour again; one that no record uses keeps its old
    // colour.
    for (const sObject& object : m_objects)
        if (gfxAnimation2* animation = animationOf(object))
            animation->setColor(argb);
    m_box->setColor(argb);
}
