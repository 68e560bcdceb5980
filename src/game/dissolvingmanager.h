// Marks that units leave on the battlefield's ground (track prints, wrecks): each kind of mark
// is a sprite of "game/dissolvings.xml" with its own fade time; marks fade out and vanish, and
// only so many lie on the ground at once.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class gfxSprite;

namespace Engine
{
    class iXML;
}

class cDissolvingManager
{
public:
    // One mark on the ground.
    struct sMark
    {
        float m_alpha = 1.0f;
        gfxSprite* m_sprite = nullptr; // its kind's, shared by every mark of that kind
        float m_fadeSpeed = 0.0f;      // alpha lost a second
        float m_x = 0.0f;
        float m_y = 0.0f;
        float m_angle = 0.0f; // radians
    };

    // Reads "game/dissolvings.xml"; without it the manager adds no marks.
    cDissolvingManager();
    virtual ~cDissolvingManager();

    cDissolvingManager(const cDissolvingManager&) = delete;
    cDissolvingManager& operator=(const cDissolvingManager&) = delete;

    // Leaves a mark of that kind at the point, turned by the angle; nothing at the cap or for a
    // name the file does not describe.
    void addMark(const Engine::cVector2& position, float angle, const std::string& name);
    // Fades every mark by dt seconds and removes those that have faded out.
    void update(float dt);
    // Draws the marks in their order, each at its own alpha.
    void draw();
    // Removes every mark; the kinds stay loaded.
    void clear();

    const std::vector<sMark>& getMarks() const { return m_marks; }
    uint32_t getMaxCount() const { return m_maxCount; }

private:
    struct sKind
    {
        std::unique_ptr<gfxSprite> m_sprite;
        float m_fadeSpeed = 1.0f / 3.0f;
    };

    // The kind of that name, read from the document on its first use; null when the document
    // has no such element.
    const sKind* findKind(const std::string& name);

    Engine::iXML* m_dissolvingsXml = nullptr;
    uint32_t m_maxCount = 10;
    std::map<std::string, sKind> m_kinds;
    std::vector<sMark> m_marks;
};
