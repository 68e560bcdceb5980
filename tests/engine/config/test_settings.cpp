// The settings: the written form, value texts of every type, escaping, numbers in the "C" locale
// under a comma-decimal locale, damaged files and the first save into a fresh user folder.
#include "settings_fixture.h"

#include "config/constants.h"
#include "config/settings.h"
#include "debug.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
    // The path below the user folder. The tests put m_folder.user() in front of it for the raw
    // bytes on disk and hand it bare to the file manager for the unmasked ones.
    const char* const kFile = "sys/settings.xml";
    const std::wstring kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

    // The bytes of a settings file in the written form.
    std::string written(const std::wstring& elements)
    {
        // The byte order mark is put in front by hand, and the rest is UTF-16LE, two bytes for
        // each character used here. So n characters of a written file take 2 + 2 * n bytes, which
        // the damaged-file test uses for its cut.
        return "\xFF\xFE" + wideToUtf16le(kDeclaration + L"<main>" + elements + L"</main>");
    }

    // Runs one cSettings over a config folder. A test may prepare files first, then calls open(),
    // changes values and either calls save() or lets reopen() write them by destroying the
    // settings object.
    class SettingsTest : public ::testing::Test
    {
    protected:
        // Starts the managers and reads the settings file.
        void open()
        {
            // The managers have to run before cSettings is built, because its constructor already
            // reads the file.
            m_folder.start();
            m_settings = std::make_unique<cSettings>(kFile);
        }
        // Saves at destruction and reads the file again with new managers.
        void reopen()
        {
            // The settings go first: their destructor saves, and that still needs the managers
            // that stop() takes down.
            m_settings.reset();
            m_folder.stop();
            open();
        }
        // The file as the file manager delivers it (unmasked).
        std::string file() const { return m_folder.readIndexed(kFile); }
        std::wstring text(const std::string& section, const std::string& key)
        {
            // A lookup that finds nothing leaves the value alone, so this preset marks a miss and
            // keeps it apart from a key saved with an empty text.
            std::wstring value = L"<missing>";
            m_settings->getWString(section, key, value);
            return value;
        }

        // Declared before m_settings and so destroyed after it: the save at destruction still
        // finds the folder.
        configtest::cConfigFolder m_folder;
        std::unique_ptr<cSettings> m_settings;
    };
}

TEST_F(SettingsTest, SaveWritesOneSortedLineOfUtf16)
{
    open();
    // The calls follow neither section nor key order, so the order in the file comes from save().
    // Capitals sort first: "Sound" stands before "graphics", and within it "Music" before "Sound".
    m_settings->setInt("graphics", "height", 600);
    m_settings->setFloat("Sound", "Sound", 1.0f);
    m_settings->setBool("graphics", "fullscreen", true);
    m_settings->setFloat("Sound", "Music", 0.5f);
    ASSERT_TRUE(m_settings->save());
    EXPECT_EQ(file(), written(L"<Sound Music=\"0.5\" Sound=\"1\" /><graphics fullscreen=\"1\" height=\"600\" />"));
    // On disk the file is masked and starts with the mark SECF; only the file manager's reading
    // gives the plain UTF-16 compared above.
    EXPECT_EQ(qmtest::readFile(m_folder.user() + kFile).substr(0, 4), "SECF");
}

TEST_F(SettingsTest, SettersWriteTheirTypesTextsAndGettersReadThemBack)
{
    open();
    // A key of section "v" and the exact text its setter has to store.
    struct sCase
    {
        const char* key;
        std::wstring expected;
    };
    m_settings->setFloat("v", "half", 0.5f);
    m_settings->setFloat("v", "one", 1.0f);
    m_settings->setBool("v", "true", true);
    m_settings->setBool("v", "false", false);
    // Colours are stored as hexadecimal with alpha in the top byte and no leading zeros: opaque
    // black becomes 0xff000000, while fully clear black shrinks to 0x0.
    m_settings->setColor("v", "white", DXColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_settings->setColor("v", "black", DXColor(0.0f, 0.0f, 0.0f, 1.0f));
    m_settings->setColor("v", "clear", DXColor(0.0f, 0.0f, 0.0f, 0.0f));
    m_settings->setVector3("v", "vector", cVector3(1.0f, 2.5f, -3.0f));
    m_settings->setInt("v", "int", -5);
    m_settings->setUInt("v", "uint", 4000000000u);
    m_settings->setLong("v", "long", INT32_MIN);
    m_settings->setULong("v", "ulong", UINT32_MAX);
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // and would read \x9Fe as one number.
    m_settings->setString("v", "utf8", "Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80");
    for (const sCase& c : {sCase{"half", L"0.5"}, sCase{"one", L"1"}, sCase{"true", L"1"}, sCase{"false", L"0"},
                           sCase{"white", L"0xffffffff"}, sCase{"black", L"0xff000000"}, sCase{"clear", L"0x0"},
                           sCase{"vector", L"1 2.5 -3"}, sCase{"int", L"-5"}, sCase{"uint", L"4000000000"},
                           sCase{"long", L"-2147483648"}, sCase{"ulong", L"4294967295"},
                           sCase{"utf8", L"Gr\u00f6\u00dfe \U0001F600"}})
        EXPECT_EQ(text("v", c.key), c.expected) << c.key;

    // The texts above came from memory; from here on the values have gone through the file and a
    // new cSettings.
    reopen();
    cVector3 vector;
    EXPECT_TRUE(m_settings->getVector3("v", "vector", vector, -10.0f, 10.0f));
    EXPECT_EQ(vector.x, 1.0f);
    EXPECT_EQ(vector.y, 2.5f);
    EXPECT_EQ(vector.z, -3.0f);
    // The preset differs from black in every channel, so a getter that left the colour alone would
    // be noticed.
    DXColor color(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(m_settings->getColor("v", "black", color));
    EXPECT_EQ(color, DXColor(0.0f, 0.0f, 0.0f, 1.0f));
    int32_t longValue = 0;
    // The value sits exactly on the lower end of the range asked, which therefore has to be
    // inclusive.
    EXPECT_TRUE(m_settings->getLong("v", "long", longValue, INT32_MIN, 0));
    EXPECT_EQ(longValue, INT32_MIN);
    uint32_t ulongValue = 0;
    EXPECT_TRUE(m_settings->getULong("v", "ulong", ulongValue, 0, UINT32_MAX));
    EXPECT_EQ(ulongValue, UINT32_MAX);
    std::string utf8;
    EXPECT_TRUE(m_settings->getString("v", "utf8", utf8));
    EXPECT_EQ(utf8, "Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80");
}

TEST_F(SettingsTest, MissesAreSavedEmptyAndUnreadableTextsKeepTheCallersValue)
{
    open();
    int performance = -1;
    // The key does not exist yet: the getter returns false and keeps -1, but it also notes the
    // key, so the next save lists it with an empty text.
    EXPECT_FALSE(m_settings->getInt("device", "performance", performance, -1, 2));
    EXPECT_EQ(performance, -1);
    ASSERT_TRUE(m_settings->save());
    EXPECT_EQ(file(), written(L"<device performance=\"\" />"));

    m_settings->setWString("b", "two", L"2");
    m_settings->setWString("b", "word", L"true");
    m_settings->setWString("n", "big", L"99999999999");
    m_settings->setWString("n", "text", L"abc");
    reopen();
    // The empty key now comes from the file, so the getter returns true although there is no
    // number to take. The result tells that the key was found, not that the value changed.
    EXPECT_TRUE(m_settings->getInt("device", "performance", performance, -1, 2));
    EXPECT_EQ(performance, -1);

    for (const char* key : {"two", "word"})
    {
        bool value = true;
        EXPECT_TRUE(m_settings->getBool("b", key, value)) << key;
        EXPECT_TRUE(value) << key;
    }
    // A number past the range asked is held at its end; a text that is no number keeps the value.
    for (const auto& [key, expected] : {std::pair{"big", 100}, std::pair{"text", 7}})
    {
        // 99999999999 is past the range of int as well and still ends at 100, while "abc" leaves
        // the 7.
        int value = 7;
        EXPECT_TRUE(m_settings->getInt("n", key, value, 0, 100)) << key;
        EXPECT_EQ(value, expected) << key;
    }
}

TEST_F(SettingsTest, SpecialCharactersRoundTripAndBadNamesAreLeftOut)
{
    // Holds the five characters XML reserves, one outside the 16-bit range, and a line feed, tabs
    // and a carriage return. XML turns raw line breaks and tabs in attribute values into blanks,
    // so these survive only as character references.
    const std::wstring odd = L"<a & \"b\" 'c' > \u00e9\u4e2d\U0001F600\n\ttab\r";
    open();
    m_settings->setWString("payments", "note", odd);
    m_settings->setWString("payments", "gr\xC3\xB6\xC3\x9F" "e", L"non-ASCII key");
    // A name with a blank, an empty one, one with angle brackets and one starting with a digit are
    // no XML names. Each is dropped by itself and must not spoil the file for its neighbours.
    m_settings->setWString("payments", "bad key", L"dropped");
    m_settings->setWString("payments", "", L"dropped");
    m_settings->setWString("<bad>", "key", L"dropped");
    m_settings->setWString("1st", "key", L"dropped");
    // The literals are cut after each hex escape because "b" and "c" are hex digits too and would
    // join it.
    m_settings->setWString("payments", "control", std::wstring(L"a\x01" L"b\xFFFE" L"c"));
    reopen();

    EXPECT_EQ(text("payments", "note"), odd);
    EXPECT_EQ(text("payments", "gr\xC3\xB6\xC3\x9F" "e"), L"non-ASCII key");
    EXPECT_EQ(text("payments", "control"), L"abc"); // characters XML cannot hold are left out
    EXPECT_EQ(text("payments", "bad key"), L"<missing>");
    EXPECT_EQ(text("<bad>", "key"), L"<missing>");
    EXPECT_EQ(text("1st", "key"), L"<missing>");
}

TEST_F(SettingsTest, NumbersUseTheClassicLocaleUnderACommaDecimalLocale)
{
    m_folder.writeData("sys/constants.xml", configtest::constantsXml("<Time MinFps=\"2.5\"/>"));
    // Stays in force to the end of the test, so writing, saving, reading back and the constants
    // all run under the decimal comma.
    qmtest::cCommaDecimalLocale german;
    open();
    m_settings->setFloat("Sound", "Music", 0.75f);
    m_settings->setFloat("Sound", "big", 1234.5f);
    m_settings->setInt("Sound", "count", 1234567);
    m_settings->setVector3("Sound", "vector", cVector3(0.5f, -1.25f, 3.0f));
    EXPECT_EQ(text("Sound", "Music"), L"0.75");
    EXPECT_EQ(text("Sound", "big"), L"1234.5");
    EXPECT_EQ(text("Sound", "count"), L"1234567");
    EXPECT_EQ(text("Sound", "vector"), L"0.5 -1.25 3");
    reopen();

    float music = 0.0f;
    float big = 0.0f;
    int count = 0;
    cVector3 vector;
    EXPECT_TRUE(m_settings->getFloat("Sound", "Music", music, 0.0f, 1.0f));
    EXPECT_TRUE(m_settings->getFloat("Sound", "big", big, 0.0f, 1.0e6f));
    EXPECT_TRUE(m_settings->getInt("Sound", "count", count, 0, 10000000));
    EXPECT_TRUE(m_settings->getVector3("Sound", "vector", vector, -10.0f, 10.0f));
    EXPECT_EQ(music, 0.75f);
    EXPECT_EQ(big, 1234.5f);
    EXPECT_EQ(count, 1234567);
    EXPECT_EQ(vector.y, -1.25f);

    cConstants constants("sys/constants.xml");
    float minFps = 0.0f;
    // 15 is the default for a missing key and 0 to 1000 the range; the file holds 2.5, so the
    // default plays no part.
    EXPECT_TRUE(constants.getFloat("Time", "MinFps", minFps, 15.0f, 0.0f, 1000.0f));
    EXPECT_EQ(minFps, 2.5f);
    // Unlike the settings getters, a miss here stores the default: the 2.5 from before becomes
    // 0.5.
    EXPECT_FALSE(constants.getFloat("Time", "MaxFps", minFps, 0.5f, 0.0f, 1000.0f));
    EXPECT_EQ(minFps, 0.5f);
}

TEST_F(SettingsTest, DamagedFileKeepsWhatWasReadAndTheNextSaveIsWhole)
{
    // Sections with children and text, an element without attributes, and a cut-off end.
    m_folder.writeUser(kFile, written(L"<graphics width=\"1024\" /><Sound Music=\"0.5\"><child x=\"1\"/>text</Sound>"
                                      L"<empty/><graphics height=\"768\" /><payments group=\"B")
                                  .substr(0, 2 + 2 * 160));
    // The cut keeps 160 characters. The second graphics element ends at character 148, so the text
    // stops after "<payments gr", in the middle of an attribute name.
    open();
    ASSERT_TRUE(m_settings->save());
    const std::string bytes = file();
    // Both graphics elements are merged into one section. The child and the text inside Sound, the
    // element without attributes and the cut-off payments leave nothing behind.
    EXPECT_EQ(bytes, written(L"<Sound Music=\"0.5\" /><graphics height=\"768\" width=\"1024\" />"));
    EXPECT_EQ(qmtest::readFile(m_folder.user() + kFile).substr(0, 4), "SECF");
    // Parsing the saved bytes again shows that the damage was not carried into the new file.
    cXML check(bytes.data(), bytes.size());
    EXPECT_EQ(getErrorString(), "");

    reopen();
    unsigned int width = 0;
    EXPECT_TRUE(m_settings->getUInt("graphics", "width", width, 0, 16384));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(text("child", "x"), L"<missing>");
}

TEST_F(SettingsTest, FirstSaveIntoAFreshUserFolderIsReadable)
{
    // The folder must not exist yet, or the save would not have to create it.
    ASSERT_FALSE(std::filesystem::exists(m_folder.user()));
    open();
    int performance = -1;
    EXPECT_FALSE(m_settings->getInt("device", "performance", performance, -1, 2));
    // reopen() saves this through the destructor. The variable still holds -1, so the 2 read
    // afterwards can only come from the file.
    m_settings->setInt("device", "performance", 2);
    reopen();
    EXPECT_TRUE(m_settings->getInt("device", "performance", performance, -1, 2));
    EXPECT_EQ(performance, 2);

    // Only the file itself is left behind, no temporary.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.user() + "sys"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
}

TEST_F(SettingsTest, AFileFarLargerThanSettingsIsNotReadAndTheNextSaveWritesASoundOne)
{
    // A valid settings file padded past its size limit: it is damage, neither read nor grown.
    std::wstring padding(600000, L' ');
    // The blanks lie between elements, where XML allows them, so only the size of about 1.2
    // million bytes speaks against the file.
    m_folder.writeUser(kFile, written(L"<graphics height=\"600\" />" + padding));
    open();
    EXPECT_EQ(text("graphics", "height"), L"<missing>");
    m_settings->setInt("graphics", "width", 800);
    reopen();
    // The new file holds little more than one short element, so the padding was not taken over.
    EXPECT_LT(std::filesystem::file_size(m_folder.user() + kFile), 4096u);
    EXPECT_EQ(text("graphics", "width"), L"800");
}
