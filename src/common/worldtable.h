// The world table: number, holiday kind, weather name and shop number of every world index,
// built from "game/worlds.xml" and the game configuration when the game state is made.
#pragma once

#include <string>

namespace Engine
{
    class iXML;
}

class cGameState;

// Rebuilds the table: as many worlds as both "game/worlds.xml" and the configuration list; each
// index's number comes from the configuration, the rest from the world element of that number.
void loadWorldTable(cGameState* state);
// Empties the table.
void clearWorldTable();
int getWorldTableSize();

// The index of a world number; 0 when unknown.
int getWorldIndex(int worldNumber);
// The number of an index; 0 out of range.
int getWorldNumber(int index);
// The holiday kind of an index; an index past the end means the last world, 0 for an empty table.
int getWorldHolidayKind(int index);
// The shop number of an index; 0 out of range.
int getWorldShopNumber(int index);
// The weather name of an index; empty out of range.
std::string getWorldWeatherName(int index);
// The "worlds" child of the document whose "world_number" is the number of the index; null
// when there is none.
Engine::iXML* findWorldNodeByIndex(Engine::iXML* document, int index);
// The "worlds" child of the document whose "world_number" is the number; null when none.
Engine::iXML* findWorldElement(Engine::iXML* document, unsigned int worldNumber);
