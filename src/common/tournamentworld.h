// The tournament world: its number in the world table. Its missions are played from the
// tournament selector only; the campaign lists it last, as coming soon.
#pragma once

constexpr int kTournamentWorldNumber = 300;
