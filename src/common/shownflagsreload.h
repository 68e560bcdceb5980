// The hook through which a loaded or created profile reaches the hint bubbles: the tool-tips
// register their reload of the shown flags, the game state runs it.
#pragma once

using ShownFlagsReload = void (*)();

// The one reload, or null.
void setShownFlagsReload(ShownFlagsReload reload);
// Runs the registered reload, when there is one.
void reloadShownFlags();
