// One row of a tournament standings list: the participant's picture in a frame, name, score and
// place (a medal for places 1 to 3, a number otherwise), an optional underline and award, and on
// the player's own row a background and the player's text sizes and positions.
#pragma once

#include "gui/guiobject.h"
#include "rect.h"
#include "social/userdata.h"

#include <memory>
#include <string>
#include <vector>

class gfxSprite;
class gfxWebSprite;
class guiImage;
class guiText;
struct sTournamentUser;

namespace Engine
{
    class iXML;
}

class cFriend : public guiObject
{
public:
    // The row built from its template element, showing the user's name and the score; the
    // picture is fetched from the user's avatar address when it has one.
    cFriend(int command, Engine::iXML* element, int uid, int urank, int uscore, const sUserData& user, int score,
            bool isPlayer);
    ~cFriend() override;

    // The player's background on the player's row, the picture and its frame, then the parts.
    void draw() override;
    // Stores the origin and places the parts again.
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override { return m_position; }
    // Moves the row: every part sits at origin + position + its template position.
    void setPosition(const Engine::cVector2& position) override;
    // Nothing to reload.
    void reload() override {}

    // Takes a standings entry: its ids, score, name and picture (the placeholder without an
    // address).
    void setUser(const sTournamentUser& user);
    void setScore(int score);
    // Places 1 to 3 show their medal, others the number; the same place again changes nothing.
    void setPlace(int place);
    // The award text shows the award; it joins the parts the first time.
    void setAward(int award);
    void setIsPlayer(bool isPlayer) { m_isPlayer = isPlayer; }

    int getUserId() const { return m_userId; }
    int getRank() const { return m_rank; }
    int getEntryScore() const { return m_entryScore; }
    int getScore() const { return m_score; }
    int getPlace() const { return m_place; }
    bool isPlayer() const { return m_isPlayer; }
    const sUserData& getUser() const { return m_user; }
    float getAvatarScale() const { return m_avatarScale; }
    float getFrameScale() const { return m_frameScale; }
    // The parts in drawing order.
    const std::vector<guiObject*>& getParts() const { return m_parts; }
    guiText* getNameText() const { return m_nameText.get(); }
    guiText* getScoreText() const { return m_scoreText.get(); }
    guiText* getPlaceText() const { return m_placeText.get(); }
    guiText* getAwardText() const { return m_awardText.get(); }
    guiImage* getPrizeImage() const { return m_prizeImage.get(); }
    guiImage* getUnderline() const { return m_underline.get(); }
    guiImage* getPlayerBackground() const { return m_playerBackground.get(); }
    gfxWebSprite* getAvatar() const { return m_avatar.get(); }
    gfxSprite* getAvatarFrame() const { return m_avatarFrame.get(); }

protected:
    // The parts from the template (see the constructor).
    void buildRow(Engine::iXML* element, const std::wstring& name, const std::wstring& score, bool isPlayer);

private:
    // Drops a part from the drawing list (when it is there) and appends another unless it is
    // there already.
    void swapPart(guiObject* drop, guiObject* show);

    std::vector<guiObject*> m_parts;
    int m_place = 0;
    int m_score = 0;
    Engine::cVector2 m_position;
    std::unique_ptr<guiText> m_nameText;
    gfxSprite* m_prizeSprite = nullptr;
    std::unique_ptr<guiImage> m_prizeImage;
    std::unique_ptr<guiImage> m_underline;
    std::unique_ptr<guiText> m_placeText;
    std::unique_ptr<guiText> m_awardText;
    bool m_awardShown = false;
    std::unique_ptr<guiText> m_scoreText;
    std::unique_ptr<gfxWebSprite> m_avatar;
    std::unique_ptr<gfxSprite> m_avatarFrame;
    std::unique_ptr<guiImage> m_playerBackground;
    float m_avatarScale = 1.0f;
    float m_frameScale = 1.0f;
    Engine::cRect m_prizeRect;
    int m_userId = 0;
    int m_rank = 0;
    int m_entryScore = 0;
    sUserData m_user{sUserData::kUnknownUser};
    bool m_isPlayer = false;
};
