// The result dialog of a tournament mission: the mission's score and stars, the tournament's
// ranking, two share buttons that pay a share bonus once per result, and a resume button that
// continues the survival mission for a price with some lives and security strikes. Its layout is
// "game/tournament_over.xml"; the battle that ends the mission hosts it.
#pragma once

#include "controls/dialog.h"

#include <string>

class guiButtonEx;
class guiText;

class cTournamentOver : public cDialog
{
public:
    using tResumeCallback = void (*)(void* userData);

    // Loads "game/tournament_over.xml" and builds the widgets (the document is given back once
    // read); without the document the dialog stays unloaded and finishes on its first input step.
    cTournamentOver();
    ~cTournamentOver() override;

    // The mission's result (score, stars, waves and one value the dialog does not use): fills the
    // texts and the share bonus, disables the resume and left buttons, and lets both shares pay
    // again.
    void setResult(int score, int stars, int waves, int extra = 0);
    // Rebuilds the ranking list from the tournament event manager (empty without one).
    void refreshRanking();
    void setResumeCallback(tResumeCallback callback, void* userData);

    // Resuming's terms from the layout's "resume_survival_settings" (0 when missing).
    int getLifes() const { return m_lifes; }
    int getPrice() const { return m_price; }
    int getSecurityStrike() const { return m_securityStrike; }

    // True once the dialog has finished: resume (after its callback), or any other control but
    // the share buttons.
    bool processInput(float dt) override;
    // Stores the shown flag only.
    void show(bool shown) override;

    // The share bonus of the current result, in stars.
    static int getShareBonus();

private:
    void shareOnFacebook();
    void shareOnTwitter();

    tResumeCallback m_resumeCallback = nullptr;
    void* m_resumeUserData = nullptr;
    guiText* m_scoreText = nullptr;
    guiText* m_starsText = nullptr;
    guiButtonEx* m_facebookButton = nullptr;
    guiButtonEx* m_twitterButton = nullptr;
    guiButtonEx* m_resumeButton = nullptr;
    std::wstring m_facebookText;
    std::wstring m_facebookUrl;
    std::wstring m_twitterText;
    int m_lifes = 0;
    int m_securityStrike = 0;
    int m_price = 0;
    // The layout gave resuming's terms; without them the resume button stays disabled.
    bool m_hasResumeSettings = false;
    int m_missionResult[4] = {};
    std::wstring m_starsTemplate;
    std::wstring m_scoreTemplate;
};

// Completion of the over dialog's social-network share: pays the share bonus once per result.
void onFacebookShared(int success);
// Completion of the over dialog's tweet: pays the share bonus once per result.
void onTwitterShared(bool success);
