// The shop's supplies column.
#include "shop/suppliescolumn.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/pagedslider.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "shop/supplywidget.h"
#include "xml/xml.h"

namespace
{
    // Shows the supply widgets on a scrolling slider inside a shop column and drives the hint that
    // belongs to it. load reads the slider settings, lets the base class create the children and
    // arranges the slider at the end; each supply widget is both a child of the page and an item
    // of the slider. When the screen size changes, draw rebuilds everything from the remembered
    // node. update brings the hint to step 1, the step during which draw lets a glow mark the
    // column's tab.
    constexpr int kSuppliesHint = 9;
}

cSuppliesColumnPage::cSuppliesColumnPage(int id, cTabbedControlBase* owner, const std::string& name)
    : cShopColumnPage(id, owner, name), m_slider(std::make_unique<cSlider>(nullptr))
{
    // Arranging waits for load, which does it once the widgets have been added.
    m_slider->setAutoArrange(false);
}

cSuppliesColumnPage::~cSuppliesColumnPage() = default;

void cSuppliesColumnPage::load(Engine::iXML* node)
{
    if (!node)
        return;
    m_node = node;
    Engine::iXML* sliderNode = nullptr;
    if (node->getChild("supply_slider", sliderNode) && sliderNode)
        m_slider->load(sliderNode);
    cShopColumnPage::load(node);
    m_slider->arrange();
}

guiObject* cSuppliesColumnPage::createChild(Engine::iXML* node, const std::string& type)
{
    // The base class has first say on a type, so "suppl" is handled here only if it made nothing.
    if (guiObject* made = cShopColumnPage::createChild(node, type))
        return made;
    if (type != "suppl")
        return nullptr;
    auto* widget = new cSupplyWidget(getNextChildId(), node);
    m_slider->addItem(widget);
    return widget;
}

void cSuppliesColumnPage::relayout()
{
    cShopColumnPage::relayout();
    // A relayout returns the grid to its start and loses the current scroll position.
    m_slider->setScroll(0.0f, 0.0f);
}

void cSuppliesColumnPage::rebuild()
{
    // The slider forgets its items before the children that they are go.
    m_slider = std::make_unique<cSlider>(nullptr);
    m_names.clear();
    removeAllChildren();
}

void cSuppliesColumnPage::draw()
{
    if (gfxRenderer::isScreenSizeChanged() && m_node)
    {
        Engine::iXML* node = m_node;
        rebuild();
        load(node);
    }
    cShopColumnPage::draw();
    // The order decides what covers what: slider over page, explosions over both, tab glow last.
    m_slider->render();
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->drawExplosions();
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* hint = tutorials ? tutorials->getTutorial(kSuppliesHint) : nullptr;
    guiButton* tab = getTabButton();
    if (m_glowEmitter && hint && hint->getStep() == 1 && tab)
    {
        Engine::cVector2 at = tab->getOffset();
        at += tab->getPosition();
        m_glowEmitter->setTranslation(at);
        m_glowEmitter->draw(-1);
    }
}

int cSuppliesColumnPage::update(float dt)
{
    const int clicked = cShopColumnPage::update(dt);
    cGameState* state = getGameState();
    // A missing key reads as 0, which counts as open. A value of 1 or more stops both the
    // scrolling and the hint, while the base update above still handles clicks.
    if (isActive() && state && state->getInt(getProfileKeyName(kKeyPageSuppliesLockedState), 0) < 1)
    {
        m_slider->update(dt);
        if (cTutorialManager* tutorials = getTutorialManager())
        {
            if (!tutorials->isDone(kSuppliesHint))
                tutorials->createTutorial(kSuppliesHint);
            // Looked up after the creation above and still checked for null. The step is raised
            // only from below 1, so a hint that has moved on is not pulled back.
            cTutorial* hint = tutorials->getTutorial(kSuppliesHint);
            if (hint && isVisible() && hint->getStep() < 1)
                hint->setStep(1);
        }
    }
    return clicked;
}
