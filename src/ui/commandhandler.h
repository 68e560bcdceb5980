// The base of objects that receive the names of clicked children from a configurable container:
// purchase commands and event actions derive from it.
#pragma once

#include <string>

class cConfigurableGuiUnion;

class cCommandHandler
{
public:
    cCommandHandler() = default;
    // Marks the handler as destroyed.
    virtual ~cCommandHandler();

    cCommandHandler(const cCommandHandler&) = delete;
    cCommandHandler& operator=(const cCommandHandler&) = delete;

    // Called by the owning union once every frame; does nothing here.
    virtual void refresh(float dt);
    // Receives the name (the "tag") of the child clicked this frame.
    virtual void onCommand(const std::string& name) = 0;
    // Becomes the union's handler: stores the owner and, unless the union already registered
    // it, hands itself to the union (which deletes the handler it held before).
    virtual void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered);
    // The owning union, or null.
    virtual cConfigurableGuiUnion* getOwner();

    // True once the destructor has run (read by owners that outlive a handler's deletion).
    bool isDestroyed() const { return m_destroyed; }

protected:
    cConfigurableGuiUnion* m_union = nullptr;
    bool m_destroyed = false;
};
