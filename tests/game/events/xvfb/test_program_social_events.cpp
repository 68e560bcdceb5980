// Friends and tournament messages in the game program on the X display of its own: a
// profile whose events file holds a friends event from the fuid "a b@c" (a blank and an "@",
// which make no element name) and a tournament win comes back from two more runs, each saving
// the file, with every event intact and the file still readable.
#include "../../mainmenu/xvfb/menuprogram.h"

#include "xml/xml.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The events as text: each element's name, attributes and children, in file order.
    std::string describe(Engine::iXML& element, const std::string& name)
    {
        std::string text = "<" + name;
        for (auto it = element.attributesBegin(); it != element.getAttributes().end(); ++it)
            text += " " + it->first + "=" + std::to_string(it->second.size()) + ":" + std::string(it->second.begin(), it->second.end());
        text += ">";
        Engine::iXML* child = nullptr;
        std::string childName;
        for (unsigned i = 0; element.getChildAt(i, child, &childName); ++i)
            text += describe(*child, childName);
        return text + "</" + name + ">";
    }

    // The events file's path in the profiles folder.
    std::string eventsFile(const std::string& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find("_event_storage.xml") != std::string::npos)
                return entry.path().string();
        return std::string();
    }

    // The file's events described; fails when it does not read.
    std::string readEvents(const std::string& path)
    {
        const std::string text = readUserFile(path);
        Engine::cXML document;
        std::string error;
        EXPECT_TRUE(document.parseText(text.data(), text.size(), error)) << error << "\n" << text;
        return describe(document, "root");
    }

    void writeUserFile(const std::string& path, const std::string& text)
    {
        Engine::cCryptFile file(path, Engine::kGenericWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }

    // The end of the line the events store traces once it has written the profile's file.
    const std::string kEventsWritten = "_event_storage.xml written.";

    // Started, the menu built, the store's first update has written the file, stopped.
    void runOnce(const std::string& name, const std::string& home)
    {
        sRun run;
        ASSERT_NO_FATAL_FAILURE(start(run, name, home));
        EXPECT_TRUE(run.traced(kEventsWritten)) << run.text();
        stop(run);
    }
}

TEST(SocialEventsProgramOnX, FriendsAndTournamentEventsSurviveSavesAndRestarts)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(startWithFirstProfile(first, "first", home, "Alice"));
    // The new profile's events are written by the store's next update.
    EXPECT_TRUE(first.traced(kEventsWritten)) << first.text();
    stop(first);

    const std::string folder = home + "/quillmarch/profiles/";
    const std::string path = eventsFile(folder);
    ASSERT_FALSE(path.empty()) << "the profile's events file is written at its first start";
    std::string text = readUserFile(path);
    const size_t end = text.rfind("</");
    ASSERT_NE(end, std::string::npos) << text;
    text.insert(end,
                "<event action=\"friends_ask_for\" email=\"ann@x\" event_type=\"6\" fuid=\"a b@c\" id=\"900\" is_done=\"0\" "
                "is_old=\"0\" name=\"Ann &amp;amp; Bo\" picture_url=\"https://p/a\" unique_name=\"friends_ask_for\">"
                "<friends_z fuid=\"z 1\" name=\"Zed\" email=\"\" picture_url=\"\"/></event>\n"
                "<event action=\"nt_tournament_win\" event_type=\"5\" id=\"901\" is_done=\"0\" is_old=\"0\" "
                "unique_name=\"nt_tournament_win\" fuid=\"me\" name=\"Me\" place=\"2\" reward_place=\"3\" tournament_type=\"1\" "
                "type=\"1\" rank=\"4\" stars=\"30\" coins=\"400\" rank_up=\"1\" supply6=\"6\" score=\"99\">"
                "<tn_p fuid=\"p q@r\" name=\"Pat\" place=\"1\" score=\"120\"/></event>\n");
    ASSERT_NO_FATAL_FAILURE(writeUserFile(path, text));

    ASSERT_NO_FATAL_FAILURE(runOnce("second", home));
    const std::string saved = readUserFile(path);
    const std::string afterSecond = readEvents(path);
    // Written by the game: the friends with valid element names, both places and the type.
    EXPECT_TRUE(std::regex_search(saved, std::regex("<event [^>]*fuid=\"a b@c\"[^>]*unique_name=\"friends_ask_for\""))) << saved;
    EXPECT_NE(saved.find("<friends_z_201 "), std::string::npos) << saved;
    EXPECT_NE(saved.find("<tn_p_20q_40r "), std::string::npos) << saved;
    EXPECT_TRUE(std::regex_search(saved, std::regex("<event [^>]*place=\"2\"[^>]*reward_place=\"3\"[^>]*tournament_type=\"1\""))) << saved;
    EXPECT_NE(saved.find("name=\"Ann &amp;amp; Bo\""), std::string::npos) << saved;

    ASSERT_NO_FATAL_FAILURE(runOnce("third", home));
    EXPECT_EQ(readEvents(path), afterSecond) << "every event comes back as it was saved";
}
