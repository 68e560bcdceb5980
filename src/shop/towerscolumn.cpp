// The shop's towers column: the tab page, its family selector buttons and its glow.
#include "shop/towerscolumn.h"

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
    const char* const kSelectors[] = {"btntower_a", "btntower_b", "btntower_c", "btntower_d", "btnpacks"};
    const char* const kLastFamilyKey = "shop_last_opened_tower_upgrade";
    constexpr int kUpgradesHint = 5;
}

cPageTowers::cPageTowers(int id, cTabbedControlBase* owner, const std::string& name) : cShopColumnPage(id, owner, name) {}

cPageTowers::~cPageTowers()
{
    delete m_glow;
}

void cPageTowers::load(Engine::iXML* column)
{
    Engine::iXML* node = findNodeForCurrentWorld(column);
    if (!node)
    {
        Engine::debugLog("(WW) cPageTowers: no towers column for the current world's shop");
        return;
    }
    cShopColumnPage::load(node);
    m_towerPage = std::make_unique<cPageTower>(node, Engine::cVector2());
    for (int i = 0; i < 5; ++i)
    {
        Engine::iXML* child = nullptr;
        // An absent selector is no button: it would draw nothing and select nothing.
        if (node->getChild(kSelectors[i], child) && child)
            addChild(new guiButtonEx(kFirstSelectorId + i, node, kSelectors[i]), kSelectors[i]);
    }
    cGameState* state = getGameState();
    const int remembered = state ? state->getInt(kLastFamilyKey, 0) : 0;
    for (int n = static_cast<int>(m_towerPage->getFamilies().size()) - 1; n >= 0; --n)
    {
        if (state)
            state->setInt(kLastFamilyKey, n);
        m_towerPage->selectTower(n, true);
    }
    if (state)
        state->setInt(kLastFamilyKey, remembered);
    m_towerPage->selectTower(remembered, true);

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

void cPageTowers::draw()
{
    cShopColumnPage::draw();
    if (isActive())
    {
        if (m_towerPage)
            m_towerPage->draw();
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

int cPageTowers::update(float dt)
{
    cGameState* state = getGameState();
    if (state && state->getInt(getProfileKeyName(kKeyPageUpgradesLockedState), 0) > 0)
        return 0;
    if (!isActive())
    {
        cShopColumnPage::update(dt);
        return 0;
    }
    if (m_towerPage && m_towerPage->update(dt) && m_towerPage->isLackOfStars())
        showBankConversionPage(1);
    const int id = cShopColumnPage::update(dt);
    if (id >= kFirstSelectorId && id < kFirstSelectorId + 5 && m_towerPage)
    {
        if (state)
            state->setInt(kLastFamilyKey, id - kFirstSelectorId);
        m_towerPage->selectTower(id - kFirstSelectorId, false);
    }
    return id;
}
