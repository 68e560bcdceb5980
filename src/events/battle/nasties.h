// The Halloween nasties: what declining the easy complexity brings on the battle. Like the
// amenities they play an appearing show and sounds, then their main show: cNasty1 ("n00") takes
// battle money, cNasty2 ("n01") disables some towers, cNasty3 ("n02") strengthens and recolours
// the running wave. The battle owns them in its list.
#pragma once

#include "events/battle/halloweenmodifiers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cGameState;
class cStatistic;

class cNastyBase
{
public:
    cNastyBase() = default;
    virtual ~cNastyBase();
    cNastyBase(const cNastyBase&) = delete;
    cNastyBase& operator=(const cNastyBase&) = delete;

    virtual void draw() {}
    virtual void update(float /*dt*/) {}
    virtual bool isApplicable() const { return true; }
    virtual void activate() { m_active = true; }
    virtual void deactivate() {}
    virtual void pause() { m_paused = true; }
    virtual void resume() { m_paused = false; }
    // The sounds, the appearing show ("appearing_ember", centred on the screen, with
    // "appearing_delay" and "appearing_time") and the main show's times ("main_ember").
    virtual void load(Engine::iXML* element);

    // The main show goes and the nasty is over.
    void stopMainEffects();

    bool isActive() const { return m_active; }
    bool isPaused() const { return m_paused; }
    size_t getMainEffectCount() const { return m_shows.main.size(); }
    bool isMainShowStarted() const { return m_shows.mainStarted; }

protected:
    // The sounds of a frame; true when the nasty runs (active, not paused).
    bool updateSounds(float dt);
    // The appearing delay, then the appearing show; true once the delay is over.
    bool updateAppearing(float dt);
    // The main show's countdown; true on the frame it runs out (also when it was 0 already).
    bool countDownMainShow(float dt);
    // While active and past the appearing delay: the appearing show, and the started main show
    // where the kind shows it.
    void drawShows(halloween::eMainShowPlace mainShowPlace);

    bool m_paused = false;
    bool m_active = false;
    halloween::sShows m_shows;
    float m_appearingDelay = 0.0f;
    float m_appearingTime = 0.0f;
    float m_appearingElapsed = 0.0f;
};

// The money taken: three timelines in one frame - the lifetime of the show, the flight of the
// main show along its arc, and the theft with the money counter's pulse.
class cNasty1 : public cNastyBase
{
public:
    explicit cNasty1(Engine::iXML* element);
    void draw() override;
    void update(float dt) override;
    // Only while there is battle money to take.
    bool isApplicable() const override;
    void load(Engine::iXML* element) override;

private:
    void steal(cStatistic& statistic, cGameState& state);

    halloween::sMoneyFlight m_flight;
    float m_pulserEffectDelay = 0.0f;
    float m_pulserEffectTime = 0.0f;
    float m_pulserElapsed = 0.0f;
    bool m_stolen = false;
};

// Towers disabled: the main show on the first "towers_count" towers other than control towers,
// which are disabled (their guns swing) until the nasty is deactivated.
class cNasty2 : public cNastyBase
{
public:
    explicit cNasty2(Engine::iXML* element);
    // Lets go of the towers manager.
    ~cNasty2() override;
    void draw() override;
    void update(float dt) override;
    // Only with a tower other than a control tower.
    bool isApplicable() const override;
    // Every tower enabled again; the towers manager no longer tells this nasty of its towers.
    void deactivate() override;
    void load(Engine::iXML* element) override;

    // The tower of that index among the towers other than control towers was sold or
    // destroyed: its effect goes; with none left the nasty is over.
    void onTowerDestroyed(int index);
    unsigned getTowersCount() const { return m_towersCount; }

private:
    void releaseTowers();

    unsigned m_towersCount = 0;
    // Amplitude, attenuation, omega, start time, duration.
    float m_shake[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

// The wave strengthened: its health and speed factors scaled and its colour set, the enemies on
// the field recoloured at once.
class cNasty3 : public cNastyBase
{
public:
    explicit cNasty3(Engine::iXML* element);
    void draw() override;
    void update(float dt) override;
    void load(Engine::iXML* element) override;
    uint32_t getColour() const { return m_colour; }

private:
    float m_healthFactorCoef = 0.0f;
    float m_speedFactorCoef = 0.0f;
    uint32_t m_colour = 0xFFFFFFFFu;
};

// The battle's nasties.
struct sNastyList
{
    std::vector<std::unique_ptr<cNastyBase>> items;
};

// The nasty of the element's child of that name ("n00", "n01", "n02"), appended to the list;
// null for a null element, an empty name, a missing child or another name.
cNastyBase* createNasty(sNastyList& list, Engine::iXML* element, const std::string& name);
// Pauses and deletes every nasty.
void destroyNasties(sNastyList& list);
void deactivateNasties(sNastyList& list);
bool isAnyNastyActive(const sNastyList& list);
void drawNasties(sNastyList& list);
void updateNasties(sNastyList& list, float dt);
