// The dialog that announces a new tournament: its layout with a tournament button and an optional
// particle effect. The button shows the tournament hint at itself (or the no-network message
// offline) and keeps the dialog open; any other control closes it. Unlike the other tournament
// dialogs, showing it activates its widgets.
#pragma once

#include "controls/dialog.h"

struct sTournamentEventData;

namespace Engine
{
    class iXML;
}

class cTournamentNew : public cDialog
{
public:
    // From the "tournament_new" element of the document (not owned); the record shows nothing.
    cTournamentNew(Engine::iXML* document, const sTournamentEventData& data);

    // True once a control other than the tournament button fired (the dialog hides itself).
    bool processInput(float dt) override;
    // Nothing to reload.
    void reloadRows() {}

    static constexpr int kTournamentButtonId = 100;
    static constexpr int kParticlesId = 101;
    static constexpr int kTournamentTip = 18;
};
