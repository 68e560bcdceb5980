// Where the hero lists reach the screens that show them: the commander management view of the
// open collections screen, and the collections edit view's delayed bank requests. Neither
// screen exists yet, so every lookup finds nothing and says so in the trace.
#pragma once

class cCommanderManagementView;

// The management view of the collections edit view when it exists, else that of the hero
// towers collection page; null while neither screen exists.
cCommanderManagementView* findSlotManagementView();
// The edit view asks for stars (its delayed conversion page); false when no edit view exists.
bool requestStarsFromEditView();
// The edit view asks for coins (its delayed buy page); false when no edit view exists.
bool requestCoinsFromEditView();
