// The container that turns the id of a clicked child into the child's name for its command
// handler. Here only the ownership of that handler; the container itself grows from it.
#pragma once

class cCommandHandler;

class cConfigurableGuiUnion
{
public:
    cConfigurableGuiUnion() = default;
    // Deletes the handler.
    virtual ~cConfigurableGuiUnion();

    cConfigurableGuiUnion(const cConfigurableGuiUnion&) = delete;
    cConfigurableGuiUnion& operator=(const cConfigurableGuiUnion&) = delete;

    // The handler the union owns, or null.
    cCommandHandler* getCommandHandler() const { return m_commandHandler; }
    // Takes ownership of a handler, deleting the one held before; attaches the new one unless
    // it already names this union as its owner.
    void setCommandHandler(cCommandHandler* handler);

private:
    cCommandHandler* m_commandHandler = nullptr;
};
