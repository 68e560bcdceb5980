// A button of the battle's base-upgrade panels.
#include "shop/baseupgradebutton.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorialmanager.h"
#include "common/readranges.h"
#include "controls/radialprogressbar.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/guitext.h"

namespace
{
    constexpr int kItemsHint = 8;
}

cBaseUpgradeButton::cBaseUpgradeButton(int id, Engine::iXML* node) : cPackButton(id, node) {}

cBaseUpgradeButton::cBaseUpgradeButton(int id, Engine::iXML* node, const char* childName) : cPackButton(id, node, childName) {}

cBaseUpgradeButton::~cBaseUpgradeButton() = default;

void cBaseUpgradeButton::draw()
{
    // The glow's begin and end calls stay paired even when there is no current face and nothing is
    // drawn between them.
    m_glow->beginRender();
    if (m_current)
    {
        // The face is shifted by m_offset on top of its own position, while the back below is
        // drawn at its own position alone.
        const Engine::cVector2 face = m_current->getPosition() + m_offset;
        m_current->renderAt(face.x, face.y);
        const Engine::cVector2 p = facePoint();
        if (m_showBack)
        {
            if (m_back)
                m_back->renderAt(m_back->getPosition().x, m_back->getPosition().y);
            if (m_progress)
                m_progress->draw();
        }
        drawFaceExtras(p, m_showCaptions);
    }
    m_glow->endRender();
}

// Reads the count back from the caption's text rather than from the profile, so the hint follows
// what is displayed. The count starts at 0, so a button without captions asks for no hint. The
// request is repeated on each update while the number stays above 0.
int cBaseUpgradeButton::update(float)
{
    int count = 0;
    if (!m_captions.empty())
        // The items the caption shows: only whether there are any counts.
        wstringToIntWithin(count, m_captions.front()->getText(), 0, readRanges::kMostAmount);
    if (count > 0)
        if (cTutorialManager* tutorials = getTutorialManager())
            tutorials->createTutorial(kItemsHint);
    return m_id;
}

int cBaseUpgradeButton::getAnchor()
{
    return m_current ? static_cast<int>(m_current->getAnchor()) : 0;
}

// A key that the profile does not hold yet shows as 0. Without a game state or a key name the
// caption keeps its old text.
void cBaseUpgradeButton::showItemCount(int keyIndex)
{
    cGameState* state = getGameState();
    const char* key = getProfileKeyName(keyIndex);
    if (!state || !key || m_captions.size() != 1)
        return;
    m_captions.front()->setText(intToWString(state->getInt(key, 0)));
}

void cBaseUpgradeButton::glow(bool on)
{
    m_glow->setEnabled(on);
}
