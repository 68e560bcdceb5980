// The battle's New Year pop-up: it grows in with the Santa Claus show, tells what the New Year
// bonus offers, and on "apply" starts the bonus, grants its stars and lets the battle go on.
#pragma once

#include "ui/appeareffect.h"
#include "ui/templatedialog.h"

#include <memory>

class cSantaClausEffect;
class guiButton;

// The standard appear run plus the Santa Claus show (made at each appear start, dropped when a
// disappear run ends) and the battle's floating texts, which keep moving under the paused
// battle while the view is on screen.
class cNewYear2014AppearEffect : public cAppearEffect
{
public:
    cNewYear2014AppearEffect();
    ~cNewYear2014AppearEffect() override;

    void start(bool appearing) override;
    // Moves the battle's floating texts (when it has them) and the show, then the run.
    void update(float dt) override;
    // Off: the camera goes back, then the show is drawn over the scene.
    void apply(bool on) override;

    cSantaClausEffect* getSanta() const { return m_santa.get(); }

private:
    std::unique_ptr<cSantaClausEffect> m_santa;
};

class cNewYear2014View : public cTemplateDialog
{
public:
    // Loads "game/new_year_2014_view.xml" ("view") and fills the description from the New Year
    // bonus ("%t" its duration, then "%p" its percent and "%s" its stars).
    cNewYear2014View();
    ~cNewYear2014View() override;

    void draw() override;
    void load(Engine::iXML* document) override;
    void onLoaded() override;

    // Un-pauses the battle, starts the bonus, grants its stars, notifies, saves and hides.
    void apply();
    bool isShowing();

    std::shared_ptr<cNewYear2014AppearEffect> getEffect() const { return m_effect; }

private:
    static void onApply(guiButton* button);

    std::shared_ptr<cNewYear2014AppearEffect> m_effect;
};
