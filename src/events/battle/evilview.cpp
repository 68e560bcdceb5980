// The Halloween evil view and its complexity selector.
#include "events/battle/evilview.h"

#include "common/analytics.h"
#include "common/bankrequests.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/emitter.h"
#include "effects/particleeffect.h"
#include "events/battle/halloweenmodifiers.h"
#include "game/game.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "mathutil.h"
#include "signals.h"
#include "textencoding.h"
#include "ui/appeareffect.h"
#include "ui/dialogsmanager.h"
#include "xml/xml.h"

namespace
{
    // Both the selector and the evil view read this one document, each opening it for itself.
    const char* const kFile = "game/halloween_2013_complexity_selector_view.xml";
    const char* const kApply = "apply_btn";
    const char* const kDecline = "decline_btn";
    const char* const kRequest = "request";

    // Accepts a null node and returns null for a missing child, so lookups can be nested and a gap
    // at any level simply gives null at the end.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) ? child : nullptr;
    }

    void play(const std::string& name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager(); sounds && !name.empty())
            sounds->play(name);
    }

    // The file's root through the resource manager, released when done.
    class cSelectorFile
    {
    public:
        // A failed open is logged and leaves root() null, which both users test before loading.
        cSelectorFile() : m_document(openDataXml(kFile))
        {
            if (!m_document)
                Engine::debugLog("(EE) Halloween evil: %s not found", kFile);
        }
        // The document is released at the end of the scope, so nodes reached through root() must
        // not be used after that. Copying is forbidden below because two owners would release it
        // twice.
        ~cSelectorFile() { releaseXml(m_document); }
        cSelectorFile(const cSelectorFile&) = delete;
        cSelectorFile& operator=(const cSelectorFile&) = delete;
        Engine::iXML* root() const { return m_document; }

    private:
        Engine::iXML* m_document;
    };
}

// ---- the selector ----

cHalloween2013ComplexitySelector::cHalloween2013ComplexitySelector(const std::string& evilName) : m_evilName(evilName)
{
    cSelectorFile file;
    if (file.root())
        load(file.root());
    // Looked up after the load because the text control comes from the layout. Without the control
    // or its placeholder the text stays as loaded.
    auto* request = dynamic_cast<guiText*>(getChild(kRequest));
    if (!request)
        return;
    std::wstring text = request->getText();
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos)
        return;
    // Only the two characters of the first "%d" are exchanged: "Pay %d stars" with a cost of 15
    // becomes "Pay 15 stars". Since the text is never used as a format string, other percent signs
    // in it stay as they are.
    text.replace(at, 2, std::to_wstring(m_easyCost));
    request->setText(text);
}

cHalloween2013ComplexitySelector::~cHalloween2013ComplexitySelector() = default;

void cHalloween2013ComplexitySelector::load(Engine::iXML* root)
{
    if (!getGameState() || !root)
        return;
    Engine::iXML* view = childOf(root, "view");
    if (Engine::iXML* bubble = childOf(view, "bubble_view"))
        cTemplateDialog::load(bubble);
    else
        Engine::debugLog("(EE) Halloween evil: no bubble layout in %s", kFile);
    if (Engine::iXML* evils = childOf(view, "evils"))
    {
        // A negative count would become a huge number in the cast to size_t, hence the floor of 0.
        m_evilNames.reserve(static_cast<size_t>(std::max(evils->getChildCount(), 0)));
        forEachXmlChild(evils, [this](Engine::iXML* evil) {
            m_evilNames.push_back(Engine::wideToUtf8(evil->getAttribute("name")));
        });
    }
    Engine::iXML* complexities = childOf(childOf(root, "model"), "complexities");
    if (Engine::iXML* easy = childOf(complexities, "easy_complexity"))
    {
        halloween::readFloat(easy, "coef", m_easyCoef, 0.0f, halloween::kMostScale);
        halloween::readUnsigned(easy, "cost", m_easyCost, 0, readRanges::kMostAmount);
    }
    if (Engine::iXML* hard = childOf(complexities, "hard_complexity"))
    {
        halloween::readFloat(hard, "coef", m_hardCoef, 0.0f, halloween::kMostScale);
        halloween::readUnsigned(hard, "cost", m_hardCost, 0, readRanges::kMostAmount);
    }
}

// The button handlers are static functions, so the object's address is registered with each one
// and fetched again when the button is released.
void cHalloween2013ComplexitySelector::onLoaded()
{
    cTemplateDialog::onLoaded();
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    addActionListener(kApply, "release", &cHalloween2013ComplexitySelector::onApply, self);
    addActionListener(kDecline, "release", &cHalloween2013ComplexitySelector::onDecline, self);
}

void cHalloween2013ComplexitySelector::setApplySlot(std::unique_ptr<iSlot0> slot)
{
    m_applySlot = std::move(slot);
}

void cHalloween2013ComplexitySelector::setDeclineSlot(std::unique_ptr<iSlot0> slot)
{
    m_declineSlot = std::move(slot);
}

void cHalloween2013ComplexitySelector::onApply(guiButton* button)
{
    if (!button)
        return;
    // The event name and the function address are the key under which onLoaded stored the pointer.
    // Both must match the registration for the selector to be found.
    if (auto* selector = reinterpret_cast<cHalloween2013ComplexitySelector*>(button->getData("release", &onApply)))
        selector->apply();
}

void cHalloween2013ComplexitySelector::onDecline(guiButton* button)
{
    if (!button)
        return;
    if (auto* selector = reinterpret_cast<cHalloween2013ComplexitySelector*>(button->getData("release", &onDecline)))
        selector->decline();
}

// The paid choice. The cost is checked before anything changes; then the dialog hides, the stars
// are deducted, the amenity is applied and the profile is saved, and the owner is told last.
void cHalloween2013ComplexitySelector::apply()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    // Widened to a signed 64-bit type because the cost is unsigned: compared directly as 32-bit
    // values, a negative balance would turn into a very large one and pass the check.
    const long long stars = state->getStars();
    if (stars < static_cast<long long>(m_easyCost))
    {
        Engine::debugLog("cHalloween2013ComplexitySelector: %lld stars are short of %u", stars, m_easyCost);
        // The selector stays open behind this page and nothing has been spent, so the player can
        // press the button again with more stars.
        showBankConversionPage(0);
        return;
    }
    // The evil's name serves as a profile key. It is set to 1 the first time this evil is paid off
    // and is not written again afterwards.
    if (!m_evilName.empty() && state->getInt(m_evilName.c_str(), 0) == 0)
        state->setInt(m_evilName.c_str(), 1);
    hide();
    // The check above guarantees that the difference is not negative: 40 stars at a cost of 15
    // leave 25.
    state->setStars(static_cast<int>(stars - m_easyCost));
    trackSpendStars(static_cast<int>(m_easyCost), "haloween_2013_easy_complexity");
    if (cGame* game = getRunningMission())
        game->applyRandomAmenity();
    // 0 records the paid choice; decline writes 1 under the same key.
    state->setInt("halloween_buff_type", 0);
    // The stars paid are kept with the profile at once.
    state->save();
    Engine::debugLog("cHalloween2013ComplexitySelector: %u stars paid, %d left", m_easyCost, state->getStars());
    if (m_applySlot)
        m_applySlot->invoke();
}

// The free choice: no stars are touched, a nasty is applied in place of an amenity, and the owner
// is told through its own slot.
void cHalloween2013ComplexitySelector::decline()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    hide();
    Engine::debugLog("cHalloween2013ComplexitySelector: declined");
    if (cGame* game = getRunningMission())
        game->applyRandomNasty();
    state->setInt("halloween_buff_type", 1);
    if (m_declineSlot)
        m_declineSlot->invoke();
}

// ---- the evil view ----

float cEvilView::s_armedProbability = 0.0f;

cEvilView::cEvilView()
{
    auto effect = std::make_shared<cAppearEffect>();
    // Connected before the effect is handed over, so that the end of the appear run leads to
    // onAppeared, which opens the selector.
    effect->m_onAppeared.connect(this, &cEvilView::onAppeared);
    setAppearEffect(effect);
    cSelectorFile file;
    if (file.root())
        load(file.root());
}

cEvilView::~cEvilView()
{
    // The selector leaves the dialogs first; the snow goes with the view.
    m_selector.reset();
    m_snowEffect.reset();
}

// Draws one evil at random from the list for the whole life of the view. Its attributes also name
// the sound and the profile key that is later passed to the selector.
void cEvilView::load(Engine::iXML* root)
{
    Engine::iXML* view = childOf(root, "view");
    Engine::iXML* evils = childOf(view, "evils");
    const int count = evils ? evils->getChildCount() : 0;
    Engine::iXML* evil = nullptr;
    if (count > 0)
        xmlChildAt(evils, static_cast<unsigned>(Engine::randomInt(0, count)), evil);
    // Everything later depends on this flag: without an evil, rollAppearance refuses and update
    // does nothing.
    m_hasEvil = evil != nullptr;
    if (evil)
    {
        cTemplateDialog::load(evil);
        wstringToString(m_evilName, evil->getAttribute("name"));
        wstringToString(m_evilSound, evil->getAttribute("evil_sound"));
        halloween::readFloat(evil, "evil_sound_delay", m_evilSoundDelay, 0.0f, halloween::kMostSeconds);
    }
    else
        Engine::debugLog("(EE) Halloween evil: no evil in %s; it never appears", kFile);
    if (Engine::iXML* snow = childOf(view, "snow_effect"))
    {
        m_snowEffect = std::make_unique<cParticleEffect>(0, snow, Engine::cVector2(), true);
        wstringToString(m_snowSound, snow->getAttribute("snow_sound"));
    }
    Engine::iXML* fade = childOf(childOf(childOf(view, "common"), "evil_view"), "appearing_effect");
    halloween::readFloat(fade, "appear_time", m_fadeTime, 0.0f, halloween::kMostSeconds);
    halloween::readFloat(fade, "delay", m_fadeDelay, 0.0f, halloween::kMostSeconds);
    Engine::iXML* appearing = childOf(childOf(root, "model"), "appearing");
    halloween::readFloat(appearing, "probability", m_probability, 0.0f, 1.0f);
    // The loaded delay is itself the countdown that update reduces, so it serves for one
    // appearance only.
    halloween::readFloat(appearing, "delay", m_appearCountdown, 0.0f, halloween::kMostSeconds);
}

// Wave -1 forces an appearance, wave 0 only arms the chance, and other waves roll against it. The
// armed value is static, so it outlasts a single view and can be used by the view of a later wave.
bool cEvilView::rollAppearance(int waveIndex)
{
    if (!m_hasEvil)
        return false;
    if (waveIndex == -1)
    {
        s_armedProbability = 0.0f;
        return true;
    }
    if (waveIndex == 0)
    {
        s_armedProbability = m_probability;
        return false;
    }
    // With 0.25 armed, a draw of 0.1 succeeds and 0.6 fails. A success sets the chance to 0, and
    // since no draw is below 0, later rolls fail until wave 0 arms it again.
    if (Engine::randomFloat(0.0f, 1.0f) < s_armedProbability)
    {
        s_armedProbability = 0.0f;
        return true;
    }
    return false;
}

// Before the view is shown this only counts down the delay; afterwards it runs the fade, the
// dialog and the snow. The first shown frame returns early, so the fade starts one frame later.
int cEvilView::update(float dt)
{
    cGame* game = getRunningMission();
    if (!getGameSoundManager() || !getGameState() || !game || !m_hasEvil)
        return 0;
    if (!m_shown)
    {
        // The wait follows the game speed: a delay of 2 seconds at double speed passes in 1
        // second. Once the view is shown, its fade uses the plain frame time.
        m_appearCountdown -= dt * static_cast<float>(getGameSpeed());
        if (m_appearCountdown > 0.0f)
            return 0;
        m_shown = true;
        // A tower being dragged goes back unpaid: the view takes the pointer.
        game->interruptBattle(true);
        show();
        if (m_snowEffect)
            if (cEmitter* emitter = m_snowEffect->getEmitter())
                emitter->restart();
        play(m_snowSound);
        Engine::debugLog("cEvilView: %s appears over %s, the battle paused", m_evilName.c_str(), m_snowEffect ? "falling snow" : "no snow");
        return 0;
    }
    fadeIn(dt);
    const int result = cTemplateDialog::update(dt);
    // An appear run of no length never reports its end: the selector follows at once.
    if (!m_appeared && isEnabled() && m_appearEffect && m_appearEffect->isFinished() && !m_appearEffect->isDisappearing())
        onAppeared(0);
    // Tested again at this point because the dialog can be hidden during its update, and hide
    // drops the snow.
    if (m_snowEffect)
        m_snowEffect->update(dt);
    return result;
}

// The picture's alpha rises in a straight line after the delay. With a delay of 0.5 and a fade of
// 2 seconds, 1.5 seconds elapsed give (1.5 - 0.5) / 2 = 0.5; after the fade it stays at 1.
void cEvilView::fadeIn(float dt)
{
    m_fadeElapsed += dt;
    if (m_fadeElapsed < m_fadeDelay)
        return;
    float alpha = 1.0f;
    if (m_fadeElapsed - m_fadeDelay <= m_fadeTime)
    {
        // A negative value means that the sound has been played. Loaded delays start at 0 or
        // above, so the countdown is open at first.
        if (m_evilSoundDelay >= 0.0f)
        {
            if (!getGameSoundManager())
                return;
            m_evilSoundDelay -= dt;
            if (m_evilSoundDelay <= 0.0f)
            {
                // Spent, so that a countdown landing on 0 does not play twice.
                m_evilSoundDelay = -1.0f;
                play(m_evilSound);
            }
        }
        // A fade of no length shows the picture whole.
        if (m_fadeTime > 0.0f)
            alpha = (m_fadeElapsed - m_fadeDelay) / m_fadeTime;
    }
    if (auto* picture = dynamic_cast<guiImage*>(getChild("evil_img")))
        if (gfxSprite* sprite = picture->getSprite())
            sprite->setAlpha(alpha);
}

float cEvilView::getEvilAlpha()
{
    auto* picture = dynamic_cast<guiImage*>(getChild("evil_img"));
    gfxSprite* sprite = picture ? picture->getSprite() : nullptr;
    // -1 lies outside the 0 to 1 range that fadeIn sets, so a missing picture can be told from a
    // fully transparent one.
    return sprite ? sprite->getAlpha() : -1.0f;
}

void cEvilView::draw()
{
    if (m_snowEffect)
    {
        // Lives only to the end of this block, so it covers the snow and is gone before the dialog
        // is drawn over it.
        halloween::cScreenSpace screen;
        m_snowEffect->draw();
    }
    cTemplateDialog::draw();
}

void cEvilView::hide()
{
    cTemplateDialog::hide();
    // The snow goes at once, so update, draw and the logging all have to cope with a null effect.
    m_snowEffect.reset();
}

bool cEvilView::isOnTop()
{
    if (!g_dialogsManager)
        return false;
    // The selector lies over the view but belongs to it; counting only the view itself would
    // report it as covered as soon as the question is asked.
    return cTemplateDialog::isOnTop() || (m_selector && m_selector->isOnTop());
}

// Marks the appearance first, so that update does not call this again, and sets both slots before
// showing the selector, so that either answer finds its handler.
void cEvilView::onAppeared(uint32_t)
{
    m_appeared = true;
    m_selector = std::make_unique<cHalloween2013ComplexitySelector>(m_evilName);
    m_selector->setApplySlot(std::make_unique<cSlot0<cEvilView>>(this, &cEvilView::onSelectorDone, 0));
    m_selector->setDeclineSlot(std::make_unique<cSlot0<cEvilView>>(this, &cEvilView::onSelectorDone, 0));
    m_selector->show();
    Engine::debugLog("cEvilView: the bubble asks %u stars", m_selector->getEasyCost());
}

void cEvilView::onSelectorDone(uint32_t)
{
    // Runs from inside the selector's own apply or decline, so the selector must not be deleted
    // here. It is kept until the view's destructor.
    hide();
}

bool isMissionListed(int missionNumber, Engine::iXML* node)
{
    if (!node)
        return false;
    Engine::iXML* child = nullptr;
    std::string name;
    // The loop ends when getChildAt reports no child at the index. Children with other names are
    // passed over and do not end the search.
    for (unsigned i = 0; node->getChildAt(i, child, &name); ++i)
    {
        if (!child || name != "mission")
            continue;
        // Read twice from different starts: an unreadable number leaves them apart.
        int number = 0;
        int check = 1;
        // A mission's index, compared only for equality.
        wstringToIntWithin(number, child->getAttribute("number"), 0, readRanges::kMostMissionIndex);
        wstringToIntWithin(check, child->getAttribute("number"), 0, readRanges::kMostMissionIndex);
        // A readable "7" gives 7 twice and can match. An unreadable number leaves 0 and 1, which
        // differ; without the second read it would pass for mission 0.
        if (number == check && number == missionNumber)
            return true;
    }
    return false;
}
