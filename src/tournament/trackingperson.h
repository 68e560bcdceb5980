// During a tournament mission: the participant the player is chasing (picture in a frame), the
// player's score so far, and a bar that fills as the score nears that participant's; passing the
// participant moves on to the next one above.
#pragma once

#include "rect.h"
#include "tournament/tournamentparticipant.h"

#include <memory>
#include <string>
#include <vector>

class gfxFont;
class gfxSprite;
class gfxWebSprite;

namespace Engine
{
    class iXML;
}

class cTrackingPerson
{
public:
    // Built from the named element of the layout node ("anchor", "position" and the children
    // "avatar_person", "avatar_frame", "player_score", "progress_bar_background",
    // "progress_bar_overlay"); without the element the widget has no parts and draws nothing.
    cTrackingPerson(Engine::iXML* layout, const std::string& elementName);
    virtual ~cTrackingPerson();
    cTrackingPerson(const cTrackingPerson&) = delete;
    cTrackingPerson& operator=(const cTrackingPerson&) = delete;

    // Takes the standings from the tournament event manager and shows the participant just
    // above the player, an empty bar and the score 0. Without standings: no picture, no rival.
    void start();
    // The player's score: passes every participant it beats and fills the bar towards the
    // rival's score; nothing for the same score or without standings.
    void setScore(int score);
    // The bar's back, the bar, the picture, the score and the frame.
    void draw();
    // The picture fetches that address.
    void setAvatarUrl(const std::string& address);
    void setRivalScore(int score) { m_rivalScore = score; }

    // The address the picture was last asked to fetch.
    const std::string& getAvatarUrl() const { return m_avatarUrl; }
    int getRivalScore() const { return m_rivalScore; }
    int getScore() const { return m_score; }
    // The index of the chased participant in the standings; -1 when none.
    int getRivalIndex() const { return m_rivalIndex; }
    int getPlayerId() const { return m_playerId; }
    const std::vector<sTournamentParticipant>& getParticipants() const { return m_participants; }
    const Engine::cRect& getBarRect() const { return m_barRect; }
    gfxFont* getScoreFont() const { return m_scoreFont.get(); }
    gfxSprite* getBarBackground() const { return m_barBackground.get(); }
    gfxSprite* getBarOverlay() const { return m_barOverlay.get(); }
    gfxWebSprite* getAvatar() const { return m_avatar.get(); }
    gfxSprite* getAvatarFrame() const { return m_avatarFrame.get(); }

private:
    // The overlay shows that share (0 to 1) of the full bar from its left edge.
    void showProgress(float share);

    int m_rivalScore = 0;
    int m_score = 0;
    std::unique_ptr<gfxFont> m_scoreFont;
    std::unique_ptr<gfxSprite> m_barBackground;
    std::unique_ptr<gfxSprite> m_barOverlay;
    std::unique_ptr<gfxWebSprite> m_avatar;
    std::unique_ptr<gfxSprite> m_avatarFrame;
    Engine::cRect m_barRect;
    Engine::cVector2 m_position;
    std::vector<sTournamentParticipant> m_participants;
    int m_rivalIndex = -1;
    int m_playerId = 0;
    std::string m_avatarUrl;
};
