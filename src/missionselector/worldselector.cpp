// The world selector: the strip of world icons, its paging and taps, and the opening of worlds.
#include "missionselector/worldselector.h"

#include "boundedconvert.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tournamentworld.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/pagemarker.h"
#include "convert.h"
#include "controls/slidepage.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldmaps.h"
#include "textencoding.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Profile key of the page: written when a world is chosen, read by the constructor and by
    // reloadPosition.
    const char* const kLastSelectedPage = "last_selected_page";
    // The notices a tap on a world that cannot be chosen answers with (hints of
    // "common/tooltip.xml"): locked or not reached yet, and coming soon.
    constexpr int kLockedWorldTip = 26;
    constexpr int kComingSoonTip = 27;

    // Bounds of the selector's numbers: far beyond any screen, where the icons' places stay
    // finite and a page's width exact.
    constexpr int kMostIconsPerPage = 1000;
    constexpr float kMostIconsDelta = 10000.0f;
    constexpr float kMostZeroScale = 1.0e6f;
}

// Restores just the page and the world. The icons and the paging do not exist until show runs, and
// update and draw test for that.
cWorldSelector::cWorldSelector(Engine::iXML* layout) : m_layout(layout)
{
    if (cGameState* state = getGameState())
    {
        m_page = static_cast<unsigned int>(state->getInt(kLastSelectedPage, 0));
        m_world = state->getCurrentWorld();
    }
}

cWorldSelector::~cWorldSelector()
{
    hide();
}

// The icons are owned through raw pointers, so they are deleted before the list is cleared. The
// reset paging and widget container are null afterwards, which update and draw accept.
void cWorldSelector::hide()
{
    for (cWorldIcon* icon : m_icons)
        delete icon;
    m_icons.clear();
    m_lockSprite.reset();
    m_gui.reset();
    m_slidePage.reset();
}

// Rebuilds the strip from scratch, so it may be called again without hide. The layout numbers are
// read first, since the page limits and the icons depend on them; the profile is then used to open
// or lock the finished icons.
void cWorldSelector::show()
{
    m_slidePage = std::make_unique<cSlidePage>();
    m_gui = std::make_unique<guiManager>();
    for (cWorldIcon* icon : m_icons)
        delete icon;
    m_icons.clear();
    m_showMarker = false;

    Engine::iXML* selector = findChildNode(m_layout, "world_selector");
    float zeroScale = 0.0f;
    if (selector)
    {
        m_lockSprite = std::make_unique<gfxSprite>(selector, "lock");
        m_comingSoonSprite = std::make_unique<gfxSprite>(selector, "comming_soon");
        m_notAllLevelsSprite = std::make_unique<gfxSprite>(selector, "not_all_levels");
        m_notReachedSprite = std::make_unique<gfxSprite>(selector, "lock_not_opened_levels");
        // Zero, which is also the value without a selector node, turns the shrinking off:
        // cWorldIcon::setPosition then leaves the scale at 1.
        wstringToFloatWithin(zeroScale, selector->getAttribute("icon_zero_scale"), 0.0f, kMostZeroScale);
        // A page holds at least one icon (the page arithmetic divides by this count) and fewer
        // than a screen could show many times over.
        wstringToIntWithin(m_iconsPerPage, selector->getAttribute("icons_per_page"), 1, kMostIconsPerPage);
        m_slidePage->readMotion(selector);
        wstringToFloatWithin(m_iconsDelta, selector->getAttribute("icons_delta"), -kMostIconsDelta, kMostIconsDelta);
        // A page moves by all its icons at once: 3 icons placed 200 apart make a page 600 wide.
        // draw uses the same product to shift the strip.
        m_slidePage->setPageWidth(static_cast<float>(m_iconsPerPage) * m_iconsDelta);
        const std::wstring& sound = selector->getAttribute("sound");
        if (!sound.empty())
            m_slidePage->setSound(Engine::wideToUtf8(sound));
    }

    Engine::iXML* worldsDoc = getExistingXml("game/worlds.xml");
    Engine::iXML* worlds = findChildNode(worldsDoc, "worlds");
    if (worlds)
    {
        cGameState* state = getGameState();
        int count = worlds->getChildCount();
        // The strip stops at the smaller of the two counts, so neither the document nor the game
        // state is asked for a world beyond its own count.
        if (state)
            count = std::min(count, state->getWorldsCount());
        // Pages count from 0: with 7 worlds and 3 icons a page, 6 / 3 gives page 2 as the last. A
        // count of 0 is handled apart, as count - 1 would be negative.
        const unsigned int lastPage = count > 0 ? static_cast<unsigned int>(static_cast<float>(count - 1) / static_cast<float>(m_iconsPerPage)) : 0u;
        m_page = std::min(m_page, lastPage);
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* world = findWorldNodeByIndex(worldsDoc, i);
            // The tournament world (the table's last) is reached from the tournament selector.
            if (!world || getWorldNumber(i) == kTournamentWorldNumber)
                continue;
            // The map file supplies both the mission count, compared with the configured one
            // below, and the star capacity shown on the icon.
            const sWorldMapSummary map = readWorldMapOf(world);
            int configured = map.missions;
            // When the map was not loaded or there is no game state, both counts stay equal, so
            // the world is not marked as lacking levels.
            if (map.loaded && state)
                configured = state->getWorldMissionsCount(i);
            auto* icon = new cWorldIcon(world, zeroScale, selector, i, map.capacity);
            // Coming soon is tested first and so wins over a difference in mission counts.
            if (state && state->isWorldComingSoon(i))
                icon->setState(cWorldIcon::kComingSoon);
            else if (configured != map.missions)
                icon->setState(cWorldIcon::kNotAllLevels);
            else
                icon->setState(cWorldIcon::kOpen);
            // An icon's place in this list serves as its world index in the later passes and in
            // update. Leaving out the tournament world shifts no other icon because it is the last
            // one.
            m_icons.push_back(icon);
        }
    }
    // The world nodes belong to this document, so it has to outlive the loop that builds icons
    // from them.
    releaseXml(worldsDoc);

    // Rounds up so that a partly filled page counts: 7 icons at 3 a page make 3 pages. The
    // division is done in floats, since an integer one would drop the remainder before the
    // rounding.
    const int pages = static_cast<int>(std::ceil(static_cast<float>(m_icons.size()) / static_cast<float>(m_iconsPerPage)));
    m_slidePage->m_pageCount = pages;
    // The dots are read from "world_selector": without it the strip has no page marker.
    if (pages >= 2 && selector)
    {
        m_showMarker = true;
        m_pageMarker = std::make_unique<cPageMarker>(selector);
        m_pageMarker->m_pageCount = pages;
    }
    m_slidePage->setCurrentPage(static_cast<int>(m_page));
    // Unlocking comes first and gives the opened world's first mission state 1. The locking pass
    // then finds that mission reached and leaves the world open.
    unlockReachedWorlds();
    lockUnreachedWorlds();
    // One line a world: what the strip offers after the reached worlds opened and the rest locked.
    for (size_t i = 0; i < m_icons.size(); ++i)
        Engine::debugLog("world selector: world index %d, state %d, stars \"%s\"", static_cast<int>(i), m_icons[i]->getState(),
                         Engine::wideToUtf8(m_icons[i]->getStarsText()).c_str());
}

// Walks the worlds in order and opens the successor of each one whose missions all have a nonzero
// state. The result goes to the icons and to the profile, so it lasts beyond this screen.
void cWorldSelector::unlockReachedWorlds()
{
    cGameState* state = getGameState();
    if (m_icons.empty() || !state)
        return;
    for (size_t a = 0; a < m_icons.size(); ++a)
    {
        const int index = static_cast<int>(a);
        const int number = getWorldNumber(index);
        const int missions = getConfiguredMissionCount(index);
        // Starts true and is cleared by the first mission with state 0, which also ends the loop.
        // With no configured missions it stays true.
        bool reached = true;
        for (int m = 0; m < missions && reached; ++m)
            reached = getMissionState(number, m) != 0;
        if (!reached || a + 1 >= m_icons.size())
            continue;
        m_icons[a + 1]->setState(cWorldIcon::kOpen);
        const int next = getWorldNumber(index + 1);
        // Just a state of 0 is raised to 1, so progress already made in the next world is not
        // overwritten.
        if (getMissionState(next, 0) == 0)
            setMissionState(next, 0, 1);
        const char* unlocked = getProfileKeyName(kKeyUnlockedWorlds);
        // The stored value is raised but not lowered here: opening world number 2 stores 3, and a
        // profile that already holds 5 keeps it.
        if (state->getInt(unlocked, 0) < next + 1)
            state->setInt(unlocked, next + 1);
        state->save();
    }
}

void cWorldSelector::lockUnreachedWorlds()
{
    cGameState* state = getGameState();
    if (m_icons.size() < 2 || !state)
        return;
    // Starts at the second icon, because the first world has no predecessor to finish and must
    // stay available to a new player.
    for (size_t a = 1; a < m_icons.size(); ++a)
    {
        const int index = static_cast<int>(a);
        const int number = getWorldNumber(index);
        const int missions = getConfiguredMissionCount(index);
        bool reached = false;
        // One mission is enough to count the world as reached. Earned stars count too, even where
        // the mission's state is not positive.
        for (int m = 0; m < missions && !reached; ++m)
            reached = getMissionState(number, m) > 0 || getMissionStars(number, m) > 0;
        if (!reached)
            m_icons[a]->setState(cWorldIcon::kUnreached);
    }
}

// Works on the icons of the strip, so show has to run first; the number of icons is what gets
// stored as the unlocked count.
void cWorldSelector::openAllWorlds()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    state->setInt(getProfileKeyName(kKeyUnlockedWorlds), static_cast<int>(m_icons.size()));
    for (size_t a = 0; a < m_icons.size(); ++a)
    {
        m_icons[a]->setState(cWorldIcon::kOpen);
        const int index = static_cast<int>(a);
        const int number = getWorldNumber(index);
        const int missions = getConfiguredMissionCount(index);
        for (int m = 0; m < missions; ++m)
        {
            const int missionState = getMissionState(number, m);
            // States other than 0 and -1 are kept, so missions the player has already advanced in
            // do not fall back to 1.
            if (missionState == 0 || missionState == -1)
                setMissionState(number, m, 1);
        }
    }
}

void cWorldSelector::reloadPosition()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    m_page = static_cast<unsigned int>(state->getInt(kLastSelectedPage, 0));
    m_world = state->getCurrentWorld();
    // Without a built strip the page is just remembered; show hands it to the paging later.
    if (m_slidePage)
        m_slidePage->setCurrentPage(static_cast<int>(m_page));
}

// Input is offered in a fixed order: the widgets first, then the paging, and at last the icons.
// Each stage that takes the input returns 0, so one touch cannot both press a button or drag the
// strip and choose a world.
int cWorldSelector::update(float dt)
{
    playMenuMusic(true);
    musicHook(false);
    if (m_gui)
    {
        bool captured = false;
        m_gui->update(dt, &captured);
        if (captured)
            return 0;
    }
    if (!m_slidePage)
        return 0;
    // While the strip is still moving or held, no tap is looked up, so a drag that ends over an
    // icon does not open it at once.
    if (m_slidePage->update(dt) || m_slidePage->isDragging())
        return 0;
    Engine::cVector2 tap;
    if (!m_slidePage->getTapPosition(&tap))
        return 0;
    for (size_t i = 0; i < m_icons.size(); ++i)
    {
        cWorldIcon* icon = m_icons[i];
        const int state = icon->getState();
        // A world lacking some levels can be chosen like an open one. The hit test relies on the
        // place and scale that draw last gave the icon.
        if ((state != cWorldIcon::kOpen && state != cWorldIcon::kNotAllLevels) || !icon->isInside(tap))
            continue;
        // The page and the world are stored before 1 is returned, so the caller can read the new
        // current world at once and reloadPosition can bring the player back here.
        m_page = static_cast<unsigned int>(m_slidePage->getCurrentPage());
        m_world = static_cast<int>(i);
        if (cGameState* game = getGameState())
        {
            game->setInt(kLastSelectedPage, static_cast<int>(m_page));
            game->setCurrentWorld(m_world);
        }
        return 1;
    }
    // A world that cannot be chosen answers the tap with a notice of why.
    for (cWorldIcon* icon : m_icons)
    {
        const int state = icon->getState();
        if (state == cWorldIcon::kOpen || state == cWorldIcon::kNotAllLevels || !icon->isInside(tap))
            continue;
        if (cToolTip* tip = getToolTip())
            tip->requestTip(state == cWorldIcon::kComingSoon ? kComingSoonTip : kLockedWorldTip, tap, false, true);
        // One notice answers a tap, even if neighbouring icons overlap at that point.
        break;
    }
    return 0;
}

// An open world has no overlay and falls to the default. A sprite that was not built, as without a
// selector node, is skipped as well.
void cWorldSelector::drawOverlay(int state, float x, float y, float scale)
{
    gfxSprite* overlay = nullptr;
    switch (state)
    {
    case cWorldIcon::kLocked: overlay = m_lockSprite.get(); break;
    case cWorldIcon::kComingSoon: overlay = m_comingSoonSprite.get(); break;
    case cWorldIcon::kNotAllLevels: overlay = m_notAllLevelsSprite.get(); break;
    case cWorldIcon::kUnreached: overlay = m_notReachedSprite.get(); break;
    default: break;
    }
    if (overlay)
        overlay->renderTransformed(x, y, 0.0f, scale, scale);
}

void cWorldSelector::draw()
{
    const float width = static_cast<float>(gfxRenderer::getScreenWidth());
    const float height = static_cast<float>(gfxRenderer::getScreenHeight());
    const float d = m_iconsDelta;
    const float n = static_cast<float>(m_iconsPerPage);
    // Without paging the strip is laid out as page 0 with no offset.
    const int page = m_slidePage ? m_slidePage->getCurrentPage() : 0;
    const float offset = m_slidePage ? m_slidePage->getOffset() : 0.0f;
    if (m_showMarker && m_pageMarker)
        m_pageMarker->m_currentPage = page;
    // Centres the current page's icons, then shifts the strip by whole pages and by the drag. With
    // width 1024, 3 icons a page, distance 200 and page 1, x starts at 312 - 600 = -288, so the
    // fourth icon lands at 312 and the fifth at the centre, 512.
    float x = (width - (n - 1.0f) * d) * 0.5f - n * d * static_cast<float>(page) + offset;
    const float y = height * 0.5f;
    for (cWorldIcon* icon : m_icons)
    {
        // Placing the icon computes its scale, so it has to come before the drawing and before the
        // overlay, which is drawn at the same scale.
        icon->setPosition(Engine::cVector2(x, y));
        icon->draw();
        drawOverlay(icon->getState(), x, y, icon->getScale());
        x += d;
    }
    if (m_showMarker && m_pageMarker)
        m_pageMarker->render();
    if (m_gui)
        m_gui->draw();
}
