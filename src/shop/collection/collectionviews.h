// Where the hero lists reach the screens that show them: the commander management view of the
// open collections screen, and the collections edit view's delayed bank requests. The shop's
// collections page registers its view; the edit view is not built, so its lookups find nothing
// and say so in the trace.
#pragma once

class cCommanderManagementView;
class cTemplateDialog;
class cTowersListControl;

// Makes the invite view of a list (the caller owns it).
using InviteViewFactory = cTemplateDialog* (*)(cTowersListControl* owner);
// Registered by the collections screens, which link the view.
void setInviteViewFactory(InviteViewFactory factory);
// A new invite view for the list; null while no factory is registered.
cTemplateDialog* createInviteView(cTowersListControl* owner);

// The management view of the collections edit view when it exists, else that of the hero
// towers collection page; null while neither screen exists.
cCommanderManagementView* findSlotManagementView();
// The hero towers collection page's view (null when the page goes).
void setSlotManagementView(cCommanderManagementView* view);
// The edit view asks for stars (its delayed conversion page); false when no edit view exists.
bool requestStarsFromEditView();
// The edit view asks for coins (its delayed buy page); false when no edit view exists.
bool requestCoinsFromEditView();
