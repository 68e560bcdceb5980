// The in-game mail box: one dialog listing a row for every event of the events store that has
// something to show. There is one message centre; the event actions, the main menu's button and
// the tournament screens reach it through getMessageCenter and do nothing while it is null.
#pragma once

#include "ui/templatedialog.h"

#include <string>

class cMessageCenter : public cTemplateDialog
{
public:
    cMessageCenter() = default;
};

// The message centre, or null when none exists.
cMessageCenter* getMessageCenter();

// Opens the hero-management view for the hero whose commander the friend with that id owns.
void openHeroManagementView(const std::string& ownerId);
