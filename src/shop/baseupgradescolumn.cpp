// The shop's base-upgrades column: the tab page, its branch selector buttons and its glow.
#include "shop/baseupgradescolumn.h"

#include "bank/bankpages.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "convert.h"
#include "effects/emitter.h"
#include "effects/explodingmanager.h"
#include "help/tutorial.h"
#include "help/tutorialmanager.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    constexpr int kFirstSelectorId = 100;
    constexpr int kSelectorCount = 4;
    const char* const kSelectors[] = {"btn_base_upgrade_a", "btn_base_upgrade_b", "btn_base_upgrade_d", "btnpacks"};
    constexpr int kUpgradesHint = 5;
    const char* const kLastBranchKey = "shop_last_opened_base_upgrade";
}

cPageBaseUpgrades::cPageBaseUpgrades(int id, cTabbedControlBase* owner, const std::string& name) : cShopColumnPage(id, owner, name) {}

cPageBaseUpgrades::~cPageBaseUpgrades()
{
    delete m_glow;
}

void cPageBaseUpgrades::load(Engine::iXML* column)
{
    Engine::iXML* node = findNodeForCurrentWorld(column);
    if (!node)
    {
        Engine::debugLog("(WW) cPageBaseUpgrades: no base-upgrades column for the current world's shop");
        return;
    }
    cShopColumnPage::load(node);
    m_upgradePage = std::make_unique<cPageBaseUpgrade>(node, Engine::cVector2());
    for (int i = 0; i < kSelectorCount; ++i)
    {
        Engine::iXML* child = nullptr;
        // An absent selector is no button: it would draw nothing and select nothing.
        if (node->getChild(kSelectors[i], child) && child)
            addChild(new guiButtonEx(kFirstSelectorId + i, node, kSelectors[i]), kSelectors[i]);
    }
    cGameState* state = getGameState();
    const int remembered = state ? state->getInt(kLastBranchKey, 0) : 0;
    for (int n = static_cast<int>(m_upgradePage->getBranches().size()) - 1; n >= 0; --n)
        m_upgradePage->selectBranch(n, true);
    m_upgradePage->selectBranch(remembered, true);

    Engine::iXML* glow = nullptr;
    cExplodingManager* exploding = getExplodingManager();
    if (exploding && column->getChild("glow", glow) && glow)
    {
        std::string effect;
        wstringToString(effect, glow->getAttribute("name"));
        float at[2] = {0.0f, 0.0f};
        wstringToFloat2(at, glow->getAttribute("position"));
        const Engine::cVector2 position(at[0], at[1]);
        delete m_glow;
        m_glow = exploding->createEmitter(effect.c_str(), &position, false);
    }
}

void cPageBaseUpgrades::draw()
{
    cShopColumnPage::draw();
    if (isActive())
    {
        if (m_upgradePage)
            m_upgradePage->draw();
        // The star and unlock effects of a purchase.
        if (cExplodingManager* exploding = getExplodingManager())
            exploding->drawExplosions();
        if (m_glow)
            m_glow->draw(-1);
        return;
    }
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* hint = tutorials ? tutorials->getTutorial(kUpgradesHint) : nullptr;
    if (hint && hint->getStep() == 1)
        hint->setStep(0);
}

int cPageBaseUpgrades::update(float dt)
{
    cGameState* state = getGameState();
    // This column follows the towers column's lock value; its own lock only draws its overlay.
    if (state && state->getInt(getProfileKeyName(kKeyPageUpgradesLockedState), 0) > 0)
        return 0;
    if (!isActive())
    {
        cShopColumnPage::update(dt);
        return 0;
    }
    if (m_upgradePage && m_upgradePage->update(dt))
    {
        if (m_upgradePage->getFailure() == 1)
            showBankConversionPage(1);
        else if (m_upgradePage->getFailure() == 2)
            showBankBuyPage(1);
    }
    const int id = cShopColumnPage::update(dt);
    if (id >= kFirstSelectorId && id < kFirstSelectorId + kSelectorCount && m_upgradePage)
    {
        if (state)
            state->setInt(kLastBranchKey, id - kFirstSelectorId);
        m_upgradePage->selectBranch(id - kFirstSelectorId, false);
    }
    return id;
}
