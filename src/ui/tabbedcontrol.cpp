// Tabbed controls: pages selected by name or by their tab.
#include "ui/tabbedcontrol.h"

#include "common/pointer.h"
#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

// --- cTabbedControlBase ---

cTabbedControlBase::cTabbedControlBase(int id, Engine::iXML* node) : guiUnion(id)
{
    if (node)
        wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    guiUnion::load(node);
}

cTabbedControlBase::~cTabbedControlBase()
{
    for (cTabbedControlPageBase* page : m_pages)
        delete page;
}

void cTabbedControlBase::draw()
{
    guiUnion::draw();
    for (cTabbedControlPageBase* page : m_pages)
        page->draw();
}

int cTabbedControlBase::update(float dt)
{
    const int result = guiUnion::update(dt);
    for (cTabbedControlPageBase* page : m_pages)
        page->update(dt);
    return result;
}

void cTabbedControlBase::addPage(cTabbedControlPageBase* page)
{
    if (page)
        m_pages.push_back(page);
}

int cTabbedControlBase::getActivePageIndex() const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->isActive())
            return static_cast<int>(i);
    return -1;
}

void cTabbedControlBase::selectPage(const std::string& name)
{
    const int previous = getActivePageIndex();
    for (cTabbedControlPageBase* page : m_pages)
        page->setVisible(page->getName() == name);
    m_onPageChanged.emit(previous);
}

void cTabbedControlBase::selectPage(cTabbedControlPageBase* selected)
{
    for (cTabbedControlPageBase* page : m_pages)
        page->setVisible(page == selected);
}

// --- cTabbedControlPageBase ---

cTabbedControlPageBase::cTabbedControlPageBase(int id, cTabbedControlBase* owner, const std::string& name)
    : guiUnion(id), m_name(name), m_owner(owner), m_tabManager(std::make_unique<guiManager>())
{
}

cTabbedControlPageBase::~cTabbedControlPageBase() = default;

guiButton* cTabbedControlPageBase::getTabButton() const
{
    return dynamic_cast<guiButton*>(m_tabManager->getObject(m_tabButtonId));
}

void cTabbedControlPageBase::load(Engine::iXML* node)
{
    guiUnion::load(node);
    m_tabButtonId = getChildId("tab_button");
    // A page has one tab: a page loaded again (the supplies column after a resize) replaces it,
    // and the new one takes the page's look. An old tab left beside it would take the pointer
    // from the drawn one.
    const bool reloaded = !m_tabManager->getObjects().empty();
    m_tabManager->clear();
    // The name table keeps "tab_button" for the id; the button itself moves to the tab manager.
    if (guiObject* tab = m_tabButtonId != 0 ? m_children->removeObject(m_tabButtonId) : nullptr)
        m_tabManager->add(tab);
    if (guiButton* tab = getTabButton(); tab && reloaded)
        tab->setState(m_active ? 1 : 0);
}

void cTabbedControlPageBase::onLoaded()
{
    addActionListener("tab_button", "release", onTabReleased, reinterpret_cast<intptr_t>(this));
}

void cTabbedControlPageBase::onTabReleased(guiButton* button)
{
    auto* page = reinterpret_cast<cTabbedControlPageBase*>(button->getData("release", onTabReleased));
    if (page && page->m_owner)
        page->m_owner->selectPage(page);
    if (cToolTip* tip = getToolTip())
    {
        tip->clearQueue();
        tip->hide();
    }
}

void cTabbedControlPageBase::select()
{
    if (m_owner)
        m_owner->selectPage(this);
}

void cTabbedControlPageBase::draw()
{
    if (m_active)
        guiUnion::draw();
    if (guiObject* tab = m_tabManager->getObject(m_tabButtonId))
        tab->draw();
}

int cTabbedControlPageBase::update(float dt)
{
    int result = m_active ? guiUnion::update(dt) : 0;
    // A press that the content took (or any widget before it in this frame) is not the tab's,
    // not even in the frame of its release, when the content reports the click.
    if (result == 0 && !isPointerBlocked(0))
        result = m_tabManager->update(dt);
    return result;
}

void cTabbedControlPageBase::setVisible(bool visible)
{
    for (const auto& [id, name] : m_names)
        m_children->setObjectVisible(id, visible);
    m_active = visible;
    if (guiButton* tab = getTabButton())
    {
        m_tabManager->setObjectVisible(m_tabButtonId, true);
        tab->setState(m_active ? 1 : 0);
    }
}

void cTabbedControlPageBase::setPageEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const auto& [id, name] : m_names)
        m_children->setObjectEnabled(id, enabled);
    if (getTabButton())
        m_tabManager->setObjectEnabled(m_tabButtonId, true);
}
