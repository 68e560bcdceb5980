// The mission selector: the grid of a world's missions, the resume question and the goals view.
#include "missionselector/missionselector.h"
#include "boundedconvert.h"

#include "common/adpopup.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/placeholders.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/dialog.h"
#include "controls/pagedslider.h"
#include "debug.h"
#include "game/world.h"
#include "gfx/gfxanimation.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missiongoalsview.h"
#include "missionselector/notopenalllevelsdialog.h"
#include "missionselector/worldmaps.h"
#include "textencoding.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

#include <cstdio>
#include <string>

namespace
{
    // Builds the grid of one world's missions and turns a tap into a started mission. show reads
    // the world's entry and makes the texts, the slider and the buttons; update then serves one
    // layer at a time: the resume question, else the goals view, else the grid. A tap stores the
    // mission in the game state and opens the question when that mission has a save, otherwise the
    // goals view. update returns 1 once a mission is to start. A change of screen size makes draw
    // tear the grid down and build it again.
    const char* const kStarsToOpenFile = "game/stars_to_open_mission.xml";
    const char* const kLockedIconFile = "missionselector/locked_mission_icon.xml";
    const char* const kResumeFile = "game/resume_saved_game_confirmation.xml";
    // The notice a tap on a locked mission answers with (a hint of "common/tooltip.xml").
    constexpr int kLockedMissionTip = 25;

    Engine::iXML* childAt(Engine::iXML* node, int index)
    {
        // A null node, a bad index and a missing child all give null, so calls can be nested
        // without checks between them. The sign is tested before the cast, which would turn -1
        // into a huge index.
        Engine::iXML* child = nullptr;
        return node && index >= 0 && node->getChildAt(static_cast<unsigned>(index), child, nullptr) ? child : nullptr;
    }

    // The world's element of "game/worlds.xml" for a world index, from an open document.
    Engine::iXML* findWorld(Engine::iXML* worldsDoc, int worldIndex)
    {
        // The element belongs to the document, so callers must finish with it before they release
        // the document.
        return worldsDoc ? findWorldElement(worldsDoc, static_cast<unsigned>(getWorldNumber(worldIndex))) : nullptr;
    }

    // A text widget of the node's child joining the manager with that text.
    void addText(guiManager& texts, Engine::iXML* node, const char* child, const std::wstring& text)
    {
        // The manager owns what is added to it, so the widget is not deleted here.
        auto* widget = new guiText(0, node, child);
        widget->setText(text);
        texts.add(widget);
    }

    // A text widget whose own string is a format filled with the numbers.
    void addFormattedText(guiManager& texts, Engine::iXML* node, const char* child, std::initializer_list<long long> values)
    {
        auto* widget = new guiText(0, node, child);
        // The widget is made first because the format is the text it loaded from the layout.
        widget->setText(fillDecimalPlaceholders(widget->getText(), values));
        texts.add(widget);
    }
}

cMissionSelector::cMissionSelector(Engine::iXML* layout) : m_layout(layout)
{
}

cMissionSelector::~cMissionSelector()
{
    // Uses the teardown order of hide, where the slider goes before the buttons it lists, instead
    // of relying on the order of the members.
    hide();
}

bool cMissionSelector::hasOpenDialog() const
{
    // These are the two layers that update serves before the grid gets any input.
    return m_resumeDialog != nullptr || m_goalsView != nullptr;
}

void cMissionSelector::hide()
{
    m_medals.reset();
    m_texts.reset();
    // The slider only lists the buttons; the grid's manager owns them.
    m_slider.reset();
    m_buttons.reset();
    // The missions' own medals outlive the buttons that drew them.
    m_missionIcons.clear();
    m_notOpenAllLevels.reset();
    // Keeps draw from rebuilding a hidden grid. The world index stays, since draw passes it back
    // to show, and an open question or goals view is left alone, so it survives a rebuild.
    m_shown = false;
}

void cMissionSelector::show(int worldIndex)
{
    m_world = worldIndex;
    m_shown = true;
    // -1 means no open mission found yet; buildButtons may set it, and the starting page below
    // depends on it.
    m_openMission = -1;
    // The slider lists buttons of the old manager, so it goes before that manager is replaced.
    m_slider.reset();
    m_texts = std::make_unique<guiManager>();
    m_buttons = std::make_unique<guiManager>();

    std::wstring title;
    std::wstring tipOfFeast;
    sWorldMapSummary map;
    Engine::iXML* worldsDoc = getExistingXml("game/worlds.xml");
    if (Engine::iXML* world = findWorld(worldsDoc, worldIndex))
    {
        if (Engine::iXML* titleNode = findChildNode(world, "title"))
            title = titleNode->getAttribute("string");
        tipOfFeast = world->getAttribute("tip_of_feast");
        map = readWorldMapOf(world);
    }
    // The title, the tip and the map's numbers have been copied out by now, so the document can go
    // before the widgets are made.
    releaseXml(worldsDoc);

    if (Engine::iXML* selector = findChildNode(m_layout, "mission_selector"))
    {
        if (Engine::iXML* sliderNode = findChildNode(selector, "mission_slider"))
        {
            // Made before buildButtons, which adds each button to it as well as to the manager.
            m_slider = std::make_unique<cSlider>(nullptr);
            m_slider->load(sliderNode);
        }
        // The shared medals must exist before buildButtons, because the buttons take a plain
        // pointer to them.
        m_medals = std::make_unique<gfxAnimation2>(selector, "stars");
        addText(*m_texts, selector, "world_title", title);
        if (!tipOfFeast.empty())
            addText(*m_texts, selector, "additional_text", tipOfFeast);
        const int number = getWorldNumber(worldIndex);
        cGameState* state = getGameState();
        char key[64];
        // Profile keys use the world's number, not its index: number 3 gives "world_3_stars".
        std::snprintf(key, sizeof key, "world_%d_stars", number);
        addFormattedText(*m_texts, selector, "info_stars", {state ? state->getInt(key, 0) : 0, map.capacity});
        addFormattedText(*m_texts, selector, "info_score", {state ? state->getWorldScore(number) : 0});
        buildButtons(selector, map.missions);
        if (m_slider && state)
        {
            std::snprintf(key, sizeof key, "last_played_mission_in_world_%d", number);
            // A world with no mission played yet opens at its open mission, or at the first one.
            const int fallback = m_openMission >= 0 ? m_openMission : 0;
            const unsigned int last = static_cast<unsigned int>(state->getInt(key, fallback));
            // Whole pages before the mission: on a grid of 5 columns and 3 rows, mission 17 gives
            // 17 / 15 = page 1, the second page.
            m_slider->setPage(static_cast<int>(last / static_cast<unsigned int>(m_columns * m_rows)));
            // Arranged last, once the buttons are listed and the page is chosen.
            m_slider->arrange();
        }
        else if (m_slider)
            m_slider->arrange();
        if (Engine::iXML* notice = findChildNode(selector, "notopenalllevels"))
            m_notOpenAllLevels = std::make_unique<cNotOpenAllLevelsDialog>(notice);
    }
    checkWorldReached();
}

void cMissionSelector::buildButtons(Engine::iXML* selector, int missions)
{
    // One document serves every locked button, so it is released only after the loop.
    Engine::iXML* locked = getExistingXml(kLockedIconFile);
    Engine::iXML* icons = findChildNode(selector, "icons");
    // The episodes are looked up by world index and their children by mission index; a missing one
    // gives a null icon node.
    Engine::iXML* episode = childAt(findChildNode(icons, "episodes"), m_world);
    const int number = getWorldNumber(m_world);
    cGameState* state = getGameState();
    int previous = 0;
    for (int i = 0; i < missions; ++i)
    {
        int missionState = getMissionState(number, i);
        // A locked mission opens when it is the first of the first world or follows one with state
        // 2 or more. The raised state is what the next round sees as previous, and 1 is not enough
        // to open another: 2, 0, 0 becomes 2, 1, 0. In later worlds the first mission is not
        // raised here, as previous starts at 0.
        if (missionState == 0 && ((m_world == 0 && i == 0) || previous >= 2))
            missionState = 1;
        Engine::iXML* iconNode = missionState < 1 ? locked : childAt(episode, i);
        // A mission with its own medals shows them, with its extra goal and its number only when
        // asked; the others show the shared medals.
        std::shared_ptr<cWorld::sMissionIconConfig> own = getMissionIconConfig(m_world, i);
        const bool hasOwn = own->icon != nullptr;
        // Ids start at 1 because update and lockedButtonAt use 0 for no button; update takes the 1
        // off again.
        auto* button = new cMissionButton(i + 1, hasOwn ? own->icon.get() : m_medals.get(), iconNode, icons, missionState,
                                          hasOwn ? own->additionalGoal : nullptr);
        if (!hasOwn || own->showIndex)
            button->setNumber(i, selector);
        // The button holds plain pointers into this record, so the list keeps it alive. It is
        // moved only here, after its last use, since own is empty afterwards.
        if (hasOwn)
            m_missionIcons.push_back(std::move(own));
        m_buttons->add(button);
        if (m_slider)
            m_slider->addItem(button);
        // Recorded only for the game state's current world; with several missions in state 1 the
        // last one stays.
        if (state && m_world == state->getCurrentWorld() && missionState == 1)
            m_openMission = i;
        previous = missionState;
        Engine::debugLog("mission selector: world index %d, mission %d, state %d", m_world, i, missionState);
    }
    releaseXml(locked);
}

void cMissionSelector::checkWorldReached()
{
    if (m_world == 0)
    {
        // The first world counts as reached from the start, so it never asks for the notice.
        m_showNotOpenAllLevels = false;
        return;
    }
    const int number = getWorldNumber(m_world);
    const int missions = getConfiguredMissionCount(m_world);
    for (int m = 0; m < missions; ++m)
        if (getMissionState(number, m) > 0)
            return;
    m_showNotOpenAllLevels = true;
}

int cMissionSelector::update(float dt)
{
    playMenuMusic(true);
    musicHook(false);
    if (m_showNotOpenAllLevels)
    {
        if (m_notOpenAllLevels)
            m_notOpenAllLevels->show();
        // Dropped even when the layout has no notice, so one request is answered once.
        m_showNotOpenAllLevels = false;
    }
    if (cGameState* state = getGameState(); state && state->isLackOfStars())
        state->setLackOfStars(false);
    if (m_resumeDialog)
    {
        // The back key cancels the question: it closes and the saved mission stays to resume
        // (its buttons answer it: resume, or a new game that drops the save).
        if (isBackPressed())
        {
            clearBackPressed();
            Engine::debugLog("mission selector: the resume question is closed, the save is kept");
            m_resumeDialog.reset();
            return 0;
        }
        // False means the question is still open. Each path of this block returns, so the grid
        // below gets no input meanwhile.
        if (!m_resumeDialog->processInput(dt))
            return 0;
        // Read before the dialog is deleted. 1 resumes at once, without the goals view; 2 goes on
        // to the goals view for the same mission, whose save onResumeDeclined has already dropped.
        const int result = m_resumeDialog->getResult();
        if (result == 2)
            showGoalsView();
        m_resumeDialog.reset();
        return result == 1 ? 1 : 0;
    }
    if (m_goalsView)
    {
        m_goalsView->update(dt);
        // Copied first because the view is deleted below. It is deleted here, after its update has
        // returned, and not from its own listeners.
        const int result = m_goalsView->getResult();
        if (result == 1)
        {
            m_goalsView.reset();
            return 1;
        }
        if (result == 2)
            m_goalsView.reset();
        return 0;
    }

    // The slider is updated first, since its answer decides whether a button's command counts in
    // this frame.
    const bool dragging = m_slider ? m_slider->update(dt) : false;
    if (m_texts)
        m_texts->update(dt);
    const int command = m_buttons ? m_buttons->update(dt) : 0;
    // Comes before the early return, because a tap on a locked mission has to be followed through
    // frames that bring no command.
    answerLockedTap(dragging);
    // A command that arrives during a drag belongs to the swipe and starts nothing.
    if (dragging || command < 1)
        return 0;

    cGameState* state = getGameState();
    if (!state)
        return 0;
    const int mission = command - 1;
    // Stored before any dialog opens: showGoalsView reads the mission back from the game state,
    // also when the resume question comes first.
    state->setCurrentMission(mission);
    if (auto* button = dynamic_cast<cMissionButton*>(m_buttons->getObject(command)))
        state->setLevelType(button->getLevelType());
    if (hasMissionSave())
    {
        // The save is matched by world number and 0-based mission, so the world index is
        // converted.
        if (isMissionSaveOf(getWorldNumber(state->getCurrentWorld()), mission))
        {
            showResumeDialog();
            return 0;
        }
        // Another mission's save is dropped without asking: only one mission is kept at a time.
        deleteMissionSave();
    }
    showGoalsView();
    return 0;
}

void cMissionSelector::showGoalsView()
{
    // No pop-up and no banner over the mission's goals.
    clearAdPopupState();
    setBannerShown(false);
    m_goalsView = std::make_unique<cMissionGoalsView>();
    // The captions are filled before the view is shown. Without a game state it is shown with no
    // mission set.
    if (cGameState* state = getGameState())
        m_goalsView->setMission(state->getCurrentWorld(), state->getCurrentMission());
    m_goalsView->show();
}

void cMissionSelector::showResumeDialog()
{
    m_resumeDialog = std::make_unique<cDialog>(kResumeFile);
    // The dialog belongs to this selector, so the plain pointer handed to its callbacks does not
    // outlive it.
    m_resumeDialog->setLeftCallback(&cMissionSelector::onResumeConfirmed, this);
    m_resumeDialog->setRightCallback(&cMissionSelector::onResumeDeclined, this);
    // Without its layout the question resumes: its other answer drops the saved mission.
    m_resumeDialog->setMissingLayoutAnswer(1);
    m_resumeDialog->show(true);
}

void cMissionSelector::onResumeConfirmed(void* data)
{
    auto* self = static_cast<cMissionSelector*>(data);
    // Only closes the dialog. Deleting it is left to update, because the dialog is still running
    // this callback.
    if (self && self->m_resumeDialog)
        self->m_resumeDialog->show(false);
}

void cMissionSelector::onResumeDeclined(void* data)
{
    // The save goes first, so it is already gone when update reads the answer and opens the goals
    // view.
    deleteMissionSave();
    auto* self = static_cast<cMissionSelector*>(data);
    if (self && self->m_resumeDialog)
        self->m_resumeDialog->show(false);
}

void cMissionSelector::draw()
{
    // The positions depend on the screen, so the grid is rebuilt as a whole. Nothing is rebuilt
    // before the first show or after hide.
    if (isScreenSizeChanged() && m_shown)
    {
        hide();
        show(m_world);
    }
    if (m_texts)
        m_texts->draw();
    if (m_buttons)
        m_buttons->draw();
    if (m_slider)
        m_slider->render();
    // Later calls paint over earlier ones: the top drawer covers the grid, and the question and
    // the goals view cover both.
    if (m_topDrawer)
        m_topDrawer(m_topDrawerData);
    if (m_resumeDialog)
        m_resumeDialog->draw();
    if (m_goalsView)
        m_goalsView->draw();
}

bool cMissionSelector::isMissionStarLocked(int mission, int worldIndex)
{
    Engine::iXML* document = getExistingXml(kStarsToOpenFile);
    bool locked = false;
    // The file's root element holds one child per world index.
    if (Engine::iXML* missionNode = childAt(childAt(document, worldIndex), mission))
    {
        // A count of stars; none (or a text that is no count) leaves the mission open.
        int stars = 0;
        wstringToIntWithin(stars, missionNode->getAttribute("stars_to_open"), 0, 1000000);
        // Tells only whether the mission asks for stars: 0 leaves it open and 12 locks it. The
        // player's own stars are not compared here.
        locked = stars != 0;
    }
    // The mission's node lies inside the document, so the answer is taken before the release.
    releaseXml(document);
    return locked;
}

bool cMissionSelector::isCurrentMissionStarLocked()
{
    cGameState* state = getGameState();
    // Without a game state there is no current mission, and the answer is false.
    return state && isMissionStarLocked(state->getCurrentMission(), state->getCurrentWorld());
}

int cMissionSelector::countWorldMapMissions(int worldIndex)
{
    Engine::iXML* worldsDoc = getExistingXml("game/worlds.xml");
    const sWorldMapSummary map = readWorldMapOf(findWorld(worldsDoc, worldIndex));
    releaseXml(worldsDoc);
    return map.missions;
}

int cMissionSelector::lockedButtonAt(const Engine::cVector2& point) const
{
    if (!m_buttons)
        return 0;
    // Gives the button's id, the mission plus 1, so a locked first mission gives 1 and 0 is left
    // to mean none. Only buttons in state 0 count.
    for (guiObject* object : m_buttons->getObjects())
        if (auto* button = dynamic_cast<cMissionButton*>(object); button && button->getState() == 0 && button->covers(point))
            return button->getId();
    return 0;
}

void cMissionSelector::answerLockedTap(bool dragging)
{
    Engine::cVector2 pointer;
    if (isPointerDown(0, &pointer))
    {
        // Down and changed together mean the press has just begun: the locked button under it is
        // remembered, or 0. A drag later in the same press forgets it.
        if (isPointerChanged(0))
            m_lockedPress = lockedButtonAt(pointer);
        else if (dragging)
            m_lockedPress = 0;
        // The release is judged by the last position seen while the pointer was down.
        m_lastPointer = pointer;
        return;
    }
    // Press and release must meet the same locked button. Pressed on id 5 and let go over id 6, no
    // tip appears.
    if (isPointerChanged(0) && m_lockedPress != 0 && lockedButtonAt(m_lastPointer) == m_lockedPress)
        if (cToolTip* tip = getToolTip())
            tip->requestTip(kLockedMissionTip, m_lastPointer, false, true);
    // Cleared on every frame with the pointer up, so an old press cannot match a later release.
    m_lockedPress = 0;
}
