// Command handlers and their attachment to a configurable union.
#include "ui/commandhandler.h"

#include "ui/configurableguiunion.h"

cCommandHandler::~cCommandHandler()
{
    m_destroyed = true;
}

void cCommandHandler::refresh(float) {}

void cCommandHandler::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // Stored before the call below, so that setCommandHandler finds this union already named as
    // owner and does not call attach back.
    m_union = owner;
    if (!alreadyRegistered && owner && owner->getCommandHandler() != this)
        owner->setCommandHandler(this);
}

cConfigurableGuiUnion* cCommandHandler::getOwner()
{
    return m_union;
}
