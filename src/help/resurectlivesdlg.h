// The offer, once the player's base has lost its last life, to continue the battle for a video
// advertisement: "mopub" plays the video (its caption shows the lives it is worth), "close"
// declines. At most one offer is on screen.
#pragma once

#include "ui/templatedialog.h"

class cResurectLivesByVideoAdsDlg : public cTemplateDialog
{
public:
    // Becomes the open instance.
    cResurectLivesByVideoAdsDlg();
    // Clears the open instance.
    ~cResurectLivesByVideoAdsDlg() override;

    // The layout; "close" becomes the close button, "particlesontop" (when present) adds its
    // effect, and "mopub" shows the lives offered.
    void load(Engine::iXML* node) override;
    // "close" declines; "mopub" plays the video when online (the offline notice otherwise). The
    // video button is enabled exactly while a video is ready. The dialog's id when a child was
    // clicked, else 0.
    int update(float dt) override;
    // In a battle, hiding resumes it.
    void hide() override;

    // Shows the video; a watched one restores the offered lives (whole lives) and hides the
    // offer, an unwatched one gives nothing and leaves it open.
    void playVideo();
    // The two buttons' actions.
    void onWatch();
    void onClose();

    static cResurectLivesByVideoAdsDlg* s_instance;
};

// Opens the offer; false (nothing opened) when one is open already, without the ads manager or
// a ready video, offline, or without the layout.
bool showResurectLivesByVideoAdsDlg();
