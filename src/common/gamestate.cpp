// The game state's construction and destruction, the global pointer, and the typed accessors of
// the profile's value tables.
#include "common/gamestate.h"

#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/gameconfig.h"
#include "common/herotowerproperties.h"
#include "common/savefailures.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"

#include "clock.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "signals.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>

namespace
{
    // The most lives a medal range names.
    constexpr int kMostScoreLives = 1000000;

    // Not an owning pointer: setGameState stores whatever the caller passes, and the destructor
    // clears it only when it points at the object being destroyed.
    cGameState* s_gameState = nullptr;
    // The shared buffer of getString.
    std::string s_stringBuffer;

    // A fresh mask per counter; it needs to differ between runs, not to be reproducible.
    uint32_t nextMask()
    {
        // The static seed is taken from the clock on the first call and then carried from call to
        // call, so counters built one after another get different masks. The shift and XOR steps
        // below would stay at zero forever if the seed were ever zero.
        static uint64_t seed = Engine::getClock().monotonicMicroseconds() ^ 0x9e3779b97f4a7c15ull;
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<uint32_t>(seed >> 16);
    }

    // Table is one of the engine's typed property classes. The default is returned for a null name
    // or an absent one, so getValue is reached only after hasValue has confirmed the entry.
    template <typename Table, typename Value>
    Value readValue(const char* name, Value defaultValue)
    {
        return name && Table::hasValue(name) ? static_cast<Value>(Table::getValue(name)) : defaultValue;
    }
}

// Masked value and mask start equal, so get() gives 0 (x ^ x). This relies on m_mask being
// declared before m_masked in the class, because members are initialised in declaration order.
cGameState::cMaskedInt::cMaskedInt() : m_mask(nextMask()), m_masked(m_mask)
{
}

cGameState* getGameState()
{
    return s_gameState;
}

void setGameState(cGameState* state)
{
    s_gameState = state;
}

cTutorialManager* getTutorialManager()
{
    return s_gameState ? s_gameState->getTutorialManager() : nullptr;
}

cGameState::cGameState()
    : m_slots(std::make_unique<std::map<int, cHeroTowerProperties>>()),
      m_collection(std::make_unique<std::vector<cHeroTowerProperties>>()),
      m_saveFailures(std::make_unique<cSaveFailures>()), m_heroTowersChanged(std::make_unique<cSignal0>())
{
    m_botsStore = std::make_unique<cBotsStore>();
    m_friendsStore = std::make_unique<cFriendsStore>();
    m_friendsInGameStore = std::make_unique<cFriendsInGameStore>();
    m_commandersStore = std::make_unique<cCommandersStore>();
    // The pop-up notifications are created here once they exist.

    if (Engine::iXML* complexity = openDataXml("game/complexity.xml"))
    {
        // Cleared before each lookup so the "hard" search can't start out holding the "easy"
        // element. A level whose element is absent keeps the values its sComplexity was
        // constructed with.
        Engine::iXML* block = nullptr;
        if (complexity->getChild("easy", block))
            readComplexity(block, m_complexityBlocks[0]);
        block = nullptr;
        if (complexity->getChild("hard", block))
            readComplexity(block, m_complexityBlocks[1]);
        releaseXml(complexity);
    }
    // Copied only after the file has been read, and before adjustComplexityFactor can change a
    // block, so these stay the values every profile starts from.
    for (int level = 0; level < 2; ++level)
        m_startingAutoHealth[level] = m_complexityBlocks[level].m_autoHealth;
    readScoreRanges();

    // The configuration is reached through getInstance, so the old one is deleted before its
    // successor is built, and the new pointer needn't be kept here. Pointers obtained earlier from
    // getGameConfig don't survive the construction of another game state.
    delete cGameConfig::getInstance();
    new cGameConfig();
    // Receives this object while it is still being built: the four stores, complexity blocks and
    // score ranges are ready, but the tutorial manager is still null.
    loadWorldTable(this);
    cCommander::loadConfig();

    m_tutorialManager = std::make_unique<cTutorialManager>();
    Engine::cProfile::setStartingValuesHook(&cGameState::onProfileCreated);
    Engine::cProfile::setDamagedProfileHook(&cGameState::onProfileDamaged);
}

cGameState::~cGameState()
{
    unsubscribeLoginClient();
    // Destroying a game state that isn't the global one leaves the global pointer alone. Clearing
    // it before the members go means getGameState answers null during their teardown.
    if (s_gameState == this)
        s_gameState = nullptr;
    m_defectiveProfileDialog.reset();
    m_scoreRanges.clear();
    m_worldScores.clear();
    // Torn down in the reverse of the constructor's order: the tutorial manager first, then the
    // stores from last made to first.
    m_tutorialManager.reset();
    m_commandersStore.reset();
    m_friendsInGameStore.reset();
    m_friendsStore.reset();
    m_botsStore.reset();
    m_collection.reset();
    m_slots.reset();
}

void cGameState::readScoreRanges()
{
    Engine::iXML* document = openDataXml("game/mission_score_ranges.xml");
    if (!document)
        return;
    const int count = document->getChildCount();
    // Sized up front so each range keeps its position in the file: an unreadable child leaves a
    // default entry instead of shifting later ones. A negative count gives an empty list.
    m_scoreRanges.assign(static_cast<size_t>(std::max(count, 0)), sScoreRange());
    for (int i = 0; i < count; ++i)
    {
        Engine::iXML* range = nullptr;
        if (!document->getChildAt(static_cast<unsigned>(i), range, nullptr) || !range)
            continue;
        // Lives counts: held where the medal sizes (max - min + 1) stay within the int range.
        m_scoreRanges[i].m_min = -1;
        // With both ends held within -1..1000000, the largest medal size is 1000000 - (-1) + 1 =
        // 1000002.
        m_scoreRanges[i].m_max = -1;
        wstringToIntWithin(m_scoreRanges[i].m_min, range->getAttribute("value_min"), -1, kMostScoreLives);
        wstringToIntWithin(m_scoreRanges[i].m_max, range->getAttribute("value_max"), -1, kMostScoreLives);
    }
    releaseXml(document);
}

cGameConfig* cGameState::getGameConfig() const
{
    return cGameConfig::getInstance();
}

// --- typed profile values ---

int cGameState::getInt(const char* name, int defaultValue) const
{
    return readValue<Engine::cIntProperties>(name, defaultValue);
}

int cGameState::getIntWithin(const char* name, int defaultValue, int lo, int hi) const
{
    const int value = getInt(name, defaultValue);
    // The default is clamped too, so it should lie inside the range, and lo must not exceed hi.
    // With 1..1024, a stored 5000 reads as 1024; the profile itself keeps 5000.
    const int held = std::clamp(value, lo, hi);
    if (held != value)
        Engine::debugLog("(WW) Profile value '%s' = %d is out of %d..%d: read as %d", name, value, lo, hi, held);
    return held;
}

void cGameState::setInt(const char* name, int value)
{
    if (name)
        Engine::cIntProperties::setValue(name, value);
}

void cGameState::addInt(const char* name, int delta)
{
    if (!name)
        return;
    // Every added value is a count: summed in 64 bits and held within 0 and the int's end, so a
    // count at either end neither wraps nor goes below nothing.
    int& value = Engine::cIntProperties::getValue(name);
    // Written through the reference, so the table entry changes in place. Widening one operand
    // before the addition prevents overflow: 3 with delta -5 gives -2, stored as 0.
    value = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + delta, 0, std::numeric_limits<int>::max()));
}

unsigned int cGameState::getUInt(const char* name, unsigned int defaultValue) const
{
    return readValue<Engine::cUIntProperties>(name, defaultValue);
}

void cGameState::setUInt(const char* name, unsigned int value)
{
    if (name)
        Engine::cUIntProperties::setValue(name, value);
}

void cGameState::addUInt(const char* name, unsigned int delta)
{
    if (name)
        Engine::cUIntProperties::getValue(name) += delta;
}

int32_t cGameState::getLong(const char* name, int32_t defaultValue) const
{
    return readValue<Engine::cLongProperties>(name, defaultValue);
}

void cGameState::setLong(const char* name, int32_t value)
{
    if (name)
        Engine::cLongProperties::setValue(name, value);
}

int64_t cGameState::getLongLong(const char* name, int64_t defaultValue) const
{
    return readValue<Engine::cLongLongProperties>(name, defaultValue);
}

void cGameState::setLongLong(const char* name, int64_t value)
{
    if (name)
        Engine::cLongLongProperties::setValue(name, value);
}

float cGameState::getFloat(const char* name, float defaultValue) const
{
    return readValue<Engine::cFloatProperties>(name, defaultValue);
}

void cGameState::setFloat(const char* name, float value)
{
    if (name)
        Engine::cFloatProperties::setValue(name, value);
}

const char* cGameState::getString(const char* name, const char* defaultValue) const
{
    if (!name || !Engine::cStringProperties::hasValue(name))
        return defaultValue;
    // The buffer is shared by all callers, so a second successful getString changes the text
    // behind the first pointer. Copy the first result before reading another name.
    s_stringBuffer = Engine::cStringProperties::getValue(name);
    return s_stringBuffer.c_str();
}

void cGameState::setString(const char* name, const char* value)
{
    // A null value is stored as empty text; it doesn't remove the entry.
    if (name)
        Engine::cStringProperties::setValue(name, value ? value : "");
}

void cGameState::deleteString(const char* name)
{
    if (!name || !Engine::cProfile::getInstance() || !Engine::cStringProperties::hasValue(name))
        return;
    const std::string key(name);
    // Copied before the erase, which would otherwise lose the text: "abc" ends up under "DEL_abc"
    // only.
    Engine::cStringProperties::setValue("DEL_" + key, Engine::cStringProperties::getValue(key));
    Engine::cStringProperties::eraseValue(key);
}

void cGameState::setStringValue(const std::string& name, const std::string& value)
{
    Engine::cStringProperties::setValue(name, value);
}

bool cGameState::hasInt(const std::string& name) const
{
    // Asks the same table getInt reads, so true means getInt returns the stored value and not its
    // default. This tells a stored 0 from an absent one.
    return Engine::cIntProperties::hasValue(name);
}

bool cGameState::hasLong(const std::string& name) const
{
    return Engine::cLongProperties::hasValue(name);
}

bool cGameState::hasFloat(const std::string& name) const
{
    return Engine::cFloatProperties::hasValue(name);
}

bool cGameState::hasString(const std::string& name) const
{
    return Engine::cStringProperties::hasValue(name);
}

bool cGameState::hasLongLong(const std::string& name) const
{
    return Engine::cLongLongProperties::hasValue(name);
}
