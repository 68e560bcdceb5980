// What a reader of the number sweep gets (the case it runs: the file, the attribute and the value
// it holds now), and the table of readers: for every data file the game reads, the game's own
// code that reads it and what the game then does with its numbers.
#pragma once

#include "numericattributes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace datanumbers
{
    struct sSweepCase
    {
        std::string file;
        const sNumericAttribute* attribute = nullptr;
        std::string value;

        // "file:line name=value (path)", for failures and the hang guard.
        std::string describe() const;
        // The index of the step of the attribute's path with that element name ("mission" of
        // "mission[3]/background[0]" gives 3); -1 when the path has no such step.
        int indexOf(const std::string& element) const;
    };

    // When a reader runs.
    enum class eReaderPhase
    {
        // In the running game: the shell started on a profile, at the main menu.
        kInGame,
        // The engine and the shell's start, made for the case and ended after it (the files the
        // engine itself reads as it starts).
        kEngineStart,
    };

    struct sReader
    {
        sReader(std::string name, std::function<void(const sSweepCase&)> reader, std::function<void()> restorer = {},
                eReaderPhase when = eReaderPhase::kInGame)
            : file(std::move(name)), read(std::move(reader)), restore(std::move(restorer)), phase(when)
        {
        }

        // The file's name in the data folder.
        std::string file;
        std::function<void(const sSweepCase&)> read;
        // After the file's last case, with the file whole again: what the game keeps of the file
        // process-wide (a table read at the start) is read again. May be empty.
        std::function<void()> restore;
        eReaderPhase phase = eReaderPhase::kInGame;
    };

    // Every data file the game reads, with its reader.
    const std::vector<sReader>& readers();
    // The atlas maps (the texture table reads each file "atlases.xml" names): their numbers are
    // element texts, not attributes, so the sweep has nothing to set in them.
    bool isAtlasMap(const std::string& file, const std::string& dataFolder);
}
