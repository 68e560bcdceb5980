// Configurable unions: children from a factory, clicks turned into the child's tag for the
// command handler, which the union owns and refreshes every frame.
#include "ui/configurableguiunion.h"

#include "boundedconvert.h"
#include "convert.h"
#include "ui/commandhandler.h"
#include "ui/guifactory.h"
#include "xml/xml.h"

cConfigurableGuiUnion::cConfigurableGuiUnion(int id, cCommandHandler* handler, cGuiFactoryForUnion* factory)
    : guiUnion(id), m_factory(factory ? factory : new cGuiFactoryForUnion), m_commandHandler(nullptr)
{
    setCommandHandler(handler);
}

cConfigurableGuiUnion::~cConfigurableGuiUnion()
{
    delete m_commandHandler;
    m_commandHandler = nullptr;
    delete m_factory;
    m_factory = nullptr;
}

void cConfigurableGuiUnion::setCommandHandler(cCommandHandler* handler)
{
    if (handler == m_commandHandler)
        return;
    delete m_commandHandler;
    m_commandHandler = handler;
    if (handler && handler->getOwner() != this)
        handler->attach(this, true);
}

int cConfigurableGuiUnion::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    if (m_commandHandler)
    {
        if (clicked != 0)
        {
            // A copy: the handler may rebuild the union's children and their names.
            const std::string name = getChildName(clicked);
            m_commandHandler->onCommand(name);
        }
        // The handler may have replaced itself while handling the command.
        if (m_commandHandler)
            m_commandHandler->refresh(dt);
    }
    return clicked != 0 ? m_id : 0;
}

void cConfigurableGuiUnion::load(Engine::iXML* node)
{
    guiUnion::load(node);
    if (node)
        // An order among the unions: ranked, never summed.
        wstringToIntWithin(m_priority, node->getAttribute("priority"), -1000000, 1000000);
}

guiObject* cConfigurableGuiUnion::createChild(Engine::iXML* node, const std::string& type)
{
    return m_factory->create(getNextChildId(), node, type);
}
