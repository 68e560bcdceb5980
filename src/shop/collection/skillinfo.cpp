// The skill panel of the management view.
#include "shop/collection/skillinfo.h"

#include "friends/someservice.h"

#include "common/analytics.h"
#include "common/commander.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/placeholders.h"
#include "config/stringmanager.h"
#include "convert.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "mathutil.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/managementhooks.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdio>

namespace
{
    // The names of the layout's children. Each lookup checks the child's type, so a child that is
    // absent or of another type is passed over without an error.
    const char* const kName = "name";
    const char* const kLevel = "level";
    const char* const kCurrent = "current_level_description";
    const char* const kNext = "next_level_description";
    const char* const kRequirements = "requirements";
    const char* const kRequiredLevel = "required_level";
    const char* const kBuy = "buy_btn";
    const char* const kTrain = "train_btn";

    // Price types of the commander tables.
    constexpr int kTrainingPoints = 0;
    constexpr int kStars = 2;
    constexpr int kCoins = 3;
    // The upgrade-discount skill: its values lower a price, so its sign is "-".
    constexpr unsigned kDiscountSkill = 5;

    // Without a string manager the key itself is returned as the text.
    std::wstring translate(const std::wstring& key)
    {
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }

    // The value of a skill level as the panel writes it: percentages for the fractional skills.
    std::wstring skillValueText(unsigned skill, unsigned level)
    {
        float value = cCommander::getSkillValue(&skill, &level);
        const bool percent = skill == 0 || skill == 2 || skill == 3 || skill == 4 || skill == 5 || skill == 6 || skill == 8;
        // A value of 0.15 is written as 15; the six significant digits of the number text hide the
        // small float error of the product. The unit comes from the template's "%u".
        if (percent)
            value *= 100.0f;
        return numberToWString(value);
    }

    // A description template with its value and unit.
    std::wstring describe(std::wstring text, unsigned skill, unsigned level, const sCommanderSkill& record)
    {
        // The sign is turned before the value and unit go in, so a plus inside either of them is
        // left alone. "+%b%u" becomes "-%b%u".
        if (skill == kDiscountSkill)
        {
            const size_t plus = text.find(L'+');
            if (plus != std::wstring::npos)
                text[plus] = L'-';
        }
        replaceFirstPlaceholder(text, L"%b", skillValueText(skill, level));
        replaceFirstPlaceholder(text, L"%u", translate(record.m_unit));
        return text;
    }

    std::wstring textOf(guiUnion& owner, const char* name)
    {
        auto* text = dynamic_cast<guiText*>(owner.getChild(name));
        return text ? text->getText() : std::wstring();
    }

    // Skill 2 and level 3 give "skill_2_level_3".
    std::string skillTarget(unsigned skill, int level)
    {
        return "skill_" + intToString(static_cast<int>(skill)) + "_level_" + intToString(level);
    }

    // The "skill" and "skill_<id>" events of a learnt level.
    void reportSkillLearnt(unsigned skill, int newLevel, const char* method)
    {
        Engine::iReportSystem* reports = Engine::getReportSystem();
        if (!reports)
            return;
        const std::string ability = intToString(static_cast<int>(skill));
        // Levels count from 0 in the code and from 1 in the report: a new level 2 paid with stars
        // is logged as level "3" and distribution "3_stars".
        const std::string level = intToString(newLevel + 1);
        reports->logEventWithParams("skill", "ability", ability.c_str(), "level", level.c_str(), "method", method, nullptr);
        const std::string name = "skill_" + ability;
        const std::string distribution = level + "_" + method;
        reports->logEventWithParams(name.c_str(), "method", method, "distribution", distribution.c_str(), nullptr);
    }
}

cSkillInfo::cSkillInfo(cCommanderManagementView* view, Engine::iXML* node) : guiUnion(0), m_view(view)
{
    load(node);
}

cSkillInfo::~cSkillInfo() = default;

void cSkillInfo::load(Engine::iXML* node)
{
    guiUnion::load(node);
    // The templates are taken while the children still hold the layout's raw text. Once setSkill
    // has written filled texts into them, the placeholders are gone.
    m_nameTemplate = textOf(*this, kName);
    m_levelTemplate = textOf(*this, kLevel);
    m_currentTemplate = textOf(*this, kCurrent);
    m_nextTemplate = textOf(*this, kNext);
    m_requirementsTemplate = textOf(*this, kRequirements);
    m_requiredLevelTemplate = textOf(*this, kRequiredLevel);
    if (!node)
        return;
    // These are string keys, not texts; setSkill translates them each time it fills the buttons.
    m_buyUnlockKey = node->getAttribute("frm_buy_btn_unlock");
    m_buyLearnKey = node->getAttribute("frm_buy_btn_learn");
    m_trainAskKey = node->getAttribute("frm_train_btn_ask");
    m_trainLearnKey = node->getAttribute("frm_train_btn_learn");
}

// The panel's address travels as the listeners' data, and the static handlers get it back by the
// same event name and function.
void cSkillInfo::onLoaded()
{
    guiUnion::onLoaded();
    addActionListener(kBuy, "release", &cSkillInfo::onBuyClicked, reinterpret_cast<intptr_t>(this));
    addActionListener(kTrain, "release", &cSkillInfo::onTrainClicked, reinterpret_cast<intptr_t>(this));
}

void cSkillInfo::setChildText(const char* name, const std::wstring& text)
{
    if (auto* child = dynamic_cast<guiText*>(getChild(name)))
        child->setText(text);
}

// Counts from 0; -1 means that the skill has no level yet, or that there is no hero.
int cSkillInfo::skillLevel() const
{
    return m_heroTower ? m_heroTower->m_commander.getSkillLevel(&m_skillId) : -1;
}

// Keeps the pointer, not a copy: the tower must stay alive as long as the panel may be clicked,
// since buy and train read it later. Skill and tower are taken over even when the early return
// leaves the old texts standing.
void cSkillInfo::setSkill(unsigned skillId, const cHeroTowerProperties* tower)
{
    m_skillId = skillId;
    m_heroTower = tower;
    if (!Engine::iStringManager::getInstance() || !tower || tower->m_commander.m_kind == 0)
        return;
    const cCommander& commander = tower->m_commander;
    const sCommanderSkill skill = cCommander::getSkill(skillId);
    const int level = skillLevel();
    const bool reachable = commander.isSkillReachable(&skillId);
    // m_maxLevel is itself a valid level: with a maximum of 4, level 3 still has a next one and
    // level 4 has none.
    const bool hasNext = level < static_cast<int>(skill.m_maxLevel);
    // For a skill without a level this is -1 + 1 = 0, its first level.
    const unsigned nextLevel = static_cast<unsigned>(level + 1);

    setChildText(kName, translate(skill.m_name));
    std::wstring text = m_levelTemplate;
    // Shown counting from 1: level 0 reads "1", and a skill without a level reads "0".
    replaceFirstPlaceholder(text, L"%d", intToWString(level + 1));
    setChildText(kLevel, text);

    text = m_currentTemplate;
    // The description goes in first, so that a "%b" or "%u" it carries can be filled by describe
    // as well.
    replaceFirstPlaceholder(text, L"%s", translate(skill.m_description));
    // Level -1 has no value to show, so the whole tail " +%b%u" is cut out, with its leading space
    // and plus sign.
    if (level != -1)
        text = describe(text, skillId, static_cast<unsigned>(level), skill);
    else
        replaceFirstPlaceholder(text, L" +%b%u", L"");
    setChildText(kCurrent, text);

    setChildVisible(kNext, hasNext);
    if (hasNext)
    {
        text = m_nextTemplate;
        // The next level is level + 1, shown counting from 1: at level 0 the text announces level
        // 2.
        replaceFirstPlaceholder(text, L"%d", intToWString(level + 2));
        setChildText(kNext, describe(text, skillId, nextLevel, skill));
    }

    const cGameState* state = getGameState();
    const int points = state ? state->getTrainingPoints() : 0;
    // Used below only where hasNext holds, as past the last level there is nothing to pay for.
    const float pointsPrice = cCommander::getSkillLevelPrice(&skillId, &nextLevel, &kTrainingPoints);
    setChildVisible(kRequirements, hasNext);
    if (hasNext)
    {
        text = m_requirementsTemplate;
        replaceFirstPlaceholder(text, L"%dc", intToWString(points));
        // Prices are cut to whole numbers here in the same way as when they are charged: 20.7 is
        // shown and paid as 20.
        replaceFirstPlaceholder(text, L"%dr", intToWString(Engine::truncateToInt(pointsPrice)));
        setChildText(kRequirements, text);
    }

    text = m_requiredLevelTemplate;
    // The required level also counts from 0, so a stored 4 is shown as 5.
    replaceFirstPlaceholder(text, L"%d", intToWString(static_cast<int>(skill.m_required) + 1));
    setChildText(kRequiredLevel, text);
    setChildVisible(kRequiredLevel, !reachable);

    if (auto* buy = dynamic_cast<guiButton*>(getChild(kBuy)))
    {
        // The button has three uses: unlocking a skill that is out of reach, learning the next
        // level, or none at the top level, where it is hidden. A locked view hides it in the first
        // two cases as well.
        if (!reachable)
        {
            buy->setVisible(!m_locked);
            text = translate(m_buyUnlockKey);
            replaceFirstPlaceholder(text, L"%d", intToWString(Engine::truncateToInt(commander.getUnlockPrice(&skillId))));
            buy->setText(text, 0);
            buy->setState(0);
        }
        else if (hasNext)
        {
            buy->setVisible(!m_locked);
            const int type = cCommander::getSkillLevelPriceType(&skillId, &nextLevel);
            text = translate(m_buyLearnKey);
            replaceFirstPlaceholder(text, L"%d", intToWString(Engine::truncateToInt(cCommander::getSkillLevelPrice(&skillId, &nextLevel, &type))));
            buy->setText(text, 0);
            // State 0 is the unlock offer above, 1 a price in coins and 2 a price in stars.
            if (type == kStars)
                buy->setState(2);
            else if (type == kCoins)
                buy->setState(1);
        }
        else
            buy->setVisible(false);
    }

    if (auto* train = dynamic_cast<guiButton*>(getChild(kTrain)))
    {
        // A read-only view (a bot's preview) changes nothing: no training, no help request.
        train->setVisible(!m_locked);
        if (reachable && hasNext && state && pointsPrice <= static_cast<float>(points))
        {
            text = translate(m_trainLearnKey);
            replaceFirstPlaceholder(text, L"%d", intToWString(Engine::truncateToInt(pointsPrice)));
            train->setText(text, 0);
            train->setState(1);
        }
        else
        {
            // Also shown for a skill that is out of reach or at its top level; train asks the
            // friends for help in those cases too.
            train->setText(translate(m_trainAskKey), 0);
            train->setState(0);
        }
    }
}

void cSkillInfo::onBuyClicked(guiButton* button)
{
    if (!button)
        return;
    if (auto* panel = reinterpret_cast<cSkillInfo*>(button->getData("release", &cSkillInfo::onBuyClicked)))
        panel->buy();
}

void cSkillInfo::onTrainClicked(guiButton* button)
{
    if (!button)
        return;
    if (auto* panel = reinterpret_cast<cSkillInfo*>(button->getData("release", &cSkillInfo::onTrainClicked)))
        panel->train();
}

// Learns the next level of a reachable skill for stars or coins, or unlocks an unreachable one for
// coins. Either way a copy of the hero is changed and handed to the view's storeHero, because the
// panel only reads the tower it was given.
void cSkillInfo::buy()
{
    cGameState* state = getGameState();
    if (!m_heroTower || !state || !m_view || m_locked)
        return;
    const cCommander& commander = m_heroTower->m_commander;
    if (commander.m_kind == 0)
        return;
    // A copy, so that payment, storing and report all concern the same skill even if setSkill is
    // called in between.
    const unsigned skillId = m_skillId;
    const sCommanderSkill skill = cCommander::getSkill(skillId);
    const int level = skillLevel();
    if (commander.isSkillReachable(&skillId))
    {
        // Leaves before the save and the refreshes at the end, as nothing has changed.
        if (level == -1)
            return;
        const unsigned nextLevel = static_cast<unsigned>(level + 1);
        if (nextLevel <= skill.m_maxLevel)
        {
            const int type = cCommander::getSkillLevelPriceType(&skillId, &nextLevel);
            const int amount = Engine::truncateToInt(cCommander::getSkillLevelPrice(&skillId, &nextLevel, &type));
            // Stays null until a payment has gone through, and so decides below whether the level
            // is granted. Too little money opens a bank page and leaves it null; a price type
            // other than stars or coins charges and grants nothing.
            const char* method = nullptr;
            if (type == kStars)
            {
                if (amount > state->getStars())
                    m_view->openBankConversionPage();
                else
                {
                    state->setStars(state->getStars() - amount);
                    trackSpendStars(amount, skillTarget(skillId, level + 1));
                    method = "stars";
                }
            }
            else if (type == kCoins)
            {
                if (amount > state->getCoins())
                    m_view->openBankBuyPage();
                else
                {
                    state->setCoins(state->getCoins() - amount);
                    trackSpendCoins(amount, skillTarget(skillId, level + 1));
                    method = "coins";
                }
            }
            if (method)
            {
                cHeroTowerProperties changed = *m_heroTower;
                changed.m_commander.setSkillLevel(&skillId, &nextLevel);
                m_view->storeHero(changed);
                reportSkillLearnt(skillId, level + 1, method);
            }
        }
    }
    else
    {
        const int price = Engine::truncateToInt(commander.getUnlockPrice(&skillId));
        // Exactly the price is enough: 100 coins buy an unlock for 100.
        if (price > state->getCoins())
            m_view->openBankBuyPage();
        else
        {
            // The experience the skill's level needs is added; a stored level that lags the
            // experience the commander already has comes up to it. The price is paid only when
            // the skill is then unlocked.
            cHeroTowerProperties changed = *m_heroTower;
            // If the level needs 500 and the commander has 320, then 180 is added. With 620 the
            // difference is negative and becomes 0, so no experience is ever taken away.
            const float missing = std::max(cCommander::getLevelExperience(skill.m_required) - changed.m_commander.m_experience, 0.0f);
            const bool noEvent = false;
            // The setting belongs to the class, not to this commander, so it is switched off right
            // after the one call it is meant for.
            cCommander::setSkillTrainingReport(true);
            changed.m_commander.addExperience(&missing, &noEvent);
            cCommander::setSkillTrainingReport(false);
            // Tested on the changed copy: if the skill is still out of reach, the copy is dropped
            // and the hero and the coins stay as they were.
            if (changed.m_commander.isSkillReachable(&skillId))
            {
                state->setCoins(state->getCoins() - price);
                trackSpendCoins(price, skillTarget(skillId, 1));
                // Cleared before storing, so that the stored hero carries the cleared flag.
                changed.m_commander.m_hasNewSkill = false;
                m_view->storeHero(changed);
                m_view->markExperienceSeen();
            }
            else
                Engine::debugLog("(WW) skill panel: skill %u needs level %u, which no experience reaches: nothing is paid", skillId,
                                 skill.m_required + 1);
        }
    }
    // Runs for each outcome that gets this far, also when only a bank page was opened or the
    // unlock was not granted.
    reloadBattleHeroSlots();
    state->save();
    refreshShopAfterHeroChange();
}

void cSkillInfo::train()
{
    // Learning for training points, and the help request when they are short, go through the
    // social service: without it (or a game state) the button does nothing.
    // A read-only view's hero is stored nowhere: nothing may be paid for it.
    if (m_locked)
        return;
    cSomeService* service = cSomeService::getInstance();
    cGameState* state = getGameState();
    if (!service || !state)
    {
        Engine::debugLog("skill panel: no social service to train skill %u with", m_skillId);
        return;
    }
    const unsigned skillId = m_skillId;
    const sCommanderSkill skill = cCommander::getSkill(skillId);
    const int level = skillLevel();
    // Being reachable includes having a hero, so the copy made from m_heroTower further down needs
    // no check of its own.
    const bool reachable = m_heroTower && m_heroTower->m_commander.isSkillReachable(&skillId);
    // Ends without a help request: a reachable skill that has no level is not trained here.
    if (reachable && level == -1)
        return;
    const unsigned nextLevel = static_cast<unsigned>(level + 1);
    const int price = Engine::truncateToInt(cCommander::getSkillLevelPrice(&skillId, &nextLevel, &kTrainingPoints));
    // The same limit as hasNext in setSkill: the next level may equal the maximum but not pass it.
    if (reachable && m_view && nextLevel <= skill.m_maxLevel && price <= state->getTrainingPoints())
    {
        trackSpendTrainingPoints(price, level + 1);
        state->setTrainingPoints(state->getTrainingPoints() - price);
        // The learnt level is stored before the save: the points spent and the level are written
        // together.
        cHeroTowerProperties changed = *m_heroTower;
        changed.m_commander.setSkillLevel(&skillId, &nextLevel);
        m_view->storeHero(changed);
        reloadBattleHeroSlots();
        state->save();
        // Levels learnt for training points are reported under the method "friend", beside "stars"
        // and "coins" from buy.
        reportSkillLearnt(skillId, level + 1, "friend");
        return;
    }
    // Short of points (or nothing to learn): the player's friends are asked for help.
    service->askForTrainingPoints();
}
