// The standings row: a participant's picture, name, score and place, drawn relative to the row.
#include "tournament/friendrow.h"

#include "common/xmldocuments.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "events/tournamenteventinfo.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Upper limit for each factor read by readScale, which covers the avatar scale as well as the
    // two text scales.
    constexpr float kMostFontScale = 100.0f;

    Engine::cVector2 readPoint(Engine::iXML* node, const char* key)
    {
        // Both floats are set before the parse, so the point is built from defined values whatever
        // the attribute holds.
        float values[2] = {0.0f, 0.0f};
        wstringToFloat2Within(values, node->getAttribute(key), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        return Engine::cVector2(values[0], values[1]);
    }

    // The font scale of the player's texts; a template without one keeps the template's size.
    float readScale(Engine::iXML* node, const char* key)
    {
        float scale = 1.0f;
        wstringToFloatWithin(scale, node->getAttribute(key), 0.0f, kMostFontScale);
        return scale;
    }
}

// The row shows score, while uscore is only kept for getEntryScore: with uscore 500 and score 650
// the text reads "650". A later setUser replaces both with the entry's own uscore. The picture
// address is set after buildRow because m_avatar exists only once the template has supplied an
// "avatar" element.
cFriend::cFriend(int command, Engine::iXML* element, int uid, int urank, int uscore, const sUserData& user, int score, bool isPlayer)
    : guiObject(command), m_score(score), m_userId(uid), m_rank(urank), m_entryScore(uscore), m_user(user), m_isPlayer(isPlayer)
{
    buildRow(element, Engine::utf8ToWide(user.name), intToWString(score), isPlayer);
    if (m_avatar && !user.avatar.empty())
        m_avatar->setUrl(user.avatar);
}

cFriend::~cFriend()
{
    // The parts only point at the widgets the row owns.
    m_parts.clear();
}

// Creates the widgets and fixes the drawing order, since draw walks m_parts from front to back. A
// null element leaves every widget null, which is why the other methods test their pointers before
// use.
void cFriend::buildRow(Engine::iXML* element, const std::wstring& name, const std::wstring& score, bool isPlayer)
{
    if (!element)
        return;
    if (findXmlChild(element, "avatar"))
        m_avatar = std::make_unique<gfxWebSprite>(element, "avatar");
    if (findXmlChild(element, "avatar_frame"))
        m_avatarFrame = std::make_unique<gfxSprite>(element, "avatar_frame");
    if (findXmlChild(element, "underline"))
    {
        m_underline = std::make_unique<guiImage>(0, element, "underline");
        // Added ahead of the name and score, so the line is drawn beneath the texts.
        m_parts.push_back(m_underline.get());
    }
    if (findXmlChild(element, "prize_place"))
    {
        m_prizeImage = std::make_unique<guiImage>(0, element, "prize_place");
        // A borrowed pointer into m_prizeImage, valid as long as that image lives. The rectangle
        // saved here stays untouched, and setPlace derives each medal from it, so repeated place
        // changes don't add up their shifts.
        m_prizeSprite = m_prizeImage->getSprite();
        if (m_prizeSprite)
            m_prizeSprite->getRect(m_prizeRect);
    }
    if (findXmlChild(element, "player_bg"))
        m_playerBackground = std::make_unique<guiImage>(0, element, "player_bg");
    m_nameText = std::make_unique<guiText>(0, element, "user_name");
    m_nameText->setText(name);
    m_scoreText = std::make_unique<guiText>(0, element, "score");
    m_scoreText->setText(score);
    // Not added to m_parts here: the number or the medal joins the list only when setPlace picks
    // one of them.
    m_placeText = std::make_unique<guiText>(0, element, "place");
    if (findXmlChild(element, "award"))
        m_awardText = std::make_unique<guiText>(0, element, "award");
    // These sizes and positions are applied only while building. A later setIsPlayer affects
    // whether the background is drawn, but doesn't restyle the texts or the picture.
    if (isPlayer)
    {
        const float textScale = readScale(element, "scale_player");
        for (guiText* text : {m_nameText.get(), m_scoreText.get()})
            if (gfxFont* font = text->getFont())
                font->setMultiplier(textScale);
        m_nameText->setPosition(readPoint(element, "player_name_position"));
        m_scoreText->setPosition(readPoint(element, "player_score_position"));
        m_avatarScale = readScale(element, "scale_avatar");
        m_frameScale = m_avatarScale;
    }
    m_parts.push_back(m_nameText.get());
    m_parts.push_back(m_scoreText.get());
}

// Refills an existing row without rebuilding its widgets. Place, award and the player flag keep
// their values, so the caller updates those separately.
void cFriend::setUser(const sTournamentUser& user)
{
    m_userId = user.uid;
    m_rank = user.urank;
    m_entryScore = user.uscore;
    m_user = user.user;
    setScore(user.uscore);
    if (m_nameText)
        m_nameText->setText(Engine::utf8ToWide(m_user.name));
    if (!m_avatar)
        return;
    // Without the placeholder, a row reused for somebody with no picture would go on showing the
    // previous participant's.
    if (m_user.avatar.empty())
        m_avatar->showPlaceholder();
    else
        m_avatar->setUrl(m_user.avatar);
}

void cFriend::setScore(int score)
{
    m_score = score;
    if (m_scoreText)
        m_scoreText->setText(intToWString(score));
}

void cFriend::setPlace(int place)
{
    // m_place starts at 0, so setPlace(0) on a fresh row returns here and neither number nor medal
    // appears.
    if (place == m_place)
        return;
    m_place = place;
    if (place >= 1 && place <= 3)
    {
        if (m_prizeSprite)
        {
            // Works on a copy of the saved rectangle. With left 0 and width 40, place 1 stays at 0
            // and place 3 moves to 0 + 2 * 40 = 80.
            Engine::cRect rect = m_prizeRect;
            // The strip holds the three medals side by side: x and width are the rect's left and right.
            rect.left += static_cast<float>(place - 1) * rect.right;
            m_prizeSprite->setRect(rect);
        }
        swapPart(m_placeText.get(), m_prizeImage.get());
    }
    else
    {
        if (m_placeText)
            m_placeText->setText(intToWString(place));
        swapPart(m_prizeImage.get(), m_placeText.get());
    }
}

void cFriend::setAward(int award)
{
    if (!m_awardText)
        return;
    m_awardText->setText(intToWString(award));
    // The first award brings the text into the row; later ones only change what it shows.
    if (!m_awardShown)
    {
        m_awardShown = true;
        m_awardText->setOffset(m_offset + m_position);
        m_parts.push_back(m_awardText.get());
    }
}

// Either pointer may be null, which skips that half. Removal keeps the order of the remaining
// parts, the newcomer is drawn last, and the search prevents a part from being listed and drawn
// twice.
void cFriend::swapPart(guiObject* drop, guiObject* show)
{
    if (drop)
        m_parts.erase(std::remove(m_parts.begin(), m_parts.end(), drop), m_parts.end());
    if (show && std::find(m_parts.begin(), m_parts.end(), show) == m_parts.end())
    {
        show->setOffset(m_offset + m_position);
        m_parts.push_back(show);
    }
}

void cFriend::draw()
{
    if (m_isPlayer && m_playerBackground)
        m_playerBackground->draw();
    if (m_avatar)
    {
        // setPosition doesn't pass the origin to the picture, so it is added here on each draw.
        // The frame shares this point and is drawn only when there is a picture.
        const Engine::cVector2 p = m_avatar->getPosition() + m_offset + m_position;
        m_avatar->renderTransformed(p.x, p.y, 0.0f, m_avatarScale, m_avatarScale);
        if (m_avatarFrame)
            m_avatarFrame->renderTransformed(p.x, p.y, 0.0f, m_frameScale, m_frameScale);
    }
    for (guiObject* part : m_parts)
        if (part->isVisible())
            part->draw();
}

void cFriend::setOffset(const Engine::cVector2& offset)
{
    // The base call has to come first, because setPosition reads m_offset to compute the new
    // origin.
    guiObject::setOffset(offset);
    setPosition(m_position);
}

// With offset (100, 50) and position (0, 40) the origin is (100, 90). Hidden medals, numbers and
// awards get it too, and optional widgets the template lacks are skipped.
void cFriend::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    const Engine::cVector2 origin = m_offset + position;
    if (m_playerBackground)
        m_playerBackground->setOffset(origin);
    // Every part the row owns, drawn now or later, sits relative to the row.
    for (guiObject* part : {static_cast<guiObject*>(m_underline.get()), static_cast<guiObject*>(m_prizeImage.get()),
                            static_cast<guiObject*>(m_nameText.get()), static_cast<guiObject*>(m_scoreText.get()),
                            static_cast<guiObject*>(m_placeText.get()), static_cast<guiObject*>(m_awardText.get())})
        if (part)
            part->setOffset(origin);
}
