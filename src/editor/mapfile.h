// Writes the editor's map document back into a data folder, whole or not at all.
#pragma once

#include <string>

namespace Engine
{
    class cXML;
}

// True for a file name that stays inside a data folder: not empty, relative, no ".." part and
// no backslash.
bool isSafeDataName(const std::string& name);
// Writes the bytes to a temporary file beside folder/name, syncs it to the disk, then renames it
// over the old file (or creates it), so a failed write leaves the old file as it was. False with
// the cause in error when any step failed; a name that is not safe is refused.
bool writeDataFile(const std::string& folder, const std::string& name, const std::string& bytes, std::string& error);
// The document as the map files hold it, its root element named "world".
std::string mapFileText(Engine::cXML& document);
// Writes an edited data file into the save folder and, when that is another folder, into the
// data folder too.
bool writeEditedFile(const std::string& name, const std::string& bytes, std::string& error);
// Writes the document as text to a temporary file beside folder/name, then renames it over the
// old file, so a failed write leaves the old file as it was. False with the cause in error.
bool writeMapFile(Engine::cXML& document, const std::string& folder, const std::string& name, std::string& error);
// The data folder the game reads.
std::string getDataFolder();
// The folder edits go to: the setting "developer"/"editor_save_folder", else the data folder.
std::string getEditorSaveFolder();
