// Where the hero lists reach the screens that show them: the commander management view of the
// open collections screen, the rebuild of the shop's collections page, and the collections edit
// view's delayed bank requests. The shop's collections page registers its view and its rebuild;
// the edit view is the open one (getCollectionsEditView).
#pragma once

class cCommanderManagementView;

// The management view of the collections edit view while it is on the screen, else that of the
// hero towers collection page; null while neither screen exists.
cCommanderManagementView* findSlotManagementView();
// The hero towers collection page's view (null when the page goes).
void setSlotManagementView(cCommanderManagementView* view);
// What marks the hero towers collection page's three lists for rebuild; registered by the page
// while it exists (null when it goes).
using CollectionsPageRefresh = void (*)();
void setCollectionsPageRefresh(CollectionsPageRefresh refresh);
// The hero towers collection page's lists marked for rebuild; nothing while there is no page.
void refreshCollectionsPage();
// The edit view on the screen asks for stars (its delayed conversion page); false when no edit
// view is shown.
bool requestStarsFromEditView();
// The edit view on the screen asks for coins (its delayed buy page); false when no edit view is
// shown.
bool requestCoinsFromEditView();
