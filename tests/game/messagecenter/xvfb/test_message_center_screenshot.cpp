// The message centre on a real X display, on the layouts, art, fonts and strings the build made:
// three message rows in the open dialog, matching the reviewed golden image.
//
// To make the golden image again (after a deliberate change), run scripts/write-golden.sh, then
// look at tests/game/messagecenter/golden/message_center.png before committing it.
#include "goldenscene.h"

#include "common/shellaccess.h"
#include "config/stringmanager.h"
#include "events/eventsstore.h"
#include "events/simplemessageeventinfo.h"
#include "messagecenter/messagecenter.h"
#include "ui/dialogsmanager.h"

#include <filesystem>
#include <memory>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/messagecenter/golden/message_center.png";

    class MessageCenterScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void TearDown() override
        {
            m_center.reset();
            delete g_dialogsManager;
            g_dialogsManager = nullptr;
            setEventsStore(nullptr);
            goldentest::GoldenSceneTest::TearDown();
        }

        void copyContent()
        {
            namespace fs = std::filesystem;
            const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "../../data";
            for (const char* name : {"message_center", "gui", "fonts", "atlases.xml", "textures.xml", "sys/strings.xml"})
            {
                const fs::path to = fs::path(dataFolder()) / name;
                fs::create_directories(to.parent_path());
                fs::copy(data / name, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
        }

        cEventsStore m_store;
        std::unique_ptr<cMessageCenter> m_center;
    };

    TEST_F(MessageCenterScreenshot, ThreeRowsMatchTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] { copyContent(); });
        auto strings = std::make_unique<Engine::cStringManager>();
        setEventsStore(&m_store);
        g_dialogsManager = new cDialogsManager();
        for (const char* name : {"welcome_message", "start_effective_defense_action", "rescue_deer_event"})
            m_store.postEvent(new cSimpleMessageEventInfo(name), 0);
        m_store.flushPending();
        m_center = std::make_unique<cMessageCenter>();
        ASSERT_EQ(m_center->getMessageCount(), 3);
        m_center->show();
        // The appear run ends; the rows are placed in the dialog and every button takes its look.
        for (int i = 0; i < 20; ++i)
            m_center->update(0.05f);

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene([&] { drawFrame(kBackground, [&] { m_center->draw(); }); }, client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
