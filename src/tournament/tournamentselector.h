// The selection screen's tournament selector and the tournament event manager, as least forms:
// the selector is built from the screen's node, stays at "stay" and draws nothing; no event
// manager exists, so the offline notice has nobody to post it.
#pragma once

namespace Engine
{
    class iXML;
}

class cTournamentSelector
{
public:
    explicit cTournamentSelector(Engine::iXML* /*node*/) {}
    virtual ~cTournamentSelector() = default;
    cTournamentSelector(const cTournamentSelector&) = delete;
    cTournamentSelector& operator=(const cTournamentSelector&) = delete;

    // 0 stay, 1 start, 2 back to the world selector, 3 shop.
    int update(float /*dt*/) { return 0; }
    void draw() {}
    void close() {}
    // Reloads the item widgets of its list.
    void reloadListItems() {}
};

class cTournamentEventManager
{
public:
    // The manager, or null while tournaments are not built.
    static cTournamentEventManager* getInstance() { return nullptr; }
    // Queues the no-network notice.
    void postMessageNotification() {}
};
