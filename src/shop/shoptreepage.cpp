// What the shop's upgrade trees share.
#include "shop/shoptreepage.h"

#include "common/gamestate.h"
#include "common/worldtable.h"
#include "engine/reportsystem.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "shop/shoplevelbutton.h"

namespace
{
    // Runs one upgrade tree as a set of level buttons held by a guiManager and reached by index
    // through consecutive widget ids. A derived class adds its buttons first and then calls
    // finishLayout, which leaves the tree hidden and settled; setShown later fades it in or out.
    // update turns a pressed widget's id into the selection, which the title and description
    // getters read. afterPurchase reports a bought level and, if that completed it, unlocks the
    // children and moves the selection.
    constexpr int kBackgroundId = 1;
    constexpr int kFirstLevelId = 3;
    // Long enough for every fade to end.
    constexpr float kSettle = 1000.0f;

    void report(const char* event, const char* key, const std::string& value)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams(event, key, value.c_str(), static_cast<const char*>(nullptr));
    }
}

cShopTreePage::cShopTreePage(Engine::iXML* page) : m_widgets(std::make_unique<guiManager>())
{
    auto* background = new guiImageBackground(kBackgroundId, page, "background");
    m_widgets->add(background);
    m_backgrounds.push_back(background);
}

cShopTreePage::~cShopTreePage() = default;

int cShopTreePage::nextButtonId() const
{
    // Give the button this id before addButton raises the count, since getButton finds it by id:
    // with two buttons added the next id is 5, which is index 2.
    return kFirstLevelId + m_count;
}

void cShopTreePage::addButton(cShopLevelButton* button)
{
    m_widgets->add(button);
    ++m_count;
}

void cShopTreePage::finishLayout(Engine::iXML* page, const Engine::cVector2& origin)
{
    for (int i = 0; i < m_count; ++i)
        getButton(i)->loadSelection(page);
    m_widgets->setOffset(origin);
    // Hiding starts ordinary fades from full alpha, and the huge time step ends them before the
    // first draw.
    m_widgets->deactivateAll();
    m_widgets->update(kSettle);
}

cShopLevelButton* cShopTreePage::getButton(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return dynamic_cast<cShopLevelButton*>(m_widgets->getObject(kFirstLevelId + index));
}

int cShopTreePage::indexOf(const cShopLevelButton* button) const
{
    return button->getId() - kFirstLevelId;
}

void cShopTreePage::select(int index)
{
    // An index outside the tree clears every highlight, and the text getters then return empty
    // strings.
    m_selected = index;
    for (int i = 0; i < m_count; ++i)
        if (cShopLevelButton* button = getButton(i))
            button->setSelected(i == m_selected);
}

void cShopTreePage::setShown(bool shown, bool instant)
{
    // A repeated call must stop here, or it would restart the fades and move the selection back to
    // the root.
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_selected = 0;
    // The flags must be set before the widgets are activated or deactivated, because a button
    // reads its flag during that call. They are cleared below so that later fades run normally.
    for (int i = 0; i < m_count; ++i)
        getButton(i)->setInstant(instant);
    for (guiImageBackground* background : m_backgrounds)
        background->setSkipFade(instant);
    if (shown)
        m_widgets->activateAll();
    else
        m_widgets->deactivateAll();
    for (int i = 0; i < m_count; ++i)
    {
        cShopLevelButton* button = getButton(i);
        button->setInstant(false);
        button->setEnabled(shown);
        button->setSelected(shown && i == 0);
        onLevelShown(button);
    }
    for (guiImageBackground* background : m_backgrounds)
        background->setSkipFade(false);
}

void cShopTreePage::draw()
{
    m_widgets->draw();
}

bool cShopTreePage::update(float dt)
{
    const int id = m_widgets->update(dt);
    // Only a level takes the pointer; the background never does.
    if (id < kFirstLevelId)
        return false;
    select(id - kFirstLevelId);
    return true;
}

const std::wstring& cShopTreePage::getSelectedTitle() const
{
    // Static because the getter returns a reference, which must stay valid when there is no
    // button.
    static const std::wstring kNone;
    const cShopLevelButton* button = getButton(m_selected);
    return button ? button->getTitle() : kNone;
}

const std::wstring& cShopTreePage::getSelectedDescription(int level) const
{
    static const std::wstring kNone;
    const cShopLevelButton* button = getButton(m_selected);
    return button ? button->getDescription(level) : kNone;
}

void cShopTreePage::setOffset(const Engine::cVector2& origin)
{
    m_widgets->setOffset(origin);
}

void cShopTreePage::afterPurchase(cShopLevelButton* button, int level, bool completed, const std::vector<cShopLevelButton*>& children)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    const int world = getWorldNumber(state->getCurrentWorld());
    // Reported before select runs below, while m_selected is still the bought level: world 2,
    // group 1, index 4 and level 3 give "2_1_4_3".
    report("buy_upgrade", "upgrade_id",
           std::to_string(world) + "_" + std::to_string(getGroup()) + "_" + std::to_string(m_selected) + "_" + std::to_string(level));
    // Raised before it is read back, so the reported count includes this purchase.
    state->addInt("upgrades_count", 1);
    report("upgrade_count", "count", std::to_string(state->getInt("upgrades_count", 0)));
    if (!completed)
        return;
    cShopLevelButton* following = nullptr;
    for (cShopLevelButton* child : children)
    {
        if (!child)
            continue;
        // playUnlock sets level 0 on the node only; the setInt after it records the same level in
        // the game state, so the two must stay together.
        child->playUnlock();
        state->setInt(levelKey(indexOf(child)), 0);
        if (!following)
            following = child;
    }
    button->setSelected(false);
    // A completed level without children keeps the selection: select runs with the unchanged index
    // and highlights it again.
    select(following ? indexOf(following) : m_selected);
}
