// User folders for the program's start: a listed profile whose property file and its backup hold
// progress (coins 4321), with or without an events file of 100,000 messages (8 MB, each a
// seasonal reward that shows a row in the message centre, or records of the nine kinds in turn),
// and what those files hold after a run.
#pragma once

#include "menuprogram.h"

#include "xml/xml.h"

#include <cwctype>
#include <regex>
#include <string>

namespace startfolders
{
    constexpr int kManyEvents = 100000;
    constexpr int kCoins = 4321;
    // The prepared messages' unique names: "E" and a number (as short as can be: the file of
    // 100,000 stays within what the store reads, 8 MB).
    const std::string kEventPrefix = "E";

    inline std::string profilesFolder(const std::string& home)
    {
        return home + "/quillmarch/profiles/";
    }

    inline std::string propertyFile(const std::string& home)
    {
        return profilesFolder(home) + "00000001.xml";
    }

    inline std::string eventsFile(const std::string& home)
    {
        return profilesFolder(home) + "00000001_event_storage.xml";
    }

    // The profile "Tester" (ID 1) with its list, property file and their backups; with
    // manyEvents its events file too, written as the store writes it: seasonal rewards, or with
    // mixedKinds records of the kinds 0 to 8 in turn (about 11,000 of them sharing challenges
    // whose time is over).
    inline void prepare(const std::string& home, bool manyEvents, bool mixedKinds = false)
    {
        const std::string folder = profilesFolder(home);
        const std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"Tester\" NowPlaying=\"0\" >\n"
                                 "<Profile Name=\"Tester\" ID=\"1\" />\n</Profiles>";
        const std::string props = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coins\" v=\"" + std::to_string(kCoins) +
                                  "\" t=\"Int\" />\n</props>";
        for (const char* suffix : {"", ".backup"})
        {
            qmtest::writeFile(folder + "profiles.xml" + suffix, list);
            qmtest::writeFile(folder + "00000001.xml" + suffix, props);
        }
        if (!manyEvents)
            return;
        std::string events = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
        events.reserve(8u << 20);
        for (int i = 1; i <= kManyEvents; ++i)
            events += "    <event event_type=\"" + std::to_string(mixedKinds ? i % 9 : 7) + "\" id=\"" + std::to_string(i) + "\" is_done=\"0\" is_old=\"0\" unique_name=\"" + kEventPrefix +
                      std::to_string(i) + "\"/>\n";
        events += "</root>\n";
        qmtest::writeFile(eventsFile(home), events);
    }

    // The file read as the game reads it and parsed; false when it does not parse.
    inline bool parseUserFile(const std::string& path, Engine::cXML& document)
    {
        const std::string text = menuprogram::readUserFile(path);
        std::string error;
        return !text.empty() && document.parseText(text.data(), text.size(), error);
    }

    // The whole number a property file holds under the key; -1 when it does not parse or holds
    // none.
    inline long long valueIn(const std::string& path, const std::string& key)
    {
        Engine::cXML document;
        if (!parseUserFile(path, document))
            return -1;
        std::smatch value;
        const std::string text = menuprogram::readUserFile(path);
        if (!std::regex_search(text, value, std::regex("<p n=\"" + key + "\" v=\"(-?[0-9]+)\"")))
            return -1;
        return std::stoll(value[1].str());
    }

    // The coins a property file holds; -1 when it does not parse or holds none.
    inline int coinsIn(const std::string& path)
    {
        return static_cast<int>(valueIn(path, "coins"));
    }

    // The prepared messages an events file holds; -1 when it does not parse.
    inline int preparedEventsIn(const std::string& path)
    {
        Engine::cXML document;
        if (!parseUserFile(path, document))
            return -1;
        int count = 0;
        auto child = document.childrenBegin();
        for (int i = 0, all = document.getChildCount(); i < all; ++i, ++child)
        {
            const std::wstring name = child->second.getAttribute("unique_name");
            count += name.size() > 1 && name[0] == L'E' && std::iswdigit(name[1]) ? 1 : 0;
        }
        return count;
    }
}
