// The next-mission results dialog.
#include "game/mission/nextmission.h"

#include "common/gamesoundmanager.h"
#include "common/placeholders.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/xmlrelease.h"
#include "config/stringmanager.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "game/animatedtext.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    // The statistic line revealed last and its counter.
    int g_lastLine = 100;
    // Non-owning: the widget lives in the dialog's m_gui. Like g_lastLine it is shared by every
    // dialog of this class, so the destructor has to drop it before its widget goes.
    cAnimatedText* g_lastCounter = nullptr;

    // Null for a null node as well as for a missing child, so a caller can test the result alone.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* out = nullptr;
        return node && node->getChild(name, out) ? out : nullptr;
    }

    // The counters that reset() puts back to 0. The mission number is not among them; show()
    // overwrites it directly.
    const int kCounters[] = {cNextMission::kKilledCount, cNextMission::kBuiltCount, cNextMission::kSpentCount, cNextMission::kSavedCount,
                             cNextMission::kScoreMission, cNextMission::kScoreWorld, cNextMission::kStarsMission};
}

cNextMission::cNextMission()
{
    // No statistic line has the id 100 (they run from 112 to 118), so the first reveal always
    // counts as a new line.
    g_lastLine = 100;
    g_lastCounter = nullptr;
    Engine::iXML* layout = findLayout("game/next_mission.xml");
    if (!layout)
        return;
    load(layout);
    auto add = [this](guiObject* widget) { m_gui->add(widget); };
    // A widget is created only when the layout has its node, so any id may be absent later; that
    // is why users of getCounter() test for null.
    if (childOf(layout, "btnmainmenu"))
        add(new guiButtonEx(kMainMenu, layout, "btnmainmenu"));
    if (childOf(layout, "btnmissionselector"))
        add(new guiButtonEx(kMissionSelector, layout, "btnmissionselector"));
    const std::pair<int, const char*> texts[] = {{kMissionNumber, "mission_number"}, {kScoreMission, "score_mission"}, {kScoreWorld, "score_world"}, {kStarsMission, "stars_mission"}};
    for (const auto& [id, name] : texts)
        if (childOf(layout, name))
            add(new cAnimatedText(id, layout, name));
    const std::pair<int, const char*> images[] = {{kBronze, "award_bronse"}, {kSilver, "award_silver"}, {kGold, "award_gold"}};
    for (const auto& [id, name] : images)
        if (childOf(layout, name))
            add(new guiImage(id, layout, name));
    if (Engine::iXML* statistic = childOf(layout, "statistic"))
    {
        const std::pair<int, const char*> lines[] = {{kKilled, "killed"}, {kBuilt, "builded"}, {kSpent, "spended"}, {kSaved, "saved"}};
        for (const auto& [id, name] : lines)
        {
            if (childOf(statistic, name))
                add(new guiText(id, statistic, name));
            // A counter's id is its label's id plus one: "killed" is 112 and "killed_count" 113.
            // The destructor relies on the same step.
            const std::string count = std::string(name) + "_count";
            if (childOf(statistic, count.c_str()))
                add(new cAnimatedText(id + 1, statistic, count.c_str()));
        }
    }
    if (Engine::iXML* share = childOf(layout, "share"))
    {
        const char* names[2] = {"first", "second"};
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        for (int i = 0; i < 2; ++i)
            if (Engine::iXML* text = childOf(share, names[i]))
            {
                const std::wstring key = text->getAttribute("string");
                // Without a string manager the key itself serves as the format. The text is copied
                // here, so it outlives the layout released below.
                m_formats[i] = Engine::wideToUtf8(strings ? strings->getString(key) : key);
            }
    }
    // Has to follow the creation of the widgets, because it hides and zeroes them by id.
    reset();
    m_gui->setOffset(m_position);
    releaseXml(layout);
}

cNextMission::~cNextMission()
{
    // Clears the shared pointer only if it is this dialog's own counter, so destroying one dialog
    // leaves another's reveal alone. The inherited m_gui still exists at this point.
    if (g_lastCounter && m_gui->getObject(g_lastLine + 1) == g_lastCounter)
        g_lastCounter = nullptr;
}

void cNextMission::setMainMenuCallback(tCallback callback, int argument)
{
    m_mainMenuCallback = callback;
    m_mainMenuArgument = argument;
}

void cNextMission::setMissionSelectorCallback(tCallback callback, int argument)
{
    m_selectorCallback = callback;
    m_selectorArgument = argument;
}

cAnimatedText* cNextMission::getCounter(int id) const
{
    // Gives null both for an unknown id and for a widget of another type, such as a label or a
    // medal image.
    return dynamic_cast<cAnimatedText*>(m_gui->getObject(id));
}

void cNextMission::reset()
{
    m_revealStage = 0;
    // Relies on the labels and counters having consecutive ids, 112 to 119.
    for (int id = kKilled; id <= kSavedCount; ++id)
        m_gui->setObjectVisible(id, false);
    for (int id : kCounters)
        if (cAnimatedText* counter = getCounter(id))
            counter->setValue(0, true);
    m_emitters.clear();
    // Forgetting the last line lets the same line be revealed again, with its sound and burst,
    // after the next show().
    g_lastLine = 100;
    g_lastCounter = nullptr;
}

void cNextMission::show(int medalState, const sMissionResult& result)
{
    // Runs first so that the counters start from 0 and no burst or revealed line of an earlier
    // result remains.
    reset();
    m_missionResult = result;
    if (cAnimatedText* number = getCounter(kMissionNumber))
        number->setValue(result.missionNumber, true);
    // The order matches result.scores: mission score, world score, stars.
    const int animated[3] = {kScoreMission, kScoreWorld, kStarsMission};
    for (int i = 0; i < 3; ++i)
        if (cAnimatedText* counter = getCounter(animated[i]))
            counter->setValue(result.scores[i], false);
    // Any state other than 2, 3 or 4 leaves all three medals hidden.
    m_gui->setObjectVisible(kBronze, medalState == 2);
    m_gui->setObjectVisible(kSilver, medalState == 3);
    m_gui->setObjectVisible(kGold, medalState == 4);
    Engine::iStringManager* strings = Engine::iStringManager::getInstance();
    const std::wstring titleKey = Engine::utf8ToWide(result.titleKey);
    const std::string title = Engine::wideToUtf8(strings ? strings->getString(titleKey) : titleKey);
    // The values go in as mission number, title, mission score, world score; the stars are left
    // out. Mission 7 with scores 1200, 5400 and 3 supplies "7", the title, "1200" and "5400".
    for (int i = 0; i < 2; ++i)
        m_shareTexts[i] = fillTextPlaceholders(
            m_formats[i], {std::to_string(result.missionNumber), title, std::to_string(result.scores[0]), std::to_string(result.scores[1])});
    cDialog::show(true);
}

// Meant to be called repeatedly with the same line: the first call starts the reveal, later ones
// only report whether the counter has finished. It leaves m_revealStage alone, so the caller has
// to advance the stage with setRevealStage() before the buttons act.
bool cNextMission::revealStatistic(int lineId, cAnimatedText* counter, int value)
{
    if (lineId != g_lastLine)
    {
        g_lastLine = lineId;
        m_gui->setObjectVisible(lineId, true);
        g_lastCounter = counter;
        if (counter)
        {
            counter->setVisible(true);
            counter->setValue(value, false);
            if (cGameSoundManager* sounds = getGameSoundManager())
                sounds->play("next_mission_count_effect");
            Engine::cVector2 point;
            counter->getTextPosition(point);
            // The dialog owns the burst from here on and keeps it until reset() or its own
            // destruction.
            if (cExplodingManager* effects = getExplodingManager())
                if (cEmitter* emitter = effects->createEmitter("next_mission_count_effect", &point, true))
                    m_emitters.emplace_back(emitter);
        }
    }
    return g_lastCounter ? g_lastCounter->isFinished() : true;
}

void cNextMission::draw()
{
    cDialog::draw();
    if (!m_shown)
        return;
    // Drawn after the dialog so that the bursts lie over its widgets.
    for (auto& emitter : m_emitters)
        emitter->draw(-1);
}

bool cNextMission::processInput(float dt)
{
    if (!m_shown)
        return false;
    // The pointer is asked once per pass; nothing waits on it.
    (void)isPointerDown(0);
    // The base call stands first in the condition so that the widgets get their input on every
    // pass, even while the stage still holds the buttons back.
    if (cDialog::processInput(dt) && m_revealStage >= kAllRevealed)
    {
        if (m_result == kMainMenu && m_mainMenuCallback)
            m_mainMenuCallback(m_mainMenuArgument);
        else if (m_result == kMissionSelector && m_selectorCallback)
            m_selectorCallback(m_selectorArgument);
        // Results 103 and 104 leave the dialog open. Any other non-zero result closes it, after
        // the callback and even if none was set.
        if (m_result != 0 && m_result != 103 && m_result != 104)
            cDialog::show(false);
    }
    return m_result != 0;
}
