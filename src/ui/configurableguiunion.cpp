// Ownership of a configurable union's command handler.
#include "ui/configurableguiunion.h"

#include "gui/commandhandler.h"

cConfigurableGuiUnion::~cConfigurableGuiUnion()
{
    delete m_commandHandler;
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
