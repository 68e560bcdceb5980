// A burning effect chosen by health thresholds: its owner (a tower, the base box) feeds it the
// health; below a threshold the entry's particle effect burns at the burn's position, above all
// thresholds it goes out.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cEmitter;

class cBurn
{
public:
    struct sEntry
    {
        float threshold = 0.0f;
        std::string effect;
    };

    // No entries: it never burns.
    cBurn();
    // One entry per child element ("threshold", "effect"), sorted by threshold; a null element
    // gives none.
    explicit cBurn(Engine::iXML* element);
    virtual ~cBurn();

    cBurn(const cBurn&) = delete;
    cBurn& operator=(const cBurn&) = delete;

    // The first entry whose threshold lies above the health burns; none burns when the health is
    // at or above every threshold. A burn keeps its effect while the health moves between
    // thresholds.
    void update(float health);
    // Stores the position and moves a running effect there.
    void setPosition(const Engine::cVector2& position);
    // Draws the running effect whole.
    void draw();

    bool isBurning() const { return m_burning; }
    // The active entry, or -1.
    int getEntryIndex() const { return m_entryIndex; }
    cEmitter* getEmitter() const { return m_emitter.get(); }
    const Engine::cVector2& getPosition() const { return m_position; }
    const std::vector<sEntry>& getEntries() const { return m_entries; }

private:
    bool m_burning = false;
    int m_entryIndex = -1;
    std::unique_ptr<cEmitter> m_emitter;
    Engine::cVector2 m_position;
    std::vector<sEntry> m_entries;
};
