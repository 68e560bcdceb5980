// The common base of the timed promotions the actions manager drives: each kind loads its own
// settings from its entry of "actions/actions.xml" and keeps its state in the profile.
#pragma once

namespace Engine
{
    class iXML;
}

class cBonusActionBase
{
public:
    cBonusActionBase() = default;
    virtual ~cBonusActionBase() = default;
    cBonusActionBase(const cBonusActionBase&) = delete;
    cBonusActionBase& operator=(const cBonusActionBase&) = delete;

    // Reads the entry's "condition" and "action" settings (null: defaults), then restores.
    virtual void load(Engine::iXML* entry) = 0;
    virtual void update(float dt) = 0;
    virtual void start() { m_active = true; }
    virtual void stop() { m_active = false; }
    // Starts or stops as the kind's rules say.
    virtual void check() = 0;
    // Writes and reads the kind's profile values; nothing without a game state.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual bool isActive() const { return m_active; }
    // The bonus in percent while it applies to purchases; 0 for kinds without one.
    virtual float getPercent() const { return 0.0f; }

protected:
    bool m_active = false;
};
