// The cheats dialog over the developer balance commands.
#include "cheats/cheats.h"

#include "bank/balancecommands.h"
#include "common/gamestate.h"
#include "common/xmlrelease.h"
#include "controls/pagedslider.h"
#include "debug.h"
#include "gui/guimanager.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    const char* const kLayoutFile = "game/cheats.xml";
}

cCheats::cCheats()
{
    m_commands.reserve(8);
    load();
    // Every command gets its button, in the table's order.
    for (const auto& command : getBalanceCommands())
        addCommand(command.first, command.second);
}

cCheats::~cCheats()
{
    m_commands.clear();
    // The union deletes the buttons; the slider only lists them.
    m_slider.reset();
}

void cCheats::load()
{
    removeAllChildren();
    // The slider listed the deleted buttons: it goes with them even when no new one is made.
    m_slider.reset();
    m_layout = getExistingXml(kLayoutFile);
    Engine::iXML* sliderNode = nullptr;
    if (!m_layout || !m_layout->getChild("cheats_slider", sliderNode))
    {
        Engine::debugLog("(EE) cCheats, no \"cheats_slider\" in %s: the dialog stays empty", kLayoutFile);
        m_layout = nullptr;
        return;
    }
    m_slider = std::make_unique<cSlider>(nullptr);
    m_slider->load(sliderNode);
    cTemplateDialog::load(m_layout);
    for (const auto& command : m_commands)
        addCheatButton(command.first);
}

void cCheats::addCheatButton(const std::string& name)
{
    if (!m_layout || !m_slider)
        return;
    auto* button = new guiButtonEx(getNextChildId(), m_layout, "cheat_button");
    button->setText(Engine::utf8ToWide(name), 0);
    addChild(button, name);
    m_slider->addItem(button);
    m_slider->arrange();
}

void cCheats::addCommand(const std::string& name, std::function<void()> action)
{
    addCheatButton(name);
    m_commands[name] = std::move(action);
}

void cCheats::removeCommand(const std::string& name)
{
    if (m_commands.erase(name) == 0)
        return;
    // A name added twice has two buttons; none of them has a command any more.
    while (const int id = getChildId(name))
    {
        guiObject* button = removeChild(id);
        if (m_slider)
            m_slider->removeItem(button);
        delete button;
    }
    if (m_slider)
        m_slider->arrange();
}

void cCheats::draw()
{
    cTemplateDialog::draw();
    if (m_slider)
        m_slider->render();
}

int cCheats::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (m_slider)
        m_slider->update(dt);
    if (clicked == 0)
        return 0;
    const std::string& name = getChildName(clicked);
    if (name == "close")
    {
        hide();
        return getId();
    }
    auto it = m_commands.find(name);
    if (it == m_commands.end())
    {
        Engine::reportAssertion("can't find cheat command", __FILE__, __LINE__);
        return getId();
    }
    if (!it->second)
    {
        Engine::debugLog("(EE) cCheats, the command \"%s\" has no action", name.c_str());
        return getId();
    }
    // A copy runs: a command may switch the application's mode or change the table.
    const std::function<void()> action = it->second;
    action();
    if (const cGameState* state = getGameState())
        Engine::debugLog("cCheats: ran %s (stars %d, coins %d)", name.c_str(), state->getStars(), state->getCoins());
    else
        Engine::debugLog("cCheats: ran %s", name.c_str());
    return getId();
}

void cCheats::show()
{
    cTemplateDialog::show();
    Engine::debugLog("cCheats: shown with %d buttons", m_slider ? static_cast<int>(m_slider->getItems().size()) : 0);
    if (m_slider)
    {
        m_slider->setPage(0);
        m_slider->setScroll(0.0f, 0.0f);
    }
}
