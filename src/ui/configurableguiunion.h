// The container that hands the names (tags) of its clicked children to a command handler,
// builds its children through a replaceable factory, and carries a priority.
#pragma once

#include "ui/guiunion.h"

class cCommandHandler;
class cGuiFactoryForUnion;

class cConfigurableGuiUnion : public guiUnion
{
public:
    // Owns the handler (may be null) and the factory (a plain one when none is given).
    cConfigurableGuiUnion(int id, cCommandHandler* handler, cGuiFactoryForUnion* factory);
    // Deletes the handler, then the factory, then the children.
    ~cConfigurableGuiUnion() override;

    // The union's update; a click goes to the handler as the child's tag, and the handler is
    // refreshed every frame. Returns the union's own id in the frame of a click, else 0.
    int update(float dt) override;
    // The union's keys and children, then "priority".
    void load(Engine::iXML* node) override;
    // A child built by the factory with the next child id.
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;

    // The handler the union owns, or null.
    virtual cCommandHandler* getCommandHandler() { return m_commandHandler; }
    virtual const cCommandHandler* getCommandHandler() const { return m_commandHandler; }
    // Takes ownership of a handler, deleting the one held before; attaches the new one unless
    // it already names this union as its owner.
    virtual void setCommandHandler(cCommandHandler* handler);
    // XML "priority".
    virtual int getPriority() const { return m_priority; }

private:
    cGuiFactoryForUnion* m_factory;
    cCommandHandler* m_commandHandler;
    int32_t m_priority = 0;
};
