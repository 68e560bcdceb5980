// The options screen (application mode 5): music and sound sliders, the full-screen check box,
// credits, the device id copied to the clipboard, the version text, the purchases restore and
// the restart of the game behind a confirmation. It opens over the main menu or a running
// mission, which keep their resources, and tells the shell when it is done.
#pragma once

#include "common/loader/screen.h"
#include "controls/dialog.h"

#include <memory>

class guiCheckBox;
class guiSlider;

class cOptions : public cDialog, public cScreen
{
public:
    // Command ids: the widget ids the dialog reports.
    enum eCommand
    {
        kCommandClose = 1,
        kCommandMusic = 100,
        kCommandSound = 101,
        kCommandRestart = 102,
        kCommandFullscreen = 103,
        kCommandCredits = 108,
        kCommandDeviceId = 109,
        kCommandVersion = 110,
        kCommandPlatform = 111,
        kCommandParticles = 112,
        kCommandRestorePurchases = 113,
    };

    // Seconds between two applications of the sliders and the check box.
    static constexpr float kApplyPeriod = 0.2f;
    // Slider moves of this much or less are not applied.
    static constexpr float kApplyThreshold = 1.0f;

    // Reads the screen's precache section of "common/precached_pathes.xml"; nothing is built
    // until the screen is entered.
    cOptions();
    ~cOptions() override;

    // Precaching with the loading bar.
    void enter() override;
    // One precache step; once nothing is pending the screen is built and shown (true).
    bool loadPending() override;
    // The precached textures go back, the widgets and the confirmation are deleted, the first
    // world's base-upgrade levels are reloaded when it has a hierarchy, the game state is saved.
    void unloadAll() override;
    // 1 when the screen is to close; 0 otherwise.
    int update(float dt) override;
    // The dialog, then the open confirmation.
    void draw() override;
    // The dialog's show; showing reports "show_options".
    void show(bool shown) override;

    // Set by the shell on entering: opened over a mission, and the mode to return to.
    void setOpenedFrom(bool fromMission, int returnMode);
    bool isOpenedFromMission() const { return m_fromMission; }
    int getReturnMode() const { return m_returnMode; }
    // A restart confirmed since the screen was entered: a battle it was opened over belongs to
    // the erased game.
    bool isGameRestarted() const { return m_gameRestarted; }

    // The confirmation's left button: the profile starts over and the main menu, when it
    // exists, is told (see the source).
    static void onRestartConfirmed(void* options);

    guiSlider* getMusicSlider() const { return m_musicSlider; }
    guiSlider* getSoundSlider() const { return m_soundSlider; }
    guiCheckBox* getFullscreenBox() const { return m_fullscreenBox; }
    cDialog* getConfirmation() const { return m_confirmation.get(); }
    float getMusicValue() const { return m_musicValue; }
    float getSoundValue() const { return m_soundValue; }

    // A stored volume as the sound manager accepts it: within 0 to 1, the default for a text
    // that is no number.
    static float sanitizeVolume(float volume, float fallback);

private:
    // Builds the widgets and the confirmation from the layouts, then shows the dialog.
    void build();
    // The sliders (moved by more than the threshold) and the check box from the settings.
    void applyControls();
    // Command 103: the check box into the settings and a mode change, or the notice when the
    // window cannot leave full screen.
    void onFullscreen();
    void openCredits();
    // The sliders and their last applied values from the sound manager.
    void readVolumesIntoSliders();

    bool m_fromMission = false;
    int m_returnMode = 0;
    bool m_gameRestarted = false;
    float m_applyTimer = 0.0f;
    float m_musicValue = 70.0f;
    float m_soundValue = 70.0f;
    guiSlider* m_musicSlider = nullptr;
    guiSlider* m_soundSlider = nullptr;
    guiCheckBox* m_fullscreenBox = nullptr;
    std::unique_ptr<cDialog> m_confirmation;
};
