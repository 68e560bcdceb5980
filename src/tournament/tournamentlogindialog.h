// The tournament selector's login dialog: it asks the player to join tournaments through the
// social network and waits (with an animation) until a player exists or 15 seconds have passed.
#pragma once

#include "controls/dialog.h"

#include <memory>

class gfxAnimation2;

class cLoginDialog : public cDialog
{
public:
    enum
    {
        kCommandSocialLogin = 1000,
        kCommandTitle = 1001,
        // The guest choice; no widget of the default layout carries it.
        kCommandGuest = 1002,
        kCommandParticles = 1003,
    };
    // Seconds the social-network button stays disabled while no login follows.
    static constexpr float kLoginTimeout = 15.0f;

    // Hidden, from the "login_dialog" element: its title, social-network button, particles and
    // the stopped "in_progress_animation".
    explicit cLoginDialog(Engine::iXML* node);
    ~cLoginDialog() override;

    void draw() override;
    // True when the dialog is done (it hid itself): a player exists, or a button other than the
    // social-network and guest choices was pressed.
    bool processInput(float dt) override;

    gfxAnimation2* getProgressAnimation() const { return m_progressAnimation.get(); }
    float getLoginTimeout() const { return m_loginTimeout; }

private:
    void stopWaiting();

    std::unique_ptr<gfxAnimation2> m_progressAnimation;
    float m_loginTimeout = 0.0f;
};
