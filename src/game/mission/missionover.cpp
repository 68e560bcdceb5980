// The mission-over dialog: its layout, the show of hearts, medals and stars, the record of the
// result and the social posts.
#include "game/mission/missionover.h"
#include "game/heldbalance.h"

#include "actions/actionsmanager.h"
#include "common/analytics.h"
#include "boundedconvert.h"
#include "convert.h"
#include "common/gamestate.h"
#include "common/mopubmanager.h"
#include "common/placeholders.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/utils.h"
#include "common/adpopup.h"
#include "common/worldtable.h"
#include "common/xmlrelease.h"
#include "config/stringmanager.h"
#include "debug.h"
#include "mathutil.h"
#include "effects/arcflight.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/flyingeffect.h"
#include "effects/particleeffect.h"
#include "engine/reportsystem.h"
#include "game/animatedtext.h"
#include "game/game.h"
#include "common/gamesoundmanager.h"
#include "game/mission/medalobject.h"
#include "game/world.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    const char* const kLayoutFile = "game/mission_over.xml";
    // These tables are indexed by medal, 0 to 2, and entry i of each one belongs to the same
    // medal. The widget ids kFirstBack + i and kFirstStars + i follow the same index, so the order
    // here must match the order of the sizes and stars in the result.
    const char* const kBackNames[3] = {"first_medal_back", "second_medal_back", "third_medal_back"};
    const char* const kStarsNames[3] = {"first_stars", "second_stars", "third_stars"};
    const char* const kMedalNames[3] = {"first_medal", "second_medal", "third_medal"};
    // The order matches socialMessage minus one: message 1 is a victory without a medal, message 4
    // the third medal.
    const char* const kSocialNames[4] = {"without_medal", "first_medal", "second_medal", "third_medal"};

    // Posted once per result and network; the reward a post pays.
    bool g_postedFacebook = false;
    bool g_postedTwitter = false;
    int g_socialReward = 0;
    // Not owned here. The constructor reads it to decide whether the video button exists at all,
    // so a manager set later does not add the button to a dialog already built.
    cMopubManager* g_videoAds = nullptr;

    // Accepts a null node and gives null for a missing child, so callers can test for an optional
    // layout element in one step.
    Engine::iXML* child(Engine::iXML* node, const char* name)
    {
        Engine::iXML* out = nullptr;
        return node && node->getChild(name, out) ? out : nullptr;
    }

    // Falls back to the key itself when there is no string manager, so a caller still has some
    // text to show.
    std::wstring lookUp(const std::wstring& key)
    {
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }

    // The "string" key of the child, or empty.
    std::wstring stringKey(Engine::iXML* node, const char* name)
    {
        Engine::iXML* element = child(node, name);
        return element ? element->getAttribute("string") : std::wstring();
    }

    // The world number of the running mission's world, else of the game state's current world.
    int currentWorldNumber()
    {
        if (cGame* mission = getRunningMission())
            if (cWorld* world = mission->getWorld())
                return world->getWorldNumber();
        const cGameState* state = getGameState();
        return state ? getWorldNumber(state->getCurrentWorld()) : 0;
    }
}

cMissionOver::cMissionOver()
{
    g_postedFacebook = false;
    g_postedTwitter = false;
    Engine::iXML* layout = findLayout(kLayoutFile);
    if (!layout)
        return;
    load(layout);

    // Both times use the unit of processInput's dt, since they are counted down by it. If the
    // element is absent, the member defaults stay: 1 for the pouring of a medal, 0 for the wait.
    if (Engine::iXML* timing = child(layout, "animation_effect"))
    {
        wstringToFloatWithin(m_timeForMedal, timing->getAttribute("time_for_medal"), 0.0f, 3600.0f);
        wstringToFloatWithin(m_waitingTime, timing->getAttribute("waiting_time"), 0.0f, 3600.0f);
    }
    if (child(layout, "award_increment_effect"))
        m_awardMover = std::make_unique<cFlyingEffect>(layout, "award_increment_effect");
    if (child(layout, "btnmissionselector"))
    {
        m_selectorButton = new guiButtonEx(kMissionSelector, layout, "btnmissionselector");
        m_gui->add(m_selectorButton);
    }
    if (child(layout, "aware"))
    {
        m_award = new cAnimatedText(kAward, layout, "aware");
        m_gui->add(m_award);
    }
    // A back missing from the layout leaves a null pointer, which every later step checks. The
    // original rectangle and position are saved because setBackFill crops and moves the image, and
    // each new fill is computed from the saved values, not from the last crop.
    for (int i = 0; i < 3; ++i)
    {
        if (!child(layout, kBackNames[i]))
            continue;
        m_backs[i] = new guiImage(kFirstBack + i, layout, kBackNames[i]);
        if (gfxSprite* sprite = m_backs[i]->getSprite())
            sprite->getRect(m_backRects[i]);
        m_backPositions[i] = m_backs[i]->getPosition();
        m_gui->add(m_backs[i]);
    }
    for (int i = 0; i < 3; ++i)
    {
        if (!child(layout, kStarsNames[i]))
            continue;
        m_stars[i] = new cAnimatedText(kFirstStars + i, layout, kStarsNames[i]);
        m_gui->add(m_stars[i]);
    }
    for (int i = 0; i < 3; ++i)
        m_medals[i] = std::make_unique<cMedalObject>(layout, kMedalNames[i]);
    // The lives counter, the medals, the hearts and the award mover are kept outside m_gui. This
    // class therefore has to update and draw them itself, and pass the dialog offset to the
    // counter and the medals.
    if (child(layout, "lives"))
        m_livesCounter = std::make_unique<cAnimatedText>(kLives, layout, "lives");
    if (child(layout, "hearts_animation"))
        m_hearts = std::make_unique<cArcFlight>(layout, "hearts_animation");
    // The distance from the first back to the second. The award mover starts at i times this step
    // for medal i, so the layout has to space the three backs evenly.
    m_step = Engine::cVector2(m_backPositions[1].x - m_backPositions[0].x, m_backPositions[1].y - m_backPositions[0].y);

    if (Engine::iXML* social = child(layout, "social_messages"))
        for (int i = 0; i < 4; ++i)
            m_socialKeys[i] = stringKey(social, kSocialNames[i]);
    if (g_videoAds && child(layout, "btnmopub"))
    {
        auto* video = new guiButtonEx(kVideoAd, layout, "btnmopub");
        video->setText(std::to_wstring(g_videoAds->getCountReward()), 0);
        m_videoButton = video;
        m_gui->add(video);
    }
    if (Engine::iXML* title = child(layout, "title"))
    {
        m_title = new guiText(kTitle, layout, "title");
        m_gui->add(m_title);
        m_victoryTitle = lookUp(stringKey(title, "victory"));
        m_defeatTitle = lookUp(stringKey(title, "defeat"));
    }
    if (Engine::iXML* effect = child(layout, "particlesontop"))
        m_gui->add(new cParticleEffect(kParticlesOnTop, effect, Engine::cVector2(), true));

    // Without a game state the sizes stay 0, and startMedal then treats each medal as covered at
    // once.
    if (const cGameState* state = getGameState())
        state->getMedalSizes(m_medalSizes[0], m_medalSizes[1], m_medalSizes[2]);
    m_gui->setOffset(m_position);
    if (m_livesCounter)
        m_livesCounter->setOffset(m_position);
    for (auto& medal : m_medals)
        medal->setOffset(m_position);
    // The layout is released last because all the widgets above are built from its elements.
    releaseXml(layout);
}

// Defined here rather than in the header because the unique_ptr members need the complete types of
// the emitters, medals and effects, which the header only declares.
cMissionOver::~cMissionOver() = default;

void cMissionOver::setVideoAdManager(cMopubManager* manager)
{
    g_videoAds = manager;
}

cMedalObject* cMissionOver::getMedal(int index) const
{
    return index >= 0 && index < 3 ? m_medals[index].get() : nullptr;
}

void cMissionOver::setMissionSelectorCallback(tSelectorCallback callback, void* data)
{
    m_selectorCallback = callback;
    m_selectorData = data;
}

// Returns every part of the show to its starting state, so one dialog object can serve many
// results. It does not make the dialog visible; show does that.
void cMissionOver::setResult(const sMissionResult& result)
{
    g_postedFacebook = false;
    g_postedTwitter = false;
    trackPlayMission(getMissionResultName(result).c_str());
    m_emitters.clear();
    m_resultRecorded = false;
    m_heartBurstDone = false;
    // Drops the command that closed the dialog last time. Otherwise processInput would keep
    // returning true while the dialog is hidden.
    m_result = 0;

    m_missionResult = result;
    m_countedLives = static_cast<float>(result.lives);
    m_awardTotal = 0;
    m_medalIndex = 0;
    m_phase = kChoose;
    m_waiting = false;
    m_pointerWasDown = isPointerDown(0);
    if (m_livesCounter)
        m_livesCounter->setValue(result.lives, true);
    if (m_award)
        m_award->setValue(0, true);

    for (int i = 0; i < 3; ++i)
    {
        m_counted[i] = false;
        m_backFill[i] = 0.0f;
        if (m_backs[i])
        {
            m_backs[i]->setVisible(false);
            // The last show may have left the back cropped and shifted, so its saved rectangle and
            // position are put back.
            if (gfxSprite* sprite = m_backs[i]->getSprite())
                sprite->setRect(m_backRects[i]);
            m_backs[i]->setPosition(m_backPositions[i]);
        }
        if (m_stars[i])
        {
            m_stars[i]->setValue(result.medalStars[i], true);
            // A medal that offers no stars keeps its text hidden, and pourHearts then skips the
            // counting for it.
            m_stars[i]->setVisible(result.medalStars[i] != 0);
        }
    }
    const int held = result.medalState;
    // States 2, 3 and 4 mean one, two and three medals held before this result, and those are
    // shown at once. State 3, for example, gives 2, so the first two medals are visible from the
    // start. Any other state gives 0.
    const int heldCount = held >= 2 && held <= 4 ? held - 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (m_medals[i])
        {
            m_medals[i]->show(false);
            if (i < heldCount)
                m_medals[i]->showNow();
        }

    m_defeat = result.lives <= 0 ? 1 : 0;
    m_shownTitle = m_defeat ? m_defeatTitle : m_victoryTitle;
    if (m_title)
        m_title->setText(m_shownTitle);
    m_gui->setObjectVisible(kPostFacebook, !m_defeat);
    m_gui->setObjectVisible(kPostTwitter, !m_defeat);
    m_gui->setObjectVisible(kMissionSelector, m_defeat != 0);
    m_gui->setObjectVisible(kVideoAd, !m_defeat);

    m_postText.clear();
    if (!m_defeat)
    {
        const int choice = result.socialMessage;
        // The message number counts from 1 and the keys from 0. A number outside 1 to 4, or an
        // empty key, leaves the format empty instead of looking up a wrong entry.
        const std::wstring format = choice >= 1 && choice <= 4 && !m_socialKeys[choice - 1].empty() ? lookUp(m_socialKeys[choice - 1]) : std::wstring();
        const std::string title = Engine::wideToUtf8(lookUp(Engine::utf8ToWide(result.titleKey)));
        m_postText = fillTextPlaceholders(Engine::wideToUtf8(format), {std::to_string(result.missionNumber), title});
        // A tenth of the award, rounded down but at least 1: an award of 57 gives 5, an award of 7
        // gives 1.
        g_socialReward = std::max(1, Engine::truncateToInt(static_cast<float>(result.totalAward) * 0.1f));
        for (int id : {kPostFacebook, kPostTwitter})
            if (guiObject* button = m_gui->getObject(id))
            {
                // addSocialReward disables a button once its post has paid, so a new result has to
                // enable both again.
                button->setEnabled(true);
                if (auto* post = dynamic_cast<guiButton*>(button))
                    post->setText(std::to_wstring(g_socialReward), 0);
            }
    }
}

void cMissionOver::show(bool shown)
{
    cDialog::show(shown);
    if (shown)
        musicHook(false);
}

void cMissionOver::draw()
{
    // The counter is drawn before the dialog and so lies beneath it. The effects and medals below
    // are drawn after it and lie on top, with the bursts last.
    if (m_shown && m_livesCounter)
        m_livesCounter->draw();
    cDialog::draw();
    if (!m_shown)
        return;
    if (m_award)
        m_award->draw();
    if (m_awardMover)
        m_awardMover->draw();
    if (m_hearts)
        m_hearts->draw();
    for (auto& medal : m_medals)
        if (medal)
            medal->draw();
    for (auto& emitter : m_emitters)
        emitter->draw(-1);
}

// The new emitter is owned by m_emitters and stays there until the next setResult clears the list.
// Without an effects manager, or if no emitter is created, the show goes on without the burst.
void cMissionOver::burstAt(const char* name, const Engine::cVector2& point)
{
    cExplodingManager* effects = getExplodingManager();
    if (!effects)
        return;
    if (cEmitter* emitter = effects->createEmitter(name, &point, true))
        m_emitters.emplace_back(emitter);
}

bool cMissionOver::processInput(float dt)
{
    if (!m_shown)
        return m_result != 0;
    // Checked each frame because a video can become ready, or stop being ready, while the dialog
    // is open.
    if (m_videoButton)
        m_videoButton->setEnabled(m_videoButton->isVisible() && g_videoAds && g_videoAds->isVideoReady());

    if (m_livesCounter)
        m_livesCounter->update(dt);
    if (m_hearts)
        m_hearts->update(dt);
    if (m_awardMover)
        m_awardMover->update(dt);
    for (auto& medal : m_medals)
        if (medal)
            medal->update(dt);

    // One burst at the lives text in the first visible frame of each result. The flag is set even
    // without a counter, so this is not tried again.
    if (!m_heartBurstDone)
    {
        m_heartBurstDone = true;
        if (m_livesCounter)
        {
            Engine::cVector2 point;
            m_livesCounter->getTextPosition(point);
            burstAt("heart-exlp", point);
        }
    }

    const bool down = isPointerDown(0);
    // It is the release of the pointer, not the press, that skips the show. In kRecord and kDone
    // nothing is left to skip, and a jump from there would run the ending a second time.
    if (m_pointerWasDown && !down && m_phase != kRecord && m_phase != kDone)
        m_phase = kJumpToEnd;
    m_pointerWasDown = down;

    for (auto& emitter : m_emitters)
        emitter->update(dt);

    // Runs after the tap check, so a jump takes effect in the same frame, and before the buttons,
    // so their commands see the phase already advanced.
    runPhase(dt);

    if (!cDialog::processInput(dt))
        return false;
    const int command = m_result;
    // The map is the map whenever it is pressed: a press while the result still counts (whose
    // release also ends the count) leads there too, as restart and next do, rather than closing
    // the dialog onto a finished battlefield with nowhere to go.
    if (command == kMissionSelector && m_selectorCallback)
        m_selectorCallback(m_selectorData);
    else if (m_phase == kDone && command == kVideoAd && !warnIfOffline() && g_videoAds)
    {
        showVideoAd(1);
        g_videoAds->refresh();
    }
    // The posts and the video leave the dialog open; any other command closes it. recordResult is
    // called here because a button may be pressed before the show reaches kRecord. If the result
    // is already recorded, the call does nothing.
    if (command != 0 && command != kPostFacebook && command != kPostTwitter && command != kVideoAd)
    {
        recordResult();
        show(false);
    }
    return true;
}

// Each medal goes through kChoose, kWait and kPour, and pourHearts then returns to kChoose with
// the next index. After the third medal kChoose leads to kRecord, which runs once and ends in
// kDone. A jump joins this path at kRecord.
void cMissionOver::runPhase(float dt)
{
    switch (m_phase)
    {
    case kChoose:
        m_phase = m_medalIndex < 3 ? kWait : kRecord;
        break;
    case kWait:
        if (!m_waiting)
        {
            // The first frame only arms the timer and takes no time off it. The medal starts once
            // the timer drops below zero, so even a waiting time of 0 takes one more frame.
            m_phaseTimer = m_waitingTime;
            m_waiting = true;
        }
        else if (m_phaseTimer >= 0.0f)
        {
            m_phaseTimer -= dt;
            if (m_phaseTimer < 0.0f)
                startMedal();
        }
        break;
    case kPour:
        pourHearts(dt);
        break;
    case kJumpToEnd:
        jumpToEnd();
        break;
    case kRecord:
        recordResult();
        m_phase = kDone;
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play("next_mission_final_effect");
        break;
    default:
        break;
    }
}

// Relies on kChoose having checked that the index is below 3. The amount is the number of lives
// this medal can take, and the rate spreads it over m_timeForMedal: 20 lives in 2 time units give
// 10 hearts per unit.
void cMissionOver::startMedal()
{
    const int i = m_medalIndex;
    const int size = m_medalSizes[i];
    const int amount = std::min(size, Engine::truncateToInt(m_countedLives));
    // Set once, at the first medal, so the drain per heart stays the same for all three.
    // pourHearts raises it to at least 1: with 250 lives each heart takes 2.5 from the counter,
    // with 60 it takes 1.
    if (i == 0)
        m_heartStep = m_countedLives / 100.0f;
    m_fillRate = m_timeForMedal > 0.0f ? static_cast<float>(amount) / m_timeForMedal : 0.0f;
    m_waiting = false;
    m_phaseTimer = 0.0f;
    if (m_backs[i])
        m_backs[i]->setVisible(true);
    m_progress = 0.0f;
    m_heartsTaken = 0;
    // A medal without size is covered at once.
    m_reached = size <= 0 || m_countedLives >= static_cast<float>(size);
    setBackFill(i, size <= 0 ? 1.0f : 0.0f);
    // The hearts aim at the centre of the medal picture: the sprite position corrected for its
    // anchor, plus the image offset and half its width and height.
    if (m_hearts && m_medals[i])
        if (guiImage* picture = m_medals[i]->getImage())
            if (gfxSprite* sprite = picture->getSprite())
            {
                Engine::cVector2 centre = sprite->getPosition();
                sprite->applyAnchor(centre.x, centre.y);
                centre.x += picture->getOffset().x;
                centre.y += picture->getOffset().y;
                centre.x += static_cast<float>(picture->getWidth()) * 0.5f;
                centre.y += static_cast<float>(picture->getHeight()) * 0.5f;
                m_hearts->flyTo(centre);
            }
    m_phase = kPour;
}

void cMissionOver::pourHearts(float dt)
{
    const int i = m_medalIndex;
    const int size = m_medalSizes[i];
    // Between two hearts the fill grows smoothly with the rate. When the next heart lands, the
    // progress is set to the whole number of hearts taken, so frame times do not add up to a
    // drift.
    if (m_phaseTimer > 0.0f)
    {
        m_phaseTimer -= dt;
        m_progress += m_fillRate * dt;
        setBackFill(i, size > 0 ? m_progress / static_cast<float>(size) : 1.0f);
        // The next heart goes in the frame its time runs out, so the hearts keep their rate.
        if (m_phaseTimer > 0.0f)
            return;
    }
    // Takes one heart. The pouring goes on while lives remain and the medal still has room;
    // otherwise the code continues to the stars in the same frame. With a size of 20 and 12 lives
    // it ends after 12 hearts, at a fill of 0.6.
    if (m_countedLives > 0.0f && !m_counted[i] && size > 0 && m_heartsTaken < size)
    {
        m_countedLives = std::max(0.0f, m_countedLives - std::max(m_heartStep, 1.0f));
        m_heartsTaken = std::min(m_heartsTaken + 1, 100);
        m_progress = static_cast<float>(m_heartsTaken);
        setBackFill(i, m_progress / static_cast<float>(size));
        if (m_livesCounter)
            m_livesCounter->setValue(Engine::truncateToInt(m_countedLives), true);
        if (m_countedLives > 0.0f && m_heartsTaken != size)
        {
            m_phaseTimer = m_fillRate > 0.0f ? 1.0f / m_fillRate : 0.0f;
            return;
        }
    }

    // The pouring of this medal is over.
    cAnimatedText* stars = m_stars[i];
    const bool starsShown = stars && stars->isVisible();
    // The stars are counted over several frames. Once their text is at rest, the first pass starts
    // the award mover and a 0.5 delay. When the delay is over, the text counts down to starsLeft
    // and the award grows by the difference, so 30 offered and 10 left add 20. If the two are
    // equal, there is no mover and no delay.
    if (starsShown && stars->isFinished() && (!m_counted[i] || m_waiting))
    {
        if (m_waiting)
        {
            m_awardTimer -= dt;
            if (m_awardTimer <= 0.0f)
            {
                stars->setValue(m_missionResult.starsLeft[i], false);
                m_awardTotal += m_missionResult.medalStars[i] - m_missionResult.starsLeft[i];
                if (m_award)
                    m_award->setValue(m_awardTotal, false);
                m_waiting = false;
            }
            return;
        }
        if (m_missionResult.medalStars[i] != m_missionResult.starsLeft[i])
        {
            if (m_awardMover)
            {
                m_awardMover->setStartOffset(Engine::cVector2(m_step.x * static_cast<float>(i), m_step.y * static_cast<float>(i)));
                m_awardMover->start();
            }
            m_awardTimer = 0.5f;
            m_waiting = true;
        }
        m_counted[i] = true;
        return;
    }
    // Holds the medal back until the text has finished counting down.
    if (starsShown && !(stars->isFinished() && m_counted[i]))
        return;
    // Counted (or without stars to count): a covered medal appears with its burst.
    if (m_reached)
    {
        if (m_backs[i])
        {
            const Engine::cVector2& offset = m_backs[i]->getOffset();
            burstAt("medal_appearing", Engine::cVector2(m_backs[i]->getPosition().x + offset.x, m_backs[i]->getPosition().y + offset.y));
        }
        if (m_medals[i])
            m_medals[i]->show(true);
        if (stars)
            stars->setVisible(false);
    }
    // A medal that was not covered also moves on, leaving its back partly filled and its star text
    // visible.
    ++m_medalIndex;
    m_phase = kChoose;
}

// Computes the end state from the stored result, not from the counters, since these may be half
// drained when the tap comes. With sizes 10, 20 and 30 and 25 lives, the first back is full, the
// second gets the remaining 15 and stands at 0.75, and the third is empty.
void cMissionOver::jumpToEnd()
{
    int remaining = m_missionResult.lives;
    for (int i = 0; i < 3; ++i)
    {
        const int size = m_medalSizes[i];
        if (m_backs[i])
            m_backs[i]->setVisible(true);
        if (remaining >= size)
        {
            if (m_stars[i])
                m_stars[i]->setVisible(false);
            if (m_medals[i])
                m_medals[i]->showNow();
            setBackFill(i, 1.0f);
            remaining -= std::max(0, size);
        }
        else
        {
            if (m_stars[i])
                m_stars[i]->setValue(m_missionResult.starsLeft[i], true);
            // A positive remainder below the size implies a size above 0, so the division cannot
            // be by zero.
            setBackFill(i, remaining > 0 ? static_cast<float>(remaining) / static_cast<float>(size) : 0.0f);
            remaining = 0;
        }
    }
    // Replaces the partial sum with the total of the result, so stars already counted are not
    // added twice.
    m_awardTotal = m_missionResult.totalAward;
    if (m_award)
        m_award->setValue(m_awardTotal, true);
    m_countedLives = 0.0f;
    if (m_livesCounter)
        m_livesCounter->setValue(0, true);
    m_waiting = false;
    m_phase = kRecord;
}

void cMissionOver::setBackFill(int index, float fraction)
{
    // Stored before the sprite check and without clamping, so getBackFill also works for a back
    // that has no image.
    m_backFill[index] = fraction;
    guiImage* back = m_backs[index];
    gfxSprite* sprite = back ? back->getSprite() : nullptr;
    if (!sprite)
        return;
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    // The fifth power keeps the visible part low until late in the fill: a fraction of 0.5 shows
    // about 3 percent of the height, 0.9 about 59 percent.
    const float d = std::pow(t, 5.0f);
    const Engine::cRect& saved = m_backRects[index];
    const float h = saved.bottom;
    const float s = sprite->getScale().y;
    Engine::cRect rect = saved;
    // The bottom field of the rectangle is used as a height. For a height of 100 and d = 0.25, the
    // crop starts 75 below the saved top and is 25 high. The image then moves down by 75 times the
    // vertical scale, so its lower edge stays in place while it grows upwards.
    rect.top = saved.top + h - h * d;
    rect.bottom = h * d;
    sprite->setRect(rect);
    const Engine::cVector2& position = m_backPositions[index];
    back->setPosition(Engine::cVector2(position.x, position.y + h * s - h * s * d));
}

void cMissionOver::recordResult()
{
    if (m_resultRecorded)
        return;
    // Set before the state is fetched, so a call without a game state also uses up the single
    // attempt for this result.
    m_resultRecorded = true;
    cGameState* state = getGameState();
    if (!state)
        return;
    const int world = currentWorldNumber();
    // A victory stores 0 and a defeat starts at 1. Only a defeat in the same mission and world as
    // the previous record continues the row: a stored 2 becomes 3. The old keys must be read
    // before they are overwritten below.
    int count = m_defeat ? 1 : 0;
    if (m_defeat && m_missionResult.missionNumber == state->getInt("prev_mission", -1) && world == state->getInt("prev_world", -1))
        count = state->getInt("continuos_defeat_count", 0) + 1;
    state->setInt("prev_mission", m_missionResult.missionNumber);
    state->setInt("continuos_defeat_count", count);
    state->setInt("prev_world", world);
    Engine::debugLog("cMissionOver: result recorded (mission %d, defeats in a row %d)", m_missionResult.missionNumber, count);
    // The defeats in a row are counted: the effective defence may start.
    if (cActionsManager* actions = getActionsManager())
        actions->onMissionFinished(0);
}

void cMissionOver::showVideoAd(int placement)
{
    if (!g_videoAds)
        return;
    if (g_videoAds->showVideo(std::to_string(placement)))
    {
        trackVideoAdsPlayed("MissionOver");
        Engine::debugLog("---Video Ads Played on cMissionOver");
        g_videoAds->giveReward();
    }
    else
        Engine::debugLog("---Video Ads NOT Played on cMissionOver");
    // Called whether or not the video played, so each attempt is ended.
    g_videoAds->endShow();
}

void cMissionOver::tryShowVideoAd()
{
    if (warnIfOffline())
        return;
    showVideoAd(1);
    if (g_videoAds)
        g_videoAds->refresh();
}

int getSocialReward()
{
    return g_socialReward;
}

namespace
{
    // The posted flag is passed by reference, so each network keeps its own. It is set once the
    // stars are paid and before the dialog is looked up, so a missing dialog skips only the
    // display and does not allow a second payment.
    void postMissionResult(bool go, bool& posted, const char* event, const char* prefix, const char* tapEvent, int widget)
    {
        if (!go || posted)
            return;
        Engine::iReportSystem* reports = Engine::getReportSystem();
        if (reports)
            reports->logEventWithParams(event, static_cast<const char*>(nullptr));
        if (cGameState* state = getGameState())
            state->setStars(heldBalance(int64_t{state->getStars()} + g_socialReward));
        trackReceiveStars(g_socialReward, makePrefixedName("result_mission", prefix));
        posted = true;
        cMissionOver* dialog = getMissionOverDialog();
        if (!dialog)
            return;
        if (reports)
            reports->logEventWithParams(tapEvent, "result_mission", getMissionResultName(dialog->getResult()).c_str(), static_cast<const char*>(nullptr));
        dialog->addSocialReward(g_socialReward, widget);
    }
}

void cMissionOver::addSocialReward(int reward, int widget)
{
    m_awardTotal += reward;
    if (m_award)
        m_award->setValue(m_awardTotal, false);
    m_gui->setObjectEnabled(widget, false);
}

void postMissionResultToFacebook(bool go)
{
    postMissionResult(go, g_postedFacebook, "post_facebook", "fb_post", "tap_post_facebook", cMissionOver::kPostFacebook);
}

void postMissionResultToTwitter(bool go)
{
    postMissionResult(go, g_postedTwitter, "post_twitter", "twitter_post", "tap_post_twitter_result", cMissionOver::kPostTwitter);
}
