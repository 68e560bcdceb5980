// The skill strip of the management view.
#include "shop/collection/skillselector.h"

#include "common/commander.h"
#include "common/herotowerproperties.h"
#include "controls/pagedslider.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/collection/skillinfo.h"
#include "xml/xml.h"

// --- a skill button ---

cSkillButton::cSkillButton(int id, Engine::iXML* node, const cHeroTowerProperties* tower)
    : guiButtonEx(id, node), m_heroTower(tower)
{
    // Needs the finished base: showReach looks up caption 0, which guiButtonEx has built from the
    // element by now, and reads m_heroTower, set in the initialiser list.
    showReach();
}

void cSkillButton::showReach()
{
    // Kind 0 means no commander. Returning before the first setState is what leaves the layout's
    // look and caption untouched.
    if (!m_heroTower || m_heroTower->m_commander.m_kind == 0)
        return;
    const bool reachable = isReachable();
    setState(reachable ? kReachable : kOutOfReach);
    if (guiText* caption = getCaption(0))
    {
        caption->setVisible(reachable);
        if (reachable)
        {
            const unsigned skill = getSkillIndex();
            // The stored level counts from zero, so level 0 reads "1" and level 4 reads "5".
            caption->setText(intToWString(m_heroTower->m_commander.getSkillLevel(&skill) + 1));
        }
    }
}

cSkillButton::~cSkillButton() = default;

bool cSkillButton::isReachable() const
{
    const unsigned skill = getSkillIndex();
    return m_heroTower && m_heroTower->m_commander.m_kind != 0 && m_heroTower->m_commander.isSkillReachable(&skill);
}

void cSkillButton::setSelected(bool selected)
{
    // The sum relies on the enum's values: 1 for selected plus 2 for out of reach, so a selected
    // skill out of reach gives 3, kOutOfReachSelected. Renumbering the enum breaks this.
    setState((selected ? 1 : 0) + (isReachable() ? 0 : 2));
}

// --- the selector ---

cSkillSelector::cSkillSelector(cCommanderManagementView* view, Engine::iXML* node) : m_xml(node), m_view(view)
{
}

cSkillSelector::~cSkillSelector()
{
    // The slider lists buttons that the manager owns, so it has to go before the manager.
    m_skillInfo.reset();
    m_slider.reset();
    m_buttons.reset();
}

void cSkillSelector::setHeroTower(const cHeroTowerProperties* tower)
{
    // The pointer is kept, so the tower must outlive its display here. The same pointer still
    // marks the strip dirty, because the tower's contents may have changed.
    m_heroTower = tower;
    m_dirty = true;
}

void cSkillSelector::update(float dt)
{
    if (m_buttons)
        m_buttons->update(dt);
    if (m_slider)
        m_slider->update(dt);
    if (m_skillInfo)
        m_skillInfo->update(dt);
    // Comes after the children's updates, so a rebuild does not delete buttons while m_buttons is
    // still updating them. Several setHeroTower calls between two updates cost one pass.
    if (m_dirty)
    {
        if (canRefresh())
            refresh();
        else
            rebuild();
        m_dirty = false;
    }
}

void cSkillSelector::draw()
{
    // m_dirty is left alone here, so a pending change is still handled at the next update.
    if (gfxRenderer::isScreenSizeChanged())
        rebuild();
    if (m_buttons)
        m_buttons->draw();
    if (m_slider)
        m_slider->render();
    if (m_skillInfo)
        m_skillInfo->draw();
}

cSkillButton* cSkillSelector::getButton(int index) const
{
    // Ids start at 1 while strip indexes start at 0: index 0 is object 1.
    return m_buttons ? dynamic_cast<cSkillButton*>(m_buttons->getObject(index + 1)) : nullptr;
}

void cSkillSelector::clearSelection()
{
    // The panel is not touched: it stays active with the skill it last showed until select or a
    // refresh changes it.
    m_selected = -1;
    // Without a commander the buttons keep the looks of their layout.
    if (!m_heroTower || m_heroTower->m_commander.m_kind == 0)
        return;
    for (int i = 0; i < m_skillCount; ++i)
        if (cSkillButton* button = getButton(i))
            button->setState(button->isReachable() ? cSkillButton::kReachable : cSkillButton::kOutOfReach);
}

void cSkillSelector::setLocked(bool locked)
{
    // Remembered as well as passed on, because rebuild makes a new panel that must get the same
    // lock.
    m_locked = locked;
    if (m_skillInfo)
        m_skillInfo->setLocked(locked);
}

void cSkillSelector::showSkill(unsigned index)
{
    if (m_skillInfo)
        m_skillInfo->setSkill(index, m_heroTower);
}

bool cSkillSelector::canRefresh() const
{
    // Testing m_builtFor first matters: two null pointers would compare equal, and m_heroTower
    // would then be read through null.
    return m_buttons && m_builtFor && m_builtFor == m_heroTower && m_heroTower->m_commander.m_kind != 0;
}

void cSkillSelector::refresh()
{
    // Read before the loop, which writes m_selected itself. With skills 0, 1 and 2 in reach and 3
    // not, the selection moves 0, 1, 2 and ends at 2; testing m_selected inside the loop would
    // stop at 0.
    const bool chooseLast = m_selected == -1;
    for (int i = 0; i < m_skillCount; ++i)
        if (cSkillButton* button = getButton(i))
        {
            button->showReach();
            if (chooseLast && button->isReachable())
                m_selected = i;
        }
    // Must follow the loop, since showReach gives each button its unselected look.
    if (cSkillButton* selected = m_selected >= 0 ? getButton(m_selected) : nullptr)
        selected->setSelected(true);
    if (m_skillInfo)
    {
        m_skillInfo->setActive(m_selected != -1);
        if (m_selected != -1)
            m_skillInfo->setSkill(static_cast<unsigned>(m_selected), m_heroTower);
    }
}

void cSkillSelector::rebuild()
{
    if (!m_xml)
        return;
    // Buttons built without a commander keep their layout's looks, which a refresh cannot give back.
    m_builtFor = m_heroTower && m_heroTower->m_commander.m_kind != 0 ? m_heroTower : nullptr;
    // The slider forgets its items before the manager deletes them.
    m_slider.reset();
    m_buttons = std::make_unique<guiManager>();
    m_skillCount = 0;
    Engine::iXML* child = nullptr;
    if (m_xml->getChild("skills_slider", child))
    {
        m_slider = std::make_unique<cSlider>(nullptr);
        m_slider->load(child);
    }
    Engine::iXML* skills = nullptr;
    if (m_xml->getChild("skills", skills))
    {
        const bool chooseLast = m_selected == -1;
        const int count = skills->getChildCount();
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* element = nullptr;
            if (!skills->getChildAt(static_cast<unsigned>(i), element, nullptr))
                continue;
            // The id comes from m_skillCount, not from i, so a skipped child leaves no gap: if
            // child 1 of three fails, children 0 and 2 become skills 0 and 1.
            auto* button = new cSkillButton(m_skillCount + 1, element, m_heroTower);
            button->addActionListener("release", &cSkillSelector::onSkillClicked, reinterpret_cast<intptr_t>(this));
            m_buttons->add(button);
            if (m_slider)
            {
                m_slider->addItem(button);
                m_slider->arrange();
            }
            if (chooseLast && button->isReachable())
                m_selected = m_skillCount;
            ++m_skillCount;
        }
    }
    // A kept selection beyond the new strip selects nothing.
    if (m_selected >= m_skillCount)
        m_selected = -1;
    if (cSkillButton* selected = m_selected >= 0 ? getButton(m_selected) : nullptr)
        selected->setSelected(true);

    m_skillInfo.reset();
    if (m_xml->getChild("info", child))
    {
        m_skillInfo = std::make_unique<cSkillInfo>(m_view, child);
        // The lock is set before setSkill, so the panel already knows it when it fills in the
        // skill.
        m_skillInfo->setLocked(m_locked);
        m_skillInfo->setActive(false);
        if (m_selected != -1)
        {
            m_skillInfo->setActive(true);
            m_skillInfo->setSkill(static_cast<unsigned>(m_selected), m_heroTower);
        }
    }
}

void cSkillSelector::select(cSkillButton* button)
{
    // Goes first because it resets m_selected and the old button's look; run later, it would undo
    // the new selection.
    clearSelection();
    if (m_skillInfo)
        m_skillInfo->setActive(true);
    button->setSelected(true);
    m_selected = static_cast<int>(button->getSkillIndex());
    showSkill(button->getSkillIndex());
}

void cSkillSelector::onSkillClicked(guiButton* button)
{
    auto* skill = dynamic_cast<cSkillButton*>(button);
    if (!skill)
        return;
    if (auto* selector = reinterpret_cast<cSkillSelector*>(button->getData("release", &cSkillSelector::onSkillClicked)))
        selector->select(skill);
}
