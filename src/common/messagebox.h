// The game's one-button notice as the shell services reach it: the main menu's message box
// registers itself here, so code below the screens can show a text without including them.
#pragma once

#include <string>

// Shows a UTF-8 text in a notice.
using MessageBoxHook = void (*)(const std::string& text);

// Installs the notice (null removes it); the screens that build it register it.
void setMessageBoxHook(MessageBoxHook hook);
// Shows the text through the registered notice; without one the text goes to the debug trace.
void showMessageBox(const std::string& text);
// True once a notice is registered: a text shown now reaches the player.
bool hasMessageBoxHook();
