// The selection screen's tournament selector, as a least form: it is built from the screen's node,
// stays at "stay" and draws nothing.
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
    // Brings the shown selector up to date with the tournament event manager.
    static void refresh() {}
};
