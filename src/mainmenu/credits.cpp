// The credits' scrolling, closing and achievement progress.
#include "mainmenu/credits.h"

#include "common/shellaccess.h"
#include "common/xmlrelease.h"
#include "common/readranges.h"
#include "controls/notification.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "ui/appeareffect.h"
#include "ui/guiscissors.h"
#include "mathutil.h"
#include "xml/xml.h"

namespace
{
    // Moves the authors' list up by speed times frame time and turns the distance moved into a
    // percentage when the dialog hides. The constructor's load builds the widgets through
    // createChild, which keeps the list and its height; update then advances m_scrolled and places
    // the list relative to m_authorsStart. Both the close button and the end of the list finish in
    // hide, which reports the share and resets the scroll for the next showing.
    const char* const kLayout = "mainmenu/credits.xml";
    const char* const kClose = "close";
    cCredits* s_credits = nullptr;
}

cCredits* getCredits()
{
    return s_credits;
}

cCredits::cCredits()
{
    s_credits = this;
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cCredits, layout not found: %s", kLayout);
        return;
    }
    // Must come before the lines below: m_authors is set in createChild while the layout loads,
    // and the start position is read from it.
    load(document);
    if (m_authors)
        m_authorsStart = m_authors->getPosition();
    m_closeId = getChildId(kClose);
    setCloseButtonId(m_closeId);
}

cCredits::~cCredits()
{
    if (s_credits == this)
        s_credits = nullptr;
}

guiObject* cCredits::createChild(Engine::iXML* node, const std::string& type)
{
    if (guiObject* widget = cTemplateDialog::createChild(node, type))
        return widget;
    if (type == "scissors")
        return new cGuiScissors(getNextChildId(), node);
    if (type == "authors")
    {
        auto* authors = new guiUnion(getNextChildId());
        authors->load(node);
        // Screen units a second the authors scroll by.
        wstringToFloatWithin(m_speed, node->getAttribute("speed"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        m_authorsHeight = authors->getSize()[1];
        m_authors = authors;
        return authors;
    }
    return nullptr;
}

int cCredits::watchedPercent(float scrolled, int height)
{
    if (height <= 0)
        return -1;
    // Scrolling 150 units of a 600-unit list gives 25.
    return Engine::truncateToInt(scrolled * 100.0f / static_cast<float>(height));
}

void cCredits::show()
{
    cTemplateDialog::show();
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_credits", static_cast<const char*>(nullptr));
}

void cCredits::hide()
{
    cTemplateDialog::hide();
    if (m_authors)
        m_authors->setPosition(m_authorsStart);
    // Taken before m_scrolled is zeroed below, otherwise the share would come out as 0. The -1 of
    // a list without height skips the achievement.
    const int percent = watchedPercent(m_scrolled, m_authorsHeight);
    if (cNotification* notification = getNotification(); notification && percent >= 0)
        notification->setAchievementProgress(kAchievementKind, static_cast<float>(percent));
    m_scrolled = 0.0f;
}

int cCredits::update(float dt)
{
    const int result = cTemplateDialog::update(dt);
    if (result != 0 && result == m_closeId)
        hide();
    // A disappearing dialog has been hidden already: it scrolls no further.
    const bool leaving = m_appearEffect && m_appearEffect->isDisappearing();
    // Without the leaving test, the frame that handled the close button would start scrolling
    // again from the top while the dialog disappears.
    if (isEnabled() && !m_paused && !leaving && m_authors)
    {
        m_scrolled += m_speed * dt;
        m_authors->setPosition(Engine::cVector2(m_authorsStart.x, m_authorsStart.y - m_scrolled));
        if (m_scrolled > static_cast<float>(m_authorsHeight))
            hide();
    }
    return result;
}
