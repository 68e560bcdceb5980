// The Halloween evil that may interrupt a battle in the Halloween world: a dialog with snow over
// the battlefield and the picture of one evil fading in, then a speech bubble (the complexity
// selector) asking stars for an easy complexity. Paying brings a random amenity, declining a
// random nasty. Both dialogs are laid out from "game/halloween_2013_complexity_selector_view.xml".
#pragma once

#include "ui/templatedialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cParticleEffect;
class guiButton;
class iSlot0;

class cHalloween2013ComplexitySelector : public cTemplateDialog
{
public:
    // Laid out from the file's "view"/"bubble_view"; the first "%d" of its "request" text
    // becomes the easy complexity's price.
    explicit cHalloween2013ComplexitySelector(const std::string& evilName);
    ~cHalloween2013ComplexitySelector() override;

    // The layout, the evils' names and the two complexities, from the file's root.
    void load(Engine::iXML* root) override;
    // "apply_btn" pays, "decline_btn" declines.
    void onLoaded() override;

    // Told after the player's choice (the selector owns them).
    void setApplySlot(std::unique_ptr<iSlot0> slot);
    void setDeclineSlot(std::unique_ptr<iSlot0> slot);

    // The player pays the easy price in stars: an amenity, "halloween_buff_type" 0 and the
    // evil's own key 1. Short of stars the bank's conversion page opens and the selector stays.
    void apply();
    // The player declines: a nasty and "halloween_buff_type" 1.
    void decline();

    unsigned getEasyCost() const { return m_easyCost; }
    const std::vector<std::string>& getEvilNames() const { return m_evilNames; }

private:
    static void onApply(guiButton* button);
    static void onDecline(guiButton* button);

    float m_easyCoef = 0.0f;
    unsigned m_easyCost = 0;
    float m_hardCoef = 0.0f;
    unsigned m_hardCost = 0;
    std::string m_evilName;
    std::vector<std::string> m_evilNames;
    std::unique_ptr<iSlot0> m_applySlot;
    std::unique_ptr<iSlot0> m_declineSlot;
};

class cEvilView : public cTemplateDialog
{
public:
    // One evil of the file, chosen at random, hidden until its time comes.
    cEvilView();
    ~cEvilView() override;

    // Whether the evil appears on the wave of that index (-1: a resumed battle whose evil was
    // due). The first wave of a mission arms the chance, a later wave draws against it, and an
    // appearance disarms it: at most once per mission. Never without an evil in the file.
    bool rollAppearance(int waveIndex);
    // Counts down to the appearance (battle time, speed-up included), then shows the dialog,
    // pauses the battle and starts the snow; afterwards fades the evil in and runs the dialog.
    int update(float dt) override;
    // The snow in screen space, then the dialog.
    void draw() override;
    void load(Engine::iXML* root) override;
    // The dialog goes, and the snow with it.
    void hide() override;
    // The view or its selector is the top dialog.
    bool isOnTop() override;

    bool hasEvil() const { return m_hasEvil; }
    bool isShown() const { return m_shown; }
    const std::string& getEvilName() const { return m_evilName; }
    float getProbability() const { return m_probability; }
    cHalloween2013ComplexitySelector* getSelector() const { return m_selector.get(); }
    // The picture's alpha, or -1 without a picture.
    float getEvilAlpha();

    // The chance armed for the running mission (shared by every view).
    static float getArmedProbability() { return s_armedProbability; }

private:
    // The dialog has come on: the selector follows.
    void onAppeared(uint32_t);
    void onSelectorDone(uint32_t);
    void fadeIn(float dt);

    static float s_armedProbability;

    bool m_hasEvil = false;
    bool m_shown = false;
    bool m_appeared = false;
    float m_probability = 0.0f;
    std::unique_ptr<cHalloween2013ComplexitySelector> m_selector;
    std::unique_ptr<cParticleEffect> m_snowEffect;
    std::string m_snowSound;
    std::string m_evilSound;
    float m_appearCountdown = 0.0f;
    float m_fadeTime = 0.0f;
    float m_fadeDelay = 0.0f;
    float m_fadeElapsed = 0.0f;
    std::string m_evilName;
    float m_evilSoundDelay = 0.0f;
};

// True when a "mission" child of the node has "number" equal to the mission number.
bool isMissionListed(int missionNumber, Engine::iXML* node);
