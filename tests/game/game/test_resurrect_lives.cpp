// The resurrection offer after the base's fall, in a battle: it opens only with a ready video
// online, once per fall; a watched video restores the offered whole lives and resumes the
// battle (and the next fall is offered again), an unwatched one (or no network, which shows the
// notice) leaves it open, and declining lets the defeat settle. The layout's optional parts may
// be missing.
#include "missionscreenkit.h"

#include "common/messagebox.h"
#include "common/mopubmanager.h"
#include "engine/engine.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "help/resurectlivesdlg.h"
#include "testsupport.h"

namespace
{
    using namespace missionscreentest;

    // The ads manager the offer asks, answering as the case needs.
    class cTestVideoAds : public cMopubManager
    {
    public:
        bool isVideoReady() const override { return m_ready; }
        bool showVideo(const std::string&) override
        {
            ++m_shown;
            return m_watched;
        }
        bool m_ready = true;
        bool m_watched = true;
        int m_shown = 0;
    };

    class cTestEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        bool m_online = true;
    };

    std::vector<std::string> s_notices;
    void recordNotice(const std::string& text) { s_notices.push_back(text); }

    class ResurrectLivesTest : public MissionScreenTest
    {
    protected:
        void TearDown() override
        {
            setMessageBoxHook(nullptr);
            MissionScreenTest::TearDown();
            m_ads.reset();
            m_engine.reset();
        }
        // A running battle with the ads manager of "count_lives" and a network.
        void startOffer(const char* countLives = "3.7", bool withLayout = true)
        {
            qmtest::writeFile(dataFolder() + "/common/mopub_manager.xml", std::string("<m count_lives=\"") + countLives + "\"/>");
            if (!withLayout)
                std::filesystem::remove(dataFolder() + "/game/resurect_lives_by_video_ads_dlg.xml");
            start();
            m_engine = std::make_unique<cTestEngine>();
            m_ads = std::make_unique<cTestVideoAds>();
            s_notices.clear();
            setMessageBoxHook(&recordNotice);
            m_screen->setPaused(false);
        }
        // One logic step of the shell, nothing drawn: the dialogs, then the screen.
        void shellFrame()
        {
            readInput();
            m_clock.advanceMicroseconds(static_cast<uint64_t>(kFrame * 1e6f));
            m_exploding->updateAll(kFrame);
            g_dialogsManager->update(kFrame);
            m_screen->update(kFrame);
        }
        void frames(int count)
        {
            for (int i = 0; i < count; ++i)
                shellFrame();
        }
        // The base falls; the frames until the offer opens (or the defeat settles).
        void fall()
        {
            m_state->setLives(0);
            for (int i = 0; i < 60 * 5 && !cResurectLivesByVideoAdsDlg::s_instance && m_screen->getState() == cGame::kRunning; ++i)
                shellFrame();
            frames(30);  // the appear effect
        }
        cResurectLivesByVideoAdsDlg* offer() const { return cResurectLivesByVideoAdsDlg::s_instance; }
        // A click on the offer's child, at the centre of its current layer.
        void clickChild(const char* name)
        {
            auto* button = dynamic_cast<guiButton*>(offer()->getChild(name));
            ASSERT_NE(button, nullptr) << name;
            Engine::cVector2 at;
            button->getAnchoredPosition(at);
            clickWith(static_cast<int>(at.x) + 20, static_cast<int>(at.y) + 20, [&] {
                m_clock.advanceMicroseconds(static_cast<uint64_t>(kFrame * 1e6f));
                g_dialogsManager->update(kFrame);
                m_screen->update(kFrame);
                g_dialogsManager->render();
                m_renderer->flush();
            });
        }
        bool defeated() const { return m_screen->getState() == cGame::kDefeat || m_screen->getState() == cGame::kMissionOver; }
        // Frames until the defeat settles (at most the death countdown and a second more).
        void untilDefeated()
        {
            for (int i = 0; i < 60 * 5 && !defeated(); ++i)
                shellFrame();
        }

        std::unique_ptr<cTestEngine> m_engine;
        std::unique_ptr<cTestVideoAds> m_ads;
    };
}

TEST_F(ResurrectLivesTest, AWatchedVideoRestoresTheWholeLivesOfferedAndTheBattleGoesOnUntilTheNextFallIsOfferedAgain)
{
    startOffer("3.7");
    fall();
    ASSERT_NE(offer(), nullptr);
    EXPECT_TRUE(m_screen->isWaitingForLives());
    EXPECT_TRUE(m_screen->isUiBlocking());
    EXPECT_TRUE(paused());
    EXPECT_FALSE(showResurectLivesByVideoAdsDlg()) << "one offer at a time";
    auto* watch = dynamic_cast<guiButton*>(offer()->getChild("mopub"));
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(watch->getCaption(0), nullptr);
    EXPECT_EQ(watch->getCaption(0)->getText(), L"3");
    EXPECT_TRUE(offer()->hasChild("particlesontop"));
    frames(20);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning) << "the battle waits for the answer";

    clickChild("mopub");
    EXPECT_EQ(m_ads->m_shown, 1);
    EXPECT_EQ(m_state->getLives(), 3);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(m_screen->isWaitingForLives());
    frames(30);
    EXPECT_EQ(offer(), nullptr) << "hidden, then deleted by the dialogs manager";
    EXPECT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_EQ(m_state->getLives(), 3);

    // The base stood again, so its second fall in the same battle is offered again; declined,
    // the defeat settles.
    fall();
    ASSERT_NE(offer(), nullptr);
    EXPECT_TRUE(m_screen->isWaitingForLives());
    EXPECT_EQ(m_screen->getState(), cGame::kRunning);
    clickChild("close");
    untilDefeated();
    EXPECT_TRUE(defeated()) << m_screen->getState();
    EXPECT_EQ(m_ads->m_shown, 1) << "no video without the player's choice";
}

TEST_F(ResurrectLivesTest, AnUnwatchedVideoOrNoNetworkLeaveTheOfferOpenAndDecliningLetsTheDefeatSettle)
{
    startOffer();
    fall();
    ASSERT_NE(offer(), nullptr);

    m_ads->m_watched = false;
    clickChild("mopub");
    EXPECT_EQ(m_ads->m_shown, 1);
    EXPECT_EQ(m_state->getLives(), 0) << "nothing for an unwatched video";
    ASSERT_NE(offer(), nullptr);

    m_engine->m_online = false;
    clickChild("mopub");
    EXPECT_EQ(m_ads->m_shown, 1) << "no video offline";
    EXPECT_EQ(s_notices.size(), 1u) << "the offline notice";
    ASSERT_NE(offer(), nullptr);

    m_ads->m_ready = false;
    frames(1);
    EXPECT_FALSE(offer()->getChild("mopub")->isEnabled()) << "no video ready";

    // The back key reports "close": the offer is declined.
    typeEscape();
    frames(2);
    EXPECT_FALSE(m_screen->isWaitingForLives());
    untilDefeated();
    EXPECT_TRUE(defeated()) << m_screen->getState();
    EXPECT_EQ(m_state->getLives(), 0);
    frames(30);
    EXPECT_EQ(offer(), nullptr) << "hidden, then deleted by the dialogs manager";
}

TEST_F(ResurrectLivesTest, NothingIsOfferedWithoutAReadyVideoANetworkOrTheLayout)
{
    startOffer("3.7", false);
    EXPECT_FALSE(showResurectLivesByVideoAdsDlg()) << "no layout";
    EXPECT_EQ(offer(), nullptr);
    // The ads manager and the network are asked before the layout.
    struct sCase { const char* what; bool ads; bool ready; bool online; };
    for (const sCase& c : {sCase{"no video ready", true, false, true}, sCase{"offline", true, true, false}, sCase{"no ads manager", false, true, true}})
    {
        SCOPED_TRACE(c.what);
        if (!c.ads)
            m_ads.reset();
        else
            m_ads->m_ready = c.ready;
        m_engine->m_online = c.online;
        EXPECT_FALSE(showResurectLivesByVideoAdsDlg());
        EXPECT_EQ(offer(), nullptr);
        m_engine->m_online = true;
    }
    // Without an offer the fallen base is lost as before.
    m_state->setLives(0);
    untilDefeated();
    EXPECT_TRUE(defeated()) << m_screen->getState();
}

TEST_F(ResurrectLivesTest, AnOfferWithoutItsVideoButtonOrEffectOffersOnlyClose)
{
    qmtest::writeFile(dataFolder() + "/game/resurect_lives_by_video_ads_dlg.xml",
                      "<d size=\"200,100\" autocenter=\"1\">" + boxButton("button", 50, 40, 100, 40, "FF00FF00", " tag=\"close\"") + "</d>");
    startOffer();
    fall();
    ASSERT_NE(offer(), nullptr);
    EXPECT_FALSE(offer()->hasChild("mopub"));
    EXPECT_FALSE(offer()->hasChild("particlesontop"));
    clickChild("close");
    EXPECT_FALSE(m_screen->isWaitingForLives());
    untilDefeated();
    EXPECT_TRUE(defeated()) << m_screen->getState();
}
