// The main menu screen (application mode 1): a background with particle effects, the logo and
// the menu's buttons; it opens the credits, the profiles and create-profile dialogs, the
// achievements, the more-games slider and the resume question over itself, makes the player
// create a first profile, fetches the gift message and runs the first-run performance test. Its
// update answers 0 (stay), 1 (options) or 2 (play).
#pragma once

#include "common/loader/screen.h"
#include "mainmenu/giftmessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cAchievements;
class cBackground;
class cCreateProfile;
class cDialog;
class cMoregames;
class cPerformanceTest;
class cProfiles;
class cStarsDialog;
class gfxSprite;
class guiImage;
class guiManager;
class guiText;
namespace Engine
{
    class iHttpTransport;
    struct sHttpResult;
}

class cMainMenu : public cScreen
{
public:
    // Command ids of the buttons.
    enum eCommand
    {
        kCredits = 1,
        kOptions = 2,
        kPlay = 3,
        kSubscribe = 4,
        kProfiles = 5,
        kAchievements = 6,
        kExit = 7,
        kMoreGames = 10,
        kMessageCenter = 11,
    };

    // Reads the precache folders of "main_menu", the performance setting, and installs the
    // menu's hooks below it (the profile button, the damaged-profile notice, the message box).
    cMainMenu();
    ~cMainMenu() override;

    // Precaching behind the loading bar, and the "show_mainmenu" report.
    void enter() override;
    // One loading step; once everything is loaded the screen is built (once per entry). Every
    // call runs the first-profile check.
    bool loadPending() override;
    // Gives the textures back and deletes the screen's widgets; the dialogs stay.
    void unloadAll() override;
    int update(float dt) override;
    // The performance test's step, then the screen and the views over it.
    void draw() override;
    void afterLoad() override;
    void onUnloaded() override;

    // The current profile's name on the profiles button (empty without a profile).
    void refreshProfileButton();
    // The resume question over the menu.
    void showResumeDialog();
    // The resume question's buttons: keep the save, or delete it.
    static void onResumeConfirmed(void* menu);
    static void onResumeDeclined(void* menu);
    // After the profiles dialog: a new profile when none is usable.
    void onProfilesClosed();
    // The options restarted the profile. Nothing in the menu depends on it: the profile's name
    // stays, and the menu's state is read again when it is next entered.
    void onProfileChanged() {}

    // Asks the message server ("network"/"gift_messages_url") for a gift message, unless a
    // request is out already or no address is set.
    void sendGiftRequest();
    // The server's answer: a message is shown, its gift paid at once and the progress saved.
    void onGiftMessages(std::vector<uint8_t>& answer, const Engine::sHttpResult& result);
    bool hasGiftRequest() const { return m_giftTransport != nullptr; }
    // True once the request of this entry has had its answer, whatever the answer held.
    bool isGiftAnswered() const { return m_giftAnswered; }
    cDialog* getGiftDialog() const;
    const std::string& getPendingGift() const { return m_pendingGift; }
    cAchievements* getAchievements() const { return m_achievements.get(); }
    cMoregames* getMoreGames() const { return m_moreGames.get(); }

    const std::wstring& getDefaultProfileName() const { return m_defaultProfileName; }
    guiManager* getButtons() const { return m_buttons.get(); }
    cProfiles* getProfiles() const { return m_profiles.get(); }
    cCreateProfile* getCreateProfile() const { return m_createProfile.get(); }
    cDialog* getResumeDialog() const { return m_resumeDialog.get(); }
    cPerformanceTest& getPerformanceTest() { return *m_performanceTest; }

    // The menu alive now, or null.
    static cMainMenu* getInstance();

private:
    // Building steps 2 to 6 from "mainmenu/mainmenu.xml".
    void build();
    // The create-profile dialog in its first-profile form, over everything, while one is needed.
    void openFirstProfileDialog();
    // The play command: 2 to go to the selection screen, 0 otherwise.
    int play();
    // Input of the open view, when one is open; true when a view took it.
    bool updateViews(float dt);
    void runCommand(int command, int& code);
    // The gift message closed: its notices, one per paid item.
    void closeGiftDialog();
    // Shows a gift message and pays its gift into the open profile, saved at once.
    void presentGift(const sGiftMessage& message);
    // A gift held while no profile of the player's exists is shown and paid once one does.
    void presentHeldGift();

    std::wstring m_defaultProfileName = L"Player";
    std::unique_ptr<cBackground> m_background;
    std::unique_ptr<cBackground> m_foreground;
    std::unique_ptr<guiImage> m_backgroundImage;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<gfxSprite> m_logo;
    std::unique_ptr<gfxSprite> m_logoText;
    std::unique_ptr<guiText> m_logoCaption;
    std::unique_ptr<cProfiles> m_profiles;
    std::unique_ptr<cCreateProfile> m_createProfile;
    std::unique_ptr<cDialog> m_resumeDialog;
    std::unique_ptr<cPerformanceTest> m_performanceTest;
    std::unique_ptr<cAchievements> m_achievements;
    std::unique_ptr<cMoregames> m_moreGames;
    std::unique_ptr<Engine::iHttpTransport> m_giftTransport;
    std::unique_ptr<cStarsDialog> m_giftDialog;
    // The gift list of the message shown, kept until it is closed.
    std::string m_pendingGift;
    bool m_giftAnswered = false;
    // A gift answered before the player has made a profile (the placeholder open, the
    // first-profile form up): it waits for the profile the player makes.
    std::unique_ptr<sGiftMessage> m_heldGift;
    bool m_built = false;
};
