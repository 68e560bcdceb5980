// The options screen: built from "options/options.xml" on every entry and deleted on leaving;
// the sliders and the check box are applied at most every 0.2 s.
#include "options/options.h"

#include "common/appsettings.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/adpopup.h"
#include "common/missionsave.h"
#include "common/profileswitch.h"
#include "common/shellservices.h"
#include "common/xmlrelease.h"
#include "config/settings.h"
#include "convert.h"
#include "debug.h"
#include "engine/engine.h"
#include "engine/reportsystem.h"
#include "engine/store.h"
#include "events/eventsstore.h"
#include "graphics/graphics.h"
#include "gui/guimanager.h"
#include "ui/guislider.h"
#include "gui/guitext.h"
#include "mainmenu/credits.h"
#include "mainmenu/mainmenu.h"
#include "platform/platform.h"
#include "sound/soundmanager.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "ui/simple_dialog.h"
#include "effects/particleeffect.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    const char* const kLayout = "options/options.xml";
    const char* const kConfirmationLayout = "options/confirmation.xml";
    const char* const kWindowedNoticeLayout = "common/windowed_not_available_dlg.xml";
    const char* const kVersionText = "1.6";
    // Serves twice: as the value for a volume the profile does not hold, and as the replacement
    // for one that is not a number.
    const float kDefaultVolume = 0.7f;

    // Events go out without parameters; with no report system the event is dropped.
    void report(const char* event)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams(event, static_cast<const char*>(nullptr));
    }

    bool readFullscreenSetting()
    {
        // Stays false, meaning windowed, when there is no settings object to ask.
        bool fullscreen = false;
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->getBool("graphics", "fullscreen", fullscreen);
        return fullscreen;
    }

    // The profile's volume (default 0.7) within 0 to 1.
    float readStoredVolume(const char* name)
    {
        cGameState* state = getGameState();
        const float stored = state ? state->getFloat(name, kDefaultVolume) : kDefaultVolume;
        return cOptions::sanitizeVolume(stored, kDefaultVolume);
    }

    // Sliders run from 0 to 100 while volumes run from 0 to 1, so build multiplies by 100 and
    // applyVolume divides by it: a volume of 0.7 stands at 70. The caller still has to add the
    // slider to the dialog's widgets.
    guiSlider* makeVolumeSlider(int id, Engine::iXML* layout, const char* name, float value)
    {
        auto* slider = new guiSlider(id, layout, name);
        slider->setRange(0.0f, 100.0f);
        slider->setValue(value);
        return slider;
    }

    // A slider moved beyond the threshold since its last application: its value / 100 into the
    // profile and the sound manager.
    void applyVolume(guiSlider* slider, float& applied, const char* key, void (Engine::cSoundManager::*setVolume)(float))
    {
        // The distance is measured from the last applied value, not from the previous check, so a
        // slow drag adds up until it counts. With 70 applied, 71 is still ignored; 71.5 passes and
        // is stored as 0.715.
        if (!slider || std::fabs(slider->getValue() - applied) <= cOptions::kApplyThreshold)
            return;
        applied = slider->getValue();
        const float volume = cOptions::sanitizeVolume(applied / 100.0f, kDefaultVolume);
        if (cGameState* state = getGameState())
            state->setFloat(key, volume);
        if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
            (sounds->*setVolume)(volume);
    }

    // Lets build leave out widgets that the layout does not describe. A null node answers false,
    // so without a layout none of these optional widgets is made.
    bool hasChild(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) && child;
    }
}

cOptions::cOptions()
{
    Engine::iXML* precache = getExistingXml("common/precached_pathes.xml");
    if (precache)
        readPrecacheDirsFrom(precache, "options");
    else
        Engine::debugLog("(WW) cOptions: \"common/precached_pathes.xml\" is missing; nothing is precached");
}

cOptions::~cOptions() = default;

float cOptions::sanitizeVolume(float volume, float fallback)
{
    // Must come before the range checks: every comparison with a NaN is false, so it would pass
    // through the clamp unchanged.
    if (std::isnan(volume))
        return fallback;
    if (volume < 0.0f || volume > 1.0f)
        Engine::debugLog("(WW) cOptions: a stored volume %f lies outside 0 to 1; clamped", static_cast<double>(volume));
    // Out-of-range values go to the nearer end: 1.3 becomes 1, -0.2 becomes 0.
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

// Call this before loading ends: build reads the mission flag once, to decide whether the credits
// button is enabled. Neither enter nor unloadAll resets the two values.
void cOptions::setOpenedFrom(bool fromMission, int returnMode)
{
    m_fromMission = fromMission;
    m_returnMode = returnMode;
}

void cOptions::enter()
{
    // Cleared on entry only, so the shell can still ask isGameRestarted after the screen has
    // closed and unloaded.
    m_gameRestarted = false;
    setShowProgress(true);
    startPrecache();
}

bool cOptions::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    // Reached only when the base loader has nothing left to do, so the widgets are made after the
    // precaching.
    build();
    return true;
}

void cOptions::build()
{
    Engine::iXML* layout = getExistingXml(kLayout);
    if (!layout)
        Engine::debugLog("(EE) cOptions: layout not found: %s", kLayout);
    // The widgets of an earlier build go with the old dialog content, so the pointers are dropped
    // first. The check box pointer stays null when the layout has no "btnfullscreen", and its
    // users test for that.
    m_musicSlider = nullptr;
    m_soundSlider = nullptr;
    m_fullscreenBox = nullptr;
    if (layout)
        load(layout);
    else
        m_gui->clear();

    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    // The profile's volumes go into the sound manager first and are then read back, so the sliders
    // show what is really in force. Without a sound manager the profile's values are shown.
    const float music = readStoredVolume("Music");
    const float sound = readStoredVolume("Sound");
    if (sounds)
    {
        sounds->setMusicVolume(music);
        sounds->setSoundVolume(sound);
    }
    // Holds the same number the slider starts with, so the first applyControls finds no move and
    // writes nothing.
    m_musicValue = (sounds ? sounds->getMusicVolume() : music) * 100.0f;
    m_soundValue = (sounds ? sounds->getSoundVolume() : sound) * 100.0f;
    m_musicSlider = makeVolumeSlider(kCommandMusic, layout, "slidermusic", m_musicValue);
    m_gui->add(m_musicSlider);
    m_soundSlider = makeVolumeSlider(kCommandSound, layout, "slidersound", m_soundValue);
    m_gui->add(m_soundSlider);

    auto* credits = new guiButtonEx(kCommandCredits, layout, "btncredits");
    credits->setEnabled(!m_fromMission);
    m_gui->add(credits);
    if (hasChild(layout, "btnrestart"))
        m_gui->add(new guiButtonEx(kCommandRestart, layout, "btnrestart"));
    if (Engine::iXML* particles = nullptr; layout && layout->getChild("particlesontop", particles) && particles)
        m_gui->add(new cParticleEffect(kCommandParticles, particles, Engine::cVector2(0.0f, 0.0f), false));
    if (hasChild(layout, "btnfullscreen"))
    {
        m_fullscreenBox = new guiCheckBox(kCommandFullscreen, layout, "btnfullscreen");
        m_fullscreenBox->setState(readFullscreenSetting() ? 1 : 0);
        m_gui->add(m_fullscreenBox);
    }
    if (hasChild(layout, "btnuserid"))
    {
        auto* deviceButton = new guiButtonEx(kCommandDeviceId, layout, "btnuserid");
        deviceButton->setText(Engine::utf8ToWide(Engine::platform::getDeviceId()), 0);
        m_gui->add(deviceButton);
    }
    if (hasChild(layout, "gameversion"))
    {
        auto* version = new guiText(kCommandVersion, layout, "gameversion");
        version->setText(Engine::utf8ToWide(kVersionText));
        m_gui->add(version);
    }
    if (hasChild(layout, "btnplatform"))
        m_gui->add(new guiButtonEx(kCommandPlatform, layout, "btnplatform"));
    if (hasChild(layout, "btnrestore"))
        m_gui->add(new guiButtonEx(kCommandRestorePurchases, layout, "btnrestore"));
    m_gui->setOffset(m_position);

    // Made hidden from its own layout and shown by the restart command. The callback gets this
    // screen as its data, which stays valid because the screen owns the confirmation.
    m_confirmation = std::make_unique<cDialog>(kConfirmationLayout);
    m_confirmation->setLeftCallback(&cOptions::onRestartConfirmed, this);

    // Comes after the last widget has been built from the layout's nodes.
    releaseXml(layout);
    // Zero makes the first update apply the controls at once instead of waiting a full period.
    m_applyTimer = 0.0f;
    show(true);
}

void cOptions::show(bool shown)
{
    cDialog::show(shown);
    if (shown)
        report("show_options");
}

void cOptions::unloadAll()
{
    cResourceLoader::unloadAll();
    show(false);
    // The dialog owns the widgets, so these pointers are cleared before clear deletes what they
    // point to. The getters then return null until the next build.
    m_musicSlider = nullptr;
    m_soundSlider = nullptr;
    m_fullscreenBox = nullptr;
    m_gui->clear();
    m_confirmation.reset();
    // What the options changed in the profile reaches the first world's base-upgrade levels.
    if (cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0))
        hierarchy->loadLevels(0);
    if (cGameState* state = getGameState())
        state->save();
}

int cOptions::update(float dt)
{
    // Without its layout the screen has no close button: leave at once instead of holding the
    // player in an empty mode.
    if (!isLoaded())
    {
        Engine::debugLog("(EE) cOptions: closed for want of its layout");
        return 1;
    }
    // An open confirmation is modal: each path through this block returns, so the sliders, the
    // timer and the buttons beneath it stand still meanwhile.
    if (m_confirmation && m_confirmation->isShown())
    {
        if (m_confirmation->processInput(dt))
        {
            const int result = m_confirmation->getResult();
            m_confirmation->show(false);
            // A result of 1 closes the options along with the confirmation; another result only
            // hides the question.
            if (result == 1)
                return 1;
        }
        return 0;
    }

    m_applyTimer -= dt;
    if (m_applyTimer <= 0.0f)
    {
        // Set to the full period, not increased by it, so a long frame causes one application and
        // no catching up. With steps of 0.15 s the controls are applied every second update, 0.3 s
        // apart.
        m_applyTimer = kApplyPeriod;
        applyControls();
    }

    // Runs after applyControls on purpose: that call resets the check box from the settings, and
    // in the other order it could undo a click before onFullscreen had read it.
    if (!processInput(dt))
        return 0;
    switch (getResult())
    {
    case kCommandClose:
        clearAdPopupState();
        setBannerShown(false);
        return 1;
    case kCommandRestart:
        // Only opens the question; the answer is handled by the block above from the next update
        // on.
        if (m_confirmation)
            m_confirmation->show(true);
        break;
    case kCommandFullscreen:
        onFullscreen();
        break;
    case kCommandCredits:
        openCredits();
        break;
    case kCommandDeviceId:
        Engine::platform::copyTextToClipboard(Engine::platform::getDeviceId());
        break;
    case kCommandPlatform:
        if (Engine::iEngine* engine = Engine::iEngine::getInstance())
            engine->onOptionsAction();
        break;
    case kCommandRestorePurchases:
        if (Engine::cInAppPurchase* store = Engine::getStore())
            store->restoreTransactions();
        break;
    default:
        break;
    }
    return 0;
}

void cOptions::draw()
{
    cDialog::draw();
    // Drawn after the dialog so that it lies on top, and not at all while the options themselves
    // are hidden.
    if (m_confirmation && isShown() && m_confirmation->isShown())
        m_confirmation->draw();
}

void cOptions::applyControls()
{
    applyVolume(m_musicSlider, m_musicValue, "Music", &Engine::cSoundManager::setMusicVolume);
    applyVolume(m_soundSlider, m_soundValue, "Sound", &Engine::cSoundManager::setSoundVolume);
    // The settings are the authority, so the box also follows a mode change made outside this
    // screen.
    if (m_fullscreenBox)
        m_fullscreenBox->setState(readFullscreenSetting() ? 1 : 0);
}

void cOptions::onFullscreen()
{
    if (!m_fullscreenBox)
        return;
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    if (graphics && graphics->isWindowedAvailable())
    {
        // The click has already flipped the box, so its state is the wanted mode. It is stored
        // before the change is marked pending; the switch itself does not happen here.
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->setBool("graphics", "fullscreen", m_fullscreenBox->isChecked());
        graphics->setModeChangePending(true);
        return;
    }
    // The window would not fit the desktop: full screen stays.
    m_fullscreenBox->setState(1);
    auto* notice = new cSimpleDialog(kWindowedNoticeLayout);
    notice->bindCommand("close", [notice]() { notice->hide(); });
    // Nothing here keeps the pointer, so the notice has to delete itself once closed.
    notice->m_deleteOnClose = true;
    notice->show();
}

void cOptions::openCredits()
{
    auto* credits = new cCredits();
    credits->m_deleteOnClose = true;
    credits->show();
}

void cOptions::readVolumesIntoSliders()
{
    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    if (!sounds)
        return;
    // The remembered values and the slider positions change together, so the next applyControls
    // sees no difference and does not write old positions back into the profile.
    m_musicValue = sounds->getMusicVolume() * 100.0f;
    m_soundValue = sounds->getSoundVolume() * 100.0f;
    if (m_musicSlider)
        m_musicSlider->setValue(m_musicValue);
    if (m_soundSlider)
        m_soundSlider->setValue(m_soundValue);
}

void cOptions::onRestartConfirmed(void* data)
{
    auto* options = static_cast<cOptions*>(data);
    report("tap_restart_game");
    cGameState* state = getGameState();
    cEventsStore* events = getEventsStore();
    // Stays true on the path without a game state or events store, where deleting the mission save
    // is the whole restart.
    bool madeAnew = true;
    if (state && events)
    {
        // The profile is left as a switch leaves it and the one made anew opened as a switch
        // opens one: the hierarchies' levels, or the shop would show the erased game's upgrades
        // as owned, and every holder of its state (the running actions, the tournament's party,
        // the seasons' counts). A list that cannot record it keeps the profile whole, told.
        madeAnew = restartOpenProfile();
        events->update(0.0f);
    }
    else
        deleteMissionSave();
    // Told even when the restart failed, and only after the profile work is over.
    if (cMainMenu* menu = cMainMenu::getInstance())
        menu->onProfileChanged();
    if (options)
    {
        // Once true it stays true until the next enter: a later restart that fails does not hide
        // an earlier one that succeeded.
        options->m_gameRestarted = options->m_gameRestarted || madeAnew;
        options->readVolumesIntoSliders();
    }
    if (state && madeAnew)
    {
        state->setInt("halloween_dialog_show", 1);
        state->setInt("new_commanders_dialog_shown", 1);
    }
}
