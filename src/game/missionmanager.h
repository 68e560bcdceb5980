// The mission of a loaded world: its decorative objects, its background effects and the base
// box, and the mission's one saved value (the box level). The world creates one per mission.
#pragma once

#include "common/serializable.h"
#include "vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cBackground;
class cBox;
class gfxAnimation2;

class cMissionManager : public iSerializable
{
public:
    // One placed object: which animation of the list, and where.
    struct sObject
    {
        int animationId = 0;
        Engine::cVector2 position;
    };

    cMissionManager();
    ~cMissionManager() override;

    cMissionManager(const cMissionManager&) = delete;
    cMissionManager& operator=(const cMissionManager&) = delete;

    // The box level as one 32-bit float.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override;

    // Forgets the objects and their animations.
    void clear();
    // The node's "objectslist" animations (placed with the offset, playing) and "objects"
    // records, then the base box with the explosion positions.
    void loadObjects(Engine::iXML* node, const Engine::cVector2& offset, const std::vector<Engine::cVector2>& explodingPositions);
    // The background effects of the node, placed with the offset.
    void loadBackground(Engine::iXML* node, const Engine::cVector2& offset);
    // Advances the box, the background and the object animations; true once the current wave
    // has finished (never while the manager holds no waves).
    bool update(float dt);
    // The background effects, the objects, then the base box.
    void draw();
    // Tints the objects in use, the ruins and the box.
    void setColor(uint32_t argb);

    cBox* getBox() const { return m_box.get(); }
    cBackground* getBackground() const { return m_background.get(); }
    const std::vector<std::unique_ptr<gfxAnimation2>>& getObjectAnimations() const { return m_objectAnimations; }
    const std::vector<sObject>& getObjects() const { return m_objects; }

private:
    // The record's animation (its id wraps around the list), or null without any.
    gfxAnimation2* animationOf(const sObject& object) const;

    std::vector<std::unique_ptr<gfxAnimation2>> m_objectAnimations;
    std::vector<sObject> m_objects;
    std::unique_ptr<cBox> m_box;
    std::unique_ptr<cBackground> m_background;
};
