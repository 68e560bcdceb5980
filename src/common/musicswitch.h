// The menu music switch: plays a named music once and keeps it while the same name is asked
// for again.
#pragma once

#include <string>

// A name that differs from the current one becomes current and, when not empty, is played as
// music; the same name again does nothing.
void setMenuMusic(const std::string& name);
// Forgets the current name and stops the music.
void stopMenuMusic();
// The current name.
const std::string& getMenuMusic();
