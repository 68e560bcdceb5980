/*
 * Builds the bonus actions from a data document, keeps one per kind in a process-wide manager and
 * answers other libraries' questions about them. loadActions reads the document, buildActions
 * turns its entries into actions, and installActionsManager makes the result current and connects
 * the callbacks that query it. From then on the profile signals drive saving and restoring, while
 * deleteActionsManager saves, disconnects and destroys. The callbacks and getActionsManager share
 * s_manager, which is null before installation and after deletion.
 */
#include "actions/actionsmanager.h"

#include "actions/bonusaction.h"
#include "actions/bonusactionbase.h"
#include "actions/effectivedefenseaction.h"
#include "actions/newyear2014bonusaction.h"
#include "common/bonusactionsaccess.h"
#include "common/profileswitch.h"
#include "common/xmldocuments.h"
#include "debug.h"
#include "signals.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    cActionsManager* s_manager = nullptr;

    using Factory = cBonusActionBase* (*)();
    struct sKind
    {
        const char* tag;
        Factory factory;
    };
    // The position in this table is the kind number, so the order must match the kAction constants
    // and there must be an entry for each number below kActionNone. A null factory means the tag
    // is recognised but buildActions creates nothing for it.
    const sKind kKinds[] = {
        {"effective_defence", &createEffectiveDefenseAction},
        {"bonusaction", &createBonusAction},
        {"happy_hours", nullptr},
        {"new_year_2014", &createNewYear2014BonusAction},
    };

    // The purchases' view of the actions: the percent of an action of that kind while active.
    float activePercent(int kind)
    {
        cBonusActionBase* action = s_manager ? s_manager->getAction(kind) : nullptr;
        return action && action->isActive() ? action->getPercent() : 0.0f;
    }

    bool activeAction(int kind)
    {
        cBonusActionBase* action = s_manager ? s_manager->getAction(kind) : nullptr;
        return action && action->isActive();
    }

    void restoreActions()
    {
        if (s_manager)
            s_manager->restoreAll();
    }

    float battleMoneyMultiplier()
    {
        // The cast gives null both for a missing action and for one of another class; either way
        // the result is 1.0, which leaves a multiplied sum unchanged.
        auto* defence = s_manager ? dynamic_cast<const cEffectiveDefenseAction*>(s_manager->getAction(kActionEffectiveDefence)) : nullptr;
        return defence && defence->isActive() ? defence->getBonusMoneyMultiplier() : 1.0f;
    }

    // The lower libraries' view of the actions: the process's manager, or nothing.
    void connectSources(bool connected)
    {
        setBonusPercentSource(connected ? &activePercent : nullptr);
        setBonusActiveSource(connected ? &activeAction : nullptr);
        setBonusActionsRestorer(connected ? &restoreActions : nullptr);
        setBattleMoneyMultiplierSource(connected ? &battleMoneyMultiplier : nullptr);
    }
}

cActionsManager::cActionsManager()
{
    // Connected on construction, so a manager reacts to profile signals even before it is
    // installed.
    getProfileClosingSignal().connect(this, &cActionsManager::onProfileClosing);
    getProfileOpenedSignal().connect(this, &cActionsManager::onProfileOpened);
}

cActionsManager::~cActionsManager()
{
    getProfileClosingSignal().disconnect(this, &cActionsManager::onProfileClosing);
    getProfileOpenedSignal().disconnect(this, &cActionsManager::onProfileOpened);
}

void cActionsManager::onProfileClosing(std::uint32_t)
{
    saveAll();
}

void cActionsManager::onProfileOpened(std::uint32_t)
{
    restoreAll();
}

void cActionsManager::updateAll(const float& dt)
{
    for (auto& [kind, action] : m_actions)
        action->update(dt);
}

void cActionsManager::saveAll()
{
    for (auto& [kind, action] : m_actions)
        action->save();
}

void cActionsManager::restoreAll()
{
    for (auto& [kind, action] : m_actions)
        action->restore();
}

cBonusActionBase* cActionsManager::getAction(const int& kind) const
{
    auto it = m_actions.find(kind);
    return it != m_actions.end() ? it->second.get() : nullptr;
}

void cActionsManager::markAction(const int& kind, const bool& on)
{
    cBonusActionBase* action = getAction(kind);
    if (!action)
        return;
    if (on)
        action->start();
    else
        action->stop();
    action->save();
}

void cActionsManager::onMissionFinished(const int&)
{
    // Only this kind reacts to a finished mission, whichever mission it was; check runs first so
    // that save stores its outcome.
    if (cBonusActionBase* action = getAction(kActionEffectiveDefence))
    {
        action->check();
        action->save();
    }
}

// Takes ownership and destroys any earlier action of the same kind; a null action leaves the slot
// as it was.
void cActionsManager::setAction(int kind, cBonusActionBase* action)
{
    if (action)
        m_actions[kind].reset(action);
}

int actionKindFromTag(const std::string& tag)
{
    for (int kind = 0; kind < kActionNone; ++kind)
        if (tag == kKinds[kind].tag)
            return kind;
    return kActionNone;
}

cBonusActionBase* createEffectiveDefenseAction()
{
    return new cEffectiveDefenseAction();
}

cBonusActionBase* createBonusAction()
{
    return new cBonusAction();
}

cBonusActionBase* createNewYear2014BonusAction()
{
    return new cNewYear2014BonusAction();
}

cActionsManager* buildActions(Engine::iXML* document)
{
    auto* manager = new cActionsManager();
    const int count = document ? document->getChildCount() : 0;
    // Runs backwards so that the first entry of a kind wins: with "bonusaction" at 0 and 3, entry
    // 3 is stored first and entry 0 then replaces it. The index is signed, so an empty document
    // starts at -1 and skips the loop.
    for (int i = count - 1; i >= 0; --i)
    {
        Engine::iXML* entry = nullptr;
        if (!document->getChildAt(static_cast<unsigned>(i), entry, nullptr) || !entry)
            continue;
        const int kind = actionKindFromTag(Engine::wideToUtf8(entry->getAttribute("tag")));
        if (kind == kActionNone || !kKinds[kind].factory)
            continue;
        cBonusActionBase* action = kKinds[kind].factory();
        action->load(entry);
        manager->setAction(kind, action);
    }
    return manager;
}

cActionsManager* loadActions()
{
    Engine::iXML* document = openDataXml("actions/actions.xml");
    if (!document)
        Engine::debugLog("(WW) Bonus actions: \"actions/actions.xml\" is missing; no actions run");
    // A missing document still yields a manager, just an empty one.
    cActionsManager* manager = buildActions(document);
    releaseXml(document);
    installActionsManager(manager);
    return manager;
}

void installActionsManager(cActionsManager* manager)
{
    // Reinstalling the current manager must stop here, or the delete below would destroy the
    // object being kept.
    if (manager == s_manager)
        return;
    delete s_manager;
    s_manager = manager;
    connectSources(manager != nullptr);
}

cActionsManager* getActionsManager()
{
    return s_manager;
}

void deleteActionsManager()
{
    if (!s_manager)
        return;
    // Saving needs the actions alive, and the sources are disconnected before the manager they
    // query goes away.
    s_manager->saveAll();
    connectSources(false);
    delete s_manager;
    s_manager = nullptr;
}
