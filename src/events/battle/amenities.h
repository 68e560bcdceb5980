// The Halloween amenities: what paying for the easy complexity gives the battle. Each plays an
// appearing show centred on the screen and its sounds, then a main show, then its effect:
// cAmenity1 ("a00") gives battle money, cAmenity2 ("a01") raises the wrecks and repairs the
// towers for a while, cAmenity3 ("a02") weakens the running wave. The battle owns them in its
// list.
#pragma once

#include "events/battle/halloweenmodifiers.h"

#include <memory>
#include <string>
#include <vector>

class cAmenityBase
{
public:
    cAmenityBase() = default;
    virtual ~cAmenityBase();
    cAmenityBase(const cAmenityBase&) = delete;
    cAmenityBase& operator=(const cAmenityBase&) = delete;

    virtual void draw() {}
    virtual void update(float /*dt*/) {}
    virtual bool isApplicable() const { return true; }
    // Active, and the appearing show starts from the beginning.
    virtual void activate();
    virtual void deactivate() {}
    virtual void pause() { m_paused = true; }
    virtual void resume() { m_paused = false; }
    // The sounds, the appearing show ("appearing_ember", centred on the screen, its "delay")
    // and the main show's times ("main_ember": "main_effect_delay", "main_effect_time").
    virtual void load(Engine::iXML* element);

    bool isActive() const { return m_active; }
    bool isPaused() const { return m_paused; }
    float getAppearDelay() const { return m_appearDelay; }
    size_t getMainEffectCount() const { return m_shows.main.size(); }
    size_t getAppearingEffectCount() const { return m_shows.appearing.size(); }
    bool isMainShowStarted() const { return m_shows.mainStarted; }

protected:
    // The sounds and the appearing show of a frame; true when the kind's own steps follow
    // (active, not paused, the appear delay over).
    bool updateCommon(float dt);
    // The main show's countdown; true on the frame it runs out (also when it was 0 already: the
    // show starts on the first frame after the appearance).
    bool countDownMainShow(float dt);
    // While active and past the appear delay: the appearing show, and the started main show
    // where the kind shows it.
    void drawShows(halloween::eMainShowPlace mainShowPlace);

    bool m_paused = false;
    bool m_active = false;
    halloween::sShows m_shows;
    float m_appearDelay = 0.0f;
};

// The money gift: the main show flies along an arc to "main_effect_aim", then a random amount
// of battle money arrives and the money counter pulses.
class cAmenity1 : public cAmenityBase
{
public:
    explicit cAmenity1(Engine::iXML* element);
    void draw() override;
    void update(float dt) override;
    void load(Engine::iXML* element) override;

private:
    halloween::sMoneyFlight m_flight;
    float m_moneyPulserTime = 0.0f;
    float m_moneyPulseElapsed = 0.0f;
};

// The towers restored: the main show at every wreck and damaged tower, then every wreck stands
// again and the towers repair themselves for "money_pulser_time" seconds.
class cAmenity2 : public cAmenityBase
{
public:
    explicit cAmenity2(Engine::iXML* element);
    void draw() override;
    void update(float dt) override;
    // Only with a wreck or a tower at 99 percent health or less.
    bool isApplicable() const override;
    void load(Engine::iXML* element) override;

private:
    float m_autoRepairTime = 0.0f;
    float m_autoRepairElapsed = 0.0f;
};

// The wave weakened: the main show on every tower (the towers manager draws it), and the
// running wave's health and speed factors scaled.
class cAmenity3 : public cAmenityBase
{
public:
    explicit cAmenity3(Engine::iXML* element);
    // Lets go of the towers manager.
    ~cAmenity3() override;
    void draw() override;
    void update(float dt) override;
    void deactivate() override;
    void load(Engine::iXML* element) override;

    // The living tower of that index was sold or destroyed: its effect goes; with none left the
    // amenity is over.
    void onTowerDestroyed(int index);
    void drawMainEffects();

private:
    // Clears the towers manager's reference when it is this amenity.
    void releaseTowers();

    float m_healthFactorCoef = 0.0f;
    float m_speedFactorCoef = 0.0f;
};

// The battle's amenities.
struct sAmenityList
{
    std::vector<std::unique_ptr<cAmenityBase>> items;
};

// The amenity of the element's child of that name ("a00", "a01", "a02"), appended to the list;
// null for a null element, an empty name, a missing child or another name.
cAmenityBase* createAmenity(sAmenityList& list, Engine::iXML* element, const std::string& name);
// Pauses and deletes every amenity.
void destroyAmenities(sAmenityList& list);
void deactivateAmenities(sAmenityList& list);
bool isAnyAmenityActive(const sAmenityList& list);
void drawAmenities(sAmenityList& list);
void updateAmenities(sAmenityList& list, float dt);
