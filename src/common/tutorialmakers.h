// The hints that drive themselves (pointers, battle watchers) need the battle, which sits above
// the tutorial manager: the battle's hint code registers here, at start-up, one maker per id and,
// for the hints that point at a tower, what to do when that tower is removed.
#pragma once

namespace Engine
{
    class iXML;
}

class cTowerBase;
class cTutorial;

// Builds the step of its id from the tutorial document's root (which may be null).
using TutorialMaker = cTutorial* (*)(Engine::iXML* config);
// Tells a live step that a tower left the battle, so it drops the tower if it points at it.
using TutorialTowerRemovedHandler = void (*)(cTutorial* tutorial, cTowerBase* tower);

// Registers (or, with null, removes) the maker of an id; ids outside 0..31 are ignored.
void setTutorialMaker(int id, TutorialMaker maker);
// The maker of an id, or null.
TutorialMaker getTutorialMaker(int id);
// Registers (or removes) the tower-removed handler of an id; ids outside 0..31 are ignored.
void setTutorialTowerRemovedHandler(int id, TutorialTowerRemovedHandler handler);
// The tower-removed handler of an id, or null.
TutorialTowerRemovedHandler getTutorialTowerRemovedHandler(int id);
// Forgets every maker and handler.
void clearTutorialMakers();
