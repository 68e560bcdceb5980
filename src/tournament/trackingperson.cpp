// The tracking person: the rival's picture, the player's score and the bar towards the rival's
// score, moving up the standings as the player's score passes them.
#include "tournament/trackingperson.h"

#include "common/xmldocuments.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxwebsprite.h"
#include "tournament/tournamenteventmanager.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>

namespace
{
    // Moves a part by the widget's position and gives it the widget's anchor.
    void place(gfxObject& part, const Engine::cVector2& position, uint32_t anchor)
    {
        part.setPosition(part.getPosition() + position);
        part.setAnchor(anchor);
    }
}

cTrackingPerson::cTrackingPerson(Engine::iXML* layout, const std::string& elementName)
{
    Engine::iXML* element = layout ? findXmlChild(layout, elementName.c_str()) : nullptr;
    if (!element)
        return;
    unsigned int anchor = 0;
    // A kind compared only for equality.
    wstringToUIntWithin(anchor, element->getAttribute("anchor"), 0, std::numeric_limits<unsigned int>::max());
    float position[2] = {0.0f, 0.0f};
    wstringToFloat2Within(position, element->getAttribute("position"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_position = Engine::cVector2(position[0], position[1]);
    m_avatar = std::make_unique<gfxWebSprite>(element, "avatar_person");
    m_avatarFrame = std::make_unique<gfxSprite>(element, "avatar_frame");
    m_scoreFont = std::make_unique<gfxFont>(element, "player_score");
    m_barBackground = std::make_unique<gfxSprite>(element, "progress_bar_background");
    m_barOverlay = std::make_unique<gfxSprite>(element, "progress_bar_overlay");
    for (gfxObject* part : std::initializer_list<gfxObject*>{m_avatar.get(), m_avatarFrame.get(), m_scoreFont.get(), m_barBackground.get(),
                                                             m_barOverlay.get()})
        place(*part, m_position, anchor);
    m_barOverlay->getRect(m_barRect);
}

cTrackingPerson::~cTrackingPerson()
{
    m_participants.clear();
    m_avatarFrame.reset();
    m_avatar.reset();
    m_barOverlay.reset();
    m_barBackground.reset();
    m_scoreFont.reset();
}

void cTrackingPerson::start()
{
    m_participants.clear();
    m_rivalIndex = -1;
    if (const cTournamentEventManager* manager = cTournamentEventManager::getInstance())
    {
        int place = 0;
        manager->getPlayerPlace(m_participants, place, m_playerId);
        // The participant just above the player; nobody to chase without standings.
        if (!m_participants.empty())
            m_rivalIndex = std::max(place - 1, 0);
    }
    m_rivalScore = 0;
    if (m_rivalIndex >= 0)
    {
        const sTournamentParticipant& rival = m_participants[static_cast<size_t>(m_rivalIndex)];
        setAvatarUrl(cTournamentEventManager::getInstance()->getUserAvatarUrl(rival.id));
        m_rivalScore = rival.score;
    }
    m_score = 0;
    showProgress(0.0f);
    if (m_scoreFont)
        m_scoreFont->setText(L"0");
}

void cTrackingPerson::setScore(int score)
{
    if (score == m_score || m_participants.empty())
        return;
    if (m_rivalIndex != -1 && score > m_rivalScore)
    {
        while (m_rivalIndex >= 0 && score > m_participants[static_cast<size_t>(m_rivalIndex)].score)
            --m_rivalIndex;
        const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
        if (m_rivalIndex > 0)
        {
            const sTournamentParticipant& rival = m_participants[static_cast<size_t>(m_rivalIndex)];
            if (manager)
                setAvatarUrl(manager->getUserAvatarUrl(rival.id));
            m_rivalScore = rival.score;
        }
        else if (manager)
        {
            // At the top: the player's own picture, and the last rival's score stays the goal.
            std::string own = manager->getUserAvatarUrl(m_playerId);
            if (own.empty())
                own = manager->m_player.user.avatar;
            setAvatarUrl(own);
        }
    }
    m_score = score;
    if (m_scoreFont)
        m_scoreFont->setText(intToWString(score));
    // A rival without points is reached at once.
    const float share = m_rivalScore > 0 ? static_cast<float>(score) / static_cast<float>(m_rivalScore) : 1.0f;
    showProgress(share);
}

void cTrackingPerson::showProgress(float share)
{
    if (!m_barOverlay)
        return;
    Engine::cRect rect = m_barRect;
    // x, y, width, height: the bar fills from its left edge.
    rect.right = m_barRect.right * std::clamp(share, 0.0f, 1.0f);
    m_barOverlay->setRect(rect);
}

void cTrackingPerson::setAvatarUrl(const std::string& address)
{
    m_avatarUrl = address;
    if (m_avatar)
        m_avatar->setUrl(address);
}

void cTrackingPerson::draw()
{
    if (!m_avatar)
        return;
    m_barBackground->render();
    m_barOverlay->render();
    // No rival, no picture.
    if (!m_participants.empty())
        m_avatar->render();
    m_scoreFont->render();
    m_avatarFrame->render();
}
