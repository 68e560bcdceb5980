// Documents through a real file manager over a temporary game folder: the application folder
// name, templates across documents, saving text and binary forms, missing and damaged files.
#include "xml/xml.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "testsupport.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Engine;

namespace
{
    // Used by start() unless a test passes its own constants. The file holds a single backslash
    // between the two folder names, and readApplicationDirectory() gives it back as a forward
    // slash.
    const char* const kConstants = "<constants><game app_directory=\"Quill\\March\" window_title=\"T\"/></constants>";

    // A test writes its files, calls start(), and then reads documents by name. Until start() has
    // run there is neither a file manager nor a registry, though writeData() works before and
    // after it, since it goes straight to the disk.
    class XmlFilesTest : public ::testing::Test
    {
    protected:
        // Writes a file under the data folder.
        void writeData(const std::string& name, const std::string& bytes)
        {
            // A failed write ends this helper alone; the test itself goes on with the failure
            // recorded.
            ASSERT_TRUE(qmtest::writeFile(qmtest::caseDir() + "/data/" + name, bytes));
        }

        void start(const std::string& constants = kConstants)
        {
            // Must be on disk first: the cFileManager constructor calls readApplicationDirectory
            // and throws when the constants give no folder.
            writeData("sys/constants.xml", constants);
            m_files = std::make_unique<cFileManager>(utf8ToWide(qmtest::caseDir()), "pack", readApplicationDirectory);
            m_resources = std::make_unique<cResourceManager>();
        }

        void TearDown() override
        {
            // The reverse of start(), so the registry is gone before the file manager it was built
            // after.
            m_resources.reset();
            m_files.reset();
        }

        // Gives a document back the way the game's readers do: out of the registry and deleted.
        void drop(iXML* document)
        {
            // Taken out first, while the object still exists for the cast; deleting first would
            // leave the registry with a dangling pointer.
            m_resources->removeResource(dynamic_cast<iResource*>(document));
            delete document;
        }

        // True when the two subtrees hold the same names, attributes, texts, copy marks and order.
        static bool sameTree(const cXML& a, const cXML& b)
        {
            if (!(a.getAttributesTable() == b.getAttributesTable()) || a.getText() != b.getText() || a.isCopied() != b.isCopied() ||
                a.getChildrenTable().size() != b.getChildrenTable().size())
                return false;
            // The child counts were found equal above, so testing one iterator for its end is
            // enough for both.
            auto x = a.getChildrenTable().begin();
            auto y = b.getChildrenTable().begin();
            for (; x != a.getChildrenTable().end(); ++x, ++y)
                if (x->first != y->first || !sameTree(x->second, y->second))
                    return false;
            return true;
        }

        // Null when no child has the name; with several of that name it is the first one.
        static cXML* child(iXML& parent, const std::string& name)
        {
            iXML* found = nullptr;
            return parent.getChild(name, found) ? static_cast<cXML*>(found) : nullptr;
        }

        std::unique_ptr<cFileManager> m_files;
        std::unique_ptr<cResourceManager> m_resources;
    };
}

TEST_F(XmlFilesTest, ApplicationFolderComesFromTheGameConstants)
{
    start();
    EXPECT_EQ(readApplicationDirectory(), L"Quill/March");
    const std::wstring& user = m_files->getUserFolder();
    // 12 is the length of "Quill/March/": the user folder ends in the application folder and a
    // slash.
    EXPECT_EQ(user.substr(user.size() - 12), L"Quill/March/");
}

TEST_F(XmlFilesTest, ApplicationFolderFallsBackToTheTitleThenFails)
{
    // The title counts only when app_directory is empty, and keeps its backslash. Neither of them,
    // the wrong element or an empty file all fail. The last text lacks its closing tag, yet the
    // attribute read before the fault is still used.
    struct sCase
    {
        const char* constants;
        const wchar_t* expected; // null: the start fails
    } cases[] = {
        {"<c><game app_directory='' window_title='My\\Title'/></c>", L"My\\Title"},
        {"<c><game window_title='' /></c>", nullptr},
        {"<c><other app_directory='x'/></c>", nullptr},
        {"", nullptr},
        {"<c><game app_directory='kept/after/fault'/>", L"kept/after/fault"},
    };
    for (const sCase& c : cases)
    {
        // start() is not called here, because three of the five constants make the constructor
        // throw; each case builds its own manager.
        writeData("sys/constants.xml", c.constants);
        if (!c.expected)
        {
            try
            {
                cFileManager files(utf8ToWide(qmtest::caseDir()), "pack", readApplicationDirectory);
                // Reached only when the constructor did not throw.
                ADD_FAILURE() << "no exception for " << c.constants;
            }
            catch (const cString<char>& error)
            {
                EXPECT_EQ(error, "app_directory not defined.") << c.constants;
            }
            continue;
        }
        // An exception here is turned into a failure of this case, so the cases after it still
        // run.
        try
        {
            cFileManager files(utf8ToWide(qmtest::caseDir()), "pack", readApplicationDirectory);
            EXPECT_EQ(readApplicationDirectory(), c.expected) << c.constants;
        }
        catch (const cString<char>& error)
        {
            ADD_FAILURE() << error << " for " << c.constants;
        }
    }
}

TEST_F(XmlFilesTest, TemplatesReachIntoOtherDocuments)
{
    writeData("t.xml", "<t><item n='1'/><item n='2'/><sub><deep v='d'/></sub></t>");
    // One template takes the whole root (nothing after the bar), one takes a path and writes the
    // file name in capitals, and one names a path that does not exist.
    writeData("screen.xml", "<s><w copy='t.xml|'><item m='5'/></w><x copy='T.XML|sub/deep' own='o'/>"
                            "<y copy='t.xml|nothing/here' own='o'/></s>");
    start();
    iXML* screen = m_resources->getXML("screen.xml");
    cXML* w = child(*screen, "w");
    ASSERT_NE(w, nullptr);
    // The copy attribute does not stay among the attributes, and the root of t.xml has none to
    // give.
    EXPECT_EQ(w->getAttributeCount(), 0);
    XMLList items;
    // The element's own item is merged with the first one of the template, giving n=1 and m=5,
    // rather than added as a third; the second item comes over as it is.
    ASSERT_EQ(w->getChildren("item", items), 2);
    EXPECT_EQ(items.front()->getAttributeByName("n"), L"1");
    EXPECT_EQ(items.front()->getAttributeByName("m"), L"5");
    EXPECT_EQ(items.back()->getAttributeByName("n"), L"2");
    EXPECT_TRUE(items.back()->getAttributeByName("m").empty());
    EXPECT_EQ(child(*screen, "x")->getAttributeByName("v"), L"d");
    // The missing path adds nothing, which leaves "own" alone.
    EXPECT_EQ(child(*screen, "y")->getAttributeCount(), 1);
    // The template document stays registered for the next user.
    EXPECT_NE(m_resources->findResource("t.xml"), nullptr);
}

TEST_F(XmlFilesTest, DocumentsThatCopyFromThemselvesOrEachOtherEnd)
{
    writeData("self.xml", "<r><a v='1'/><b copy='self.xml|a'/></r>");
    writeData("one.xml", "<r copy='two.xml|'><x/></r>");
    writeData("two.xml", "<r copy='one.xml|'><y/></r>");
    start();
    iXML* self = m_resources->getXML("self.xml");
    // Not even v arrives: self.xml is still being read when b asks for it, so there is nothing to
    // copy yet.
    EXPECT_EQ(child(*self, "b")->getAttributeCount(), 0);
    iXML* one = m_resources->getXML("one.xml");
    // Reading one.xml reads two.xml on the way, so it ends with its own x and the copied y.
    EXPECT_EQ(one->countChildren("x"), 1);
    EXPECT_EQ(one->countChildren("y"), 1);
    // This is the two.xml registered during that read. It asked for one.xml while that was
    // unfinished and so got no x.
    EXPECT_EQ(m_resources->getXML("two.xml")->countChildren("x"), 0);
}

TEST_F(XmlFilesTest, ADocumentReadAgainEqualsAFreshReadOfTheFileAsItIsNow)
{
    // Read, changed by its reader and dropped, then read again under its name and under another
    // name with the same bytes; then the file changes (to as many bytes) and so does a document
    // that a template reads. Each read must equal a parse of the file as it is at that moment.
    const std::string layout = "<r k='1'><c v='x'>text</c><b/><c v='y'/><d copy='r/c'/></r>";
    writeData("a.xml", layout);
    writeData("same.xml", layout);
    writeData("t.xml", "<t><i n='1'/></t>");
    writeData("s.xml", "<s><w copy='t.xml|'/></s>");
    writeData("bad.xml", "<a v='1'><b/><c></a>");
    writeData("bad2.xml", "<a v='1'><b/><c></a>");
    start();
    // The order of the rows matters, as each builds on the files and reads before it: a.xml twice,
    // its twin, a.xml rewritten to the same length, then s.xml before and after its template
    // changes, and two equal damaged files.
    struct sRead
    {
        const char* name;
        std::string rewrite; // written to the file first when not empty
        const char* other;   // another file rewritten first (with otherBytes)
        std::string otherBytes;
    } reads[] = {
        {"a.xml", "", nullptr, ""},
        {"a.xml", "", nullptr, ""},
        {"same.xml", "", nullptr, ""},
        {"a.xml", "<r k='2'><c v='x'>text</c><b/><c v='y'/><d copy='r/c'/></r>", nullptr, ""},
        {"s.xml", "", nullptr, ""},
        {"s.xml", "", "t.xml", "<t><i n='2'/></t>"},
        {"bad.xml", "", nullptr, ""},
        {"bad2.xml", "", nullptr, ""},
    };
    for (const sRead& read : reads)
    {
        if (!read.rewrite.empty())
            writeData(read.name, read.rewrite);
        if (read.other)
        {
            writeData(read.other, read.otherBytes);
            // The template stays registered after s.xml is read. Left there, it would give the
            // second read the old n='1'.
            if (iResource* kept = m_resources->findResource(read.other))
                drop(dynamic_cast<iXML*>(kept));
        }
        // Put in so that an empty text afterwards proves that the read itself reset it.
        getErrorString() = "stale";
        auto* document = dynamic_cast<cXML*>(m_resources->getXML(read.name));
        ASSERT_NE(document, nullptr);
        // Copied now, because the parse for comparison below writes to the same string.
        const std::string error = getErrorString();
        EXPECT_EQ(document->getName(), read.name);
        getErrorString() = "stale";
        // Starts as a named document without content; parseFile() then fills it without going
        // through the registry.
        cXML expected(read.name + std::string(), nullptr, 0);
        {
            std::unique_ptr<iFile> file(m_files->openFile(read.name));
            ASSERT_NE(file, nullptr);
            // For a damaged file this keeps the part before the fault instead of throwing, so the
            // bad rows compare trees as well.
            expected.parseFile(file.get(), getErrorString());
        }
        EXPECT_TRUE(sameTree(*document, expected)) << read.name;
        // Characters count from 0: the closing tag begins at 16 and its name, which does not
        // match, is at 18.
        if (std::string(read.name).rfind("bad", 0) == 0)
            EXPECT_NE(error.find("mismatched tag line 1 char 18, filename: " + std::string(read.name)), std::string::npos) << error;
        else
            EXPECT_TRUE(error.empty()) << read.name << ": " << error;
        // What a reader does to its document stays with it.
        document->getAttributes()["k"] = L"changed";
        // Made after the comparison; if the changes reached anything kept for later reads, the
        // next row with the same bytes would differ.
        document->addChild("added");
        // Without this the next getXML() would hand out the registered document and read nothing.
        drop(document);
    }
}

TEST_F(XmlFilesTest, MissingAndDamagedFiles)
{
    writeData("bad.xml", "<a v='1'><b/><c></a>");
    start();
    getErrorString() = "untouched";
    // A file that does not exist is no error: the document is empty, keeps the name asked for and
    // leaves the error text alone.
    cXML missing("nowhere.xml");
    EXPECT_EQ(missing.getChildCount(), 0);
    EXPECT_EQ(missing.getName(), "nowhere.xml");
    EXPECT_EQ(getErrorString(), "untouched");

    // Opened by name, a damaged file keeps what came before the fault and sets the error text; no
    // exception is thrown.
    cXML bad("bad.xml");
    EXPECT_EQ(bad.getAttributeByName("v"), L"1");
    EXPECT_EQ(bad.countChildren("b"), 1);
    EXPECT_NE(getErrorString().find("mismatched tag line 1 char 18, filename: bad.xml"), std::string::npos)
        << getErrorString();
}

TEST_F(XmlFilesTest, SavedDocumentReplacesTheOldFileWhole)
{
    start();
    // The larger document is saved first, so anything left of it after the shorter save would show
    // in the content below.
    cXML big;
    for (int i = 0; i < 50; ++i)
        big.addChild("entry")->getAttributes()["v"] = L"a value & <more>";
    ASSERT_TRUE(big.saveToFile("events.xml", true));
    iXML* cached = m_resources->getXML("events.xml");
    EXPECT_EQ(cached->countChildren("entry"), 50);

    cXML small;
    small.addChild("only")->getAttributes()["q"] = L"\"'";
    ASSERT_TRUE(small.saveToFile("events.xml", false));
    // The cached document was forgotten: the next user reads the new file.
    EXPECT_EQ(m_resources->findResource("events.xml"), nullptr);
    // The registry let go of the document but did not delete it, so that is up to the test.
    delete cached;

    std::unique_ptr<iFile> file(m_files->openFile("events.xml"));
    ASSERT_NE(file, nullptr);
    // A document without a name is written under "root", and both kinds of quote are escaped
    // inside the value.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n    <only q=\"&quot;&apos;\"/>\n</root>\n";
    std::string content(file->getSize(), '\0');
    // Cut to the number of bytes really read, so a short read cannot pass unnoticed as trailing
    // zeros.
    content.resize(file->read(content.data(), static_cast<uint32_t>(content.size())));
    EXPECT_EQ(content, expected);

    iXML* reread = m_resources->getXML("events.xml");
    EXPECT_TRUE(getErrorString().empty()) << getErrorString();
    EXPECT_EQ(reread->countChildren("entry"), 0);
    EXPECT_EQ(child(*reread, "only")->getAttributeByName("q"), L"\"'");
}

// A new file that cannot take the old one's place (a folder stands there) is no save.
TEST_F(XmlFilesTest, ASaveThatCannotReplaceTheFileFails)
{
    start();
    // Saves go to the user folder, whose path ends in a slash, so the name can be appended
    // directly.
    ASSERT_TRUE(std::filesystem::create_directories(wideToUtf8(m_files->getUserFolder()) + "blocked.xml"));
    cXML document;
    document.addChild("entry");
    EXPECT_FALSE(document.saveToFile("blocked.xml", true));
    EXPECT_FALSE(getErrorString().empty());
    EXPECT_FALSE(document.saveBinary("blocked.xml"));
    EXPECT_FALSE(getErrorString().empty());
}

TEST_F(XmlFilesTest, BinarySaveReadsBackThroughTheFileManager)
{
    writeData("source.xml", "<r a='1'><b n='x'>text</b><b n='y'/></r>");
    start();
    cXML source("source.xml");
    ASSERT_TRUE(source.saveBinary("saved.xml"));
    // Nothing tells the reader which form to expect: the file name is an ordinary .xml, and the
    // marker at its start decides.
    cXML back("saved.xml");
    EXPECT_TRUE(getErrorString().empty()) << getErrorString();
    EXPECT_EQ(back.getAttributeByName("a"), L"1");
    XMLList bs;
    ASSERT_EQ(back.getChildren("b", bs), 2);
    EXPECT_EQ(bs.front()->getWString(), L"text");
    EXPECT_EQ(bs.back()->getAttributeByName("n"), L"y");
}
