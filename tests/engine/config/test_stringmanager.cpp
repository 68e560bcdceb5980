// The string manager: translations and their fallbacks, texts returned by value, and the
// translator's dump (masked UTF-16LE, keys escaped so the dump reads back as the same keys).
#include "settings_fixture.h"

#include "config/constants.h"
#include "config/stringmanager.h"
#include "debug.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace
{
    const std::wstring kDumpHeader = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";

    std::string entry(const std::string& text, const std::string& translation)
    {
        return "<s><text>" + text + "</text><translation>" + translation + "</translation></s>";
    }

    class StringManagerTest : public ::testing::Test
    {
    protected:
        void writeStrings()
        {
            m_folder.writeData("sys/strings.xml",
                               "<?xml version=\"1.0\" encoding=\"utf-8\"?><Strings>" + entry("Play", "Spielen")
                                   + entry("Quit", "Beenden") + entry("Play", "Los") + entry("", "leer")
                                   + "<s><text>Untranslated</text></s></Strings>");
        }

        // The dump as the file manager delivers it (unmasked); "<none>" when there is none.
        std::string dump() const { return m_folder.readIndexed("strdubp.xml"); }

        configtest::cConfigFolder m_folder;
        std::unique_ptr<cStringManager> m_strings;
    };
}

TEST_F(StringManagerTest, TranslatesAndFallsBackToTheKey)
{
    writeStrings();
    m_folder.start();
    m_strings = std::make_unique<cStringManager>();
    EXPECT_FALSE(m_strings->isDumpEnabled());

    EXPECT_EQ(m_strings->getString(L"Play"), L"Los"); // the later entry wins
    EXPECT_EQ(m_strings->getString(L"Quit"), L"Beenden");
    EXPECT_EQ(m_strings->getString(L""), L"");         // even though the file maps it
    EXPECT_EQ(m_strings->getString(L"Untranslated"), L"");

    // A reply must not change when later lookups miss.
    const std::wstring& first = m_strings->getString(L"first miss");
    const std::wstring& second = m_strings->getString(L"second miss");
    EXPECT_EQ(first, L"first miss");
    EXPECT_EQ(second, L"second miss");

    m_strings.reset();
    EXPECT_EQ(dump(), "<none>");
}

TEST_F(StringManagerTest, DumpRecordsMarkedKeysEscapedAndReadsBack)
{
    writeStrings();
    m_folder.writeData("sys/constants.xml", configtest::constantsXml("<game DumpStrings=\"1\"/>"));
    m_folder.start();
    {
        cConstants constants("sys/constants.xml");
        m_strings = std::make_unique<cStringManager>();
    }
    ASSERT_TRUE(m_strings->isDumpEnabled());

    const std::wstring odd = L"a<b & \"c\" 'd' > \u00e9\u4e2d\U0001F600\ttab";
    EXPECT_EQ(m_strings->getString(odd), L"!!!!!!!" + odd);
    EXPECT_EQ(m_strings->getString(odd), L"!!!!!!!" + odd); // now from the table
    EXPECT_EQ(m_strings->getString(L"Play"), L"Los");
    EXPECT_EQ(m_strings->getString(L"Zed"), L"!!!!!!!Zed");
    EXPECT_EQ(m_strings->getString(L""), L"");

    // Switched off, a miss is neither marked nor recorded.
    m_strings->setDumpEnabled(false);
    EXPECT_EQ(m_strings->getString(L"quiet"), L"quiet");
    m_strings->setDumpEnabled(true);
    m_strings.reset();

    const std::wstring escaped = L"a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt; \u00e9\u4e2d\U0001F600&#9;tab";
    const std::wstring expected = kDumpHeader + L"<s>\n<text>Zed</text>\n<translation>Zed</translation>\n</s>"
                                  + L"<s>\n<text>" + escaped + L"</text>\n<translation>" + escaped
                                  + L"</translation>\n</s></Strings>";
    const std::string bytes = dump();
    EXPECT_EQ(bytes, wideToUtf16le(expected));
    EXPECT_EQ(qmtest::readFile(m_folder.user() + "strdubp.xml").substr(0, 4), "SECF");

    // The dump is in the layout the manager reads: as a strings file it gives the keys back.
    cXML document(bytes.data(), bytes.size());
    EXPECT_EQ(getErrorString(), "");
    ASSERT_EQ(document.getChildCount(), 2);
    iXML* second = nullptr;
    ASSERT_TRUE(document.getChildAt(1, second, nullptr));
    std::wstring text;
    std::wstring translation;
    EXPECT_TRUE(second->getChildWString("text", text));
    EXPECT_TRUE(second->getChildWString("translation", translation));
    EXPECT_EQ(text, odd);
    EXPECT_EQ(translation, odd);
}

TEST_F(StringManagerTest, DumpWithoutMissesHoldsOnlyTheFrame)
{
    writeStrings();
    m_folder.start();
    m_strings = std::make_unique<cStringManager>();
    m_strings->setDumpEnabled(true);
    EXPECT_EQ(m_strings->getString(L"Quit"), L"Beenden");
    m_strings.reset();
    EXPECT_EQ(dump(), wideToUtf16le(kDumpHeader + L"</Strings>"));
}

TEST_F(StringManagerTest, WithoutStringsFileEveryKeyComesBack)
{
    m_folder.start();
    m_strings = std::make_unique<cStringManager>();
    EXPECT_EQ(m_strings->getString(L"Play"), L"Play");
}

TEST_F(StringManagerTest, ShippedStringsFileTranslatesItsKeys)
{
    m_folder.writeData("sys/strings.xml", qmtest::readFile(qmtest::sourcePath("../data/sys/strings.xml")));
    m_folder.start();
    m_strings = std::make_unique<cStringManager>();
    m_strings->setDumpEnabled(true); // a miss would come back marked
    EXPECT_EQ(m_strings->getString(L"OK"), L"OK");
    EXPECT_EQ(m_strings->getString(L"Cancel"), L"Cancel");
    m_strings->setDumpEnabled(false);
}
