// The template dialogs of the main menu on the default content, run by the dialog manager: the
// message box, the damaged-profile notice and the credits.
#include "mainmenutestkit.h"

#include "common/messagebox.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "gui/guitext.h"
#include "mainmenu/credits.h"
#include "mainmenu/defectiveprofiledlg.h"
#include "mainmenu/messageboxdlg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
    using namespace mainmenutest;

    // The 480 x 288 notices centred on 960 x 640: their button's middle.
    constexpr int kButtonX = 240 + 150 + 90, kButtonY = 176 + 212 + 28;

    class NoticesTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
        }

        // Frames of the manager until nothing moves (the appear runs take a quarter second).
        void settle(int frames = 30)
        {
            for (int i = 0; i < frames; ++i)
                managerFrame(1.0f / 30.0f);
        }

        // A click at a point over two frames of the manager, then the rest of the runs.
        void clickManager(int x, int y)
        {
            clickWith(x, y, [&] { g_dialogsManager->update(1.0f / 60.0f); g_dialogsManager->render(); m_renderer->flush(); });
            settle();
        }
    };

    TEST_F(NoticesTest, TwoMessageBoxesStackAndOkClosesOnlyTheTopOne)
    {
        // Both through the shell services' call, the way code below the screens shows them.
        cMessageBoxDlg::install();
        showMessageBox("No network");
        showMessageBox("Réseau indisponible — 网络");
        setMessageBoxHook(nullptr);
        const auto& layers = g_dialogsManager->getLayers();
        ASSERT_GE(layers.size(), 2u);
        auto* first = dynamic_cast<cMessageBoxDlg*>(layers[layers.size() - 2].back());
        auto* second = dynamic_cast<cMessageBoxDlg*>(layers.back().back());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        auto* text = dynamic_cast<guiText*>(second->getChild("desc_txt"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), L"R\u00e9seau indisponible \u2014 \u7f51\u7edc");
        settle();
        EXPECT_TRUE(g_dialogsManager->isTopDialog(second));
        clickManager(kButtonX, kButtonY);
        // The closed box was deleted by the manager; the first one is on top and still open.
        EXPECT_TRUE(g_dialogsManager->isTopDialog(first));
        clickManager(kButtonX, kButtonY);
        EXPECT_FALSE(g_dialogsManager->update(1.0f / 60.0f));
    }

    TEST_F(NoticesTest, ABoxWithoutItsOkButtonIsNotShown)
    {
        const std::string path = dataFolder() + "game/message_box_dlg.xml";
        std::ofstream(path) << "<message_box_dlg size=\"480,288\" autocenter=\"1\"><text tag=\"desc_txt\"/></message_box_dlg>";
        EXPECT_EQ(cMessageBoxDlg::open("Stuck"), nullptr);
        EXPECT_FALSE(g_dialogsManager->update(1.0f / 60.0f));
    }

    TEST_F(NoticesTest, TheDamagedProfileNoticeClosesOnItsButtonAndOnTheBackKey)
    {
        for (bool byKey : {false, true})
        {
            std::unique_ptr<iDefectiveProfileDialog> notice(cDefectiveProfileDlg::create());
            auto* dialog = dynamic_cast<cDefectiveProfileDlg*>(notice.get());
            ASSERT_TRUE(dialog && dialog->isLoaded());
            notice->show();
            settle();
            EXPECT_TRUE(g_dialogsManager->isTopDialog(dialog));
            // A click beside the button changes nothing.
            clickManager(kButtonX, kButtonY - 150);
            EXPECT_TRUE(g_dialogsManager->isTopDialog(dialog));
            if (byKey)
            {
                typeEscape();
                settle();
            }
            else
            {
                clickManager(kButtonX, kButtonY);
            }
            EXPECT_FALSE(g_dialogsManager->isTopDialog(dialog)) << byKey;
        }
    }

    TEST_F(NoticesTest, TheDamagedProfileNoticeTellsWhatTheBackupGaveBack)
    {
        struct sCase
        {
            iDefectiveProfileDialog::eDamage damage;
            std::wstring title;
            std::wstring told;
        };
        const sCase cases[] = {
            {iDefectiveProfileDialog::kListRestored, L"Profile restored", L"restored from its backup"},
            {iDefectiveProfileDialog::kListLost, L"Profile damaged", L"list of players was damaged, and no sound backup"},
            {iDefectiveProfileDialog::kProgressLost, L"Profile damaged", L"progress was damaged or lost, and no sound backup"},
            {iDefectiveProfileDialog::kCurrentProfileLost, L"Profile damaged", L"no longer said who was playing"},
            {iDefectiveProfileDialog::kListNotRestored, L"Profile damaged", L"backup could not be copied over it"},
        };
        for (const sCase& c : cases)
        {
            std::unique_ptr<iDefectiveProfileDialog> notice(cDefectiveProfileDlg::create());
            auto* dialog = dynamic_cast<cDefectiveProfileDlg*>(notice.get());
            ASSERT_TRUE(dialog && dialog->isLoaded());
            notice->setDamage(c.damage);
            auto* title = dynamic_cast<guiText*>(dialog->getChild("title"));
            auto* message = dynamic_cast<guiText*>(dialog->getChild("message"));
            ASSERT_TRUE(title && message);
            EXPECT_EQ(title->getText(), c.title) << c.damage;
            EXPECT_NE(message->getText().find(c.told), std::wstring::npos) << c.damage;
            if (c.damage != iDefectiveProfileDialog::kListRestored)
            {
                EXPECT_EQ(message->getText().find(L"restored"), std::wstring::npos) << "nothing came back: " << c.damage;
            }
        }
    }

    TEST_F(NoticesTest, AnUnparsableProfileListShowsTheNoticeAtStart)
    {
        cGameState::setDefectiveProfileDialogCreator(&cDefectiveProfileDlg::create);
        startState();
        m_state->save();
        gamestatetest::endGameState(m_state);
        // The list is damaged; its backup holds the last good list.
        namespace fs = std::filesystem;
        fs::path listFile;
        for (const auto& entry : fs::recursive_directory_iterator(std::getenv("XDG_DATA_HOME")))
            if (entry.path().filename() == "profiles.xml")
                listFile = entry.path();
        ASSERT_FALSE(listFile.empty());
        std::ofstream(listFile, std::ios::trunc) << "<Profiles NextID=";
        // The shell asks before it loads a profile.
        m_state = std::make_unique<cGameState>();
        setGameState(m_state.get());
        m_state->checkProfiles();
        settle();
        EXPECT_TRUE(g_dialogsManager->update(1.0f / 60.0f));
        clickManager(kButtonX, kButtonY);
        EXPECT_FALSE(g_dialogsManager->update(1.0f / 60.0f));
        cGameState::setDefectiveProfileDialogCreator(nullptr);
    }
}
