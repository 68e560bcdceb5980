// The hints that drive themselves (pointers, battle watchers) live above the tutorial manager and
// the units: their code registers here, at start-up, one maker per id and, for the hints that
// point at a tower, what to do when the towers manager points them at a tower, when the player
// does what they asked (an upgrade, a repair) and when that tower is removed.
#pragma once

namespace Engine
{
    class iXML;
}

class cTowerBase;
class cTowerInfo;
class cTutorial;

// Builds the step of its id from the tutorial document's root (which may be null).
using TutorialMaker = cTutorial* (*)(Engine::iXML* config);
// Tells a live step that a tower left the battle, so it drops the tower if it points at it.
using TutorialTowerRemovedHandler = void (*)(cTutorial* tutorial, cTowerBase* tower);
// Points a live step at a tower and the tower-info panel.
using TutorialTowerTargetHandler = void (*)(cTutorial* tutorial, cTowerBase* tower, cTowerInfo* towerInfo);
// Ends a live step because the player did what it asked.
using TutorialCancelHandler = void (*)(cTutorial* tutorial);

// Registers (or, with null, removes) the maker of an id; ids outside 0..31 are ignored.
void setTutorialMaker(int id, TutorialMaker maker);
// The maker of an id, or null.
TutorialMaker getTutorialMaker(int id);
// Registers (or removes) the tower-removed handler of an id; ids outside 0..31 are ignored.
void setTutorialTowerRemovedHandler(int id, TutorialTowerRemovedHandler handler);
// The tower-removed handler of an id, or null.
TutorialTowerRemovedHandler getTutorialTowerRemovedHandler(int id);
// Registers (or removes) the tower-target handler of an id; ids outside 0..31 are ignored.
void setTutorialTowerTargetHandler(int id, TutorialTowerTargetHandler handler);
// Registers (or removes) the cancel handler of an id; ids outside 0..31 are ignored.
void setTutorialCancelHandler(int id, TutorialCancelHandler handler);
// Forgets every maker and handler.
void clearTutorialMakers();

// Points the step at the tower and the panel through the tower-target handler of its id; nothing
// for a null step or an id without one.
void pointTowerHint(cTutorial* tutorial, cTowerBase* tower, cTowerInfo* towerInfo);
// Cancels the live step of the id (the first one, as the tutorial manager finds it) through the
// cancel handler of the id; nothing without a tutorial manager, a live step or a handler.
void cancelTowerHint(int id);
