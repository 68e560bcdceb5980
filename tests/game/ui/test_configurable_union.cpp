// Configurable unions: a child's click reaches the command handler as the child's tag in the
// same frame, the handler is refreshed every frame (also while the union is hidden), handlers
// and factories are owned and replaced, and a factory of its own builds more types.
#include "uitestkit.h"

#include "ui/commandhandler.h"
#include "ui/configurableguiunion.h"
#include "ui/guibuttonex.h"
#include "ui/guifactory.h"

#include <vector>

namespace
{
    using namespace uitest;

    class cRecordingHandler : public cCommandHandler
    {
    public:
        explicit cRecordingHandler(std::vector<std::string>* log) : m_log(log) {}
        ~cRecordingHandler() override { m_log->push_back("handler deleted"); }
        void onCommand(const std::string& name) override { commands.push_back(name); }
        void refresh(float) override { ++refreshes; }

        std::vector<std::string> commands;
        int refreshes = 0;

    private:
        std::vector<std::string>* m_log;
    };

    // Builds check boxes too, after asking the plain factory.
    class cCheckBoxFactory : public cGuiFactoryForUnion
    {
    public:
        explicit cCheckBoxFactory(std::vector<std::string>* log) : m_log(log) {}
        ~cCheckBoxFactory() override { m_log->push_back("factory deleted"); }
        guiObject* create(int id, Engine::iXML* node, const std::string& type) override
        {
            if (guiObject* widget = cGuiFactoryForUnion::create(id, node, type))
                return widget;
            return type == "checkbox" ? new guiCheckBox(id, node) : nullptr;
        }

    private:
        std::vector<std::string>* m_log;
    };

    class ConfigurableUnionTest : public UiTest
    {
    protected:
        // The screen fixture and its configurable union "shop" (id 4) with a recording handler.
        cConfigurableGuiUnion* loadShop(guiUnion& screen)
        {
            startScreens({"screen.xml"});
            loadScreen(screen, "screen.xml");
            auto* shop = dynamic_cast<cConfigurableGuiUnion*>(screen.getChild("shop"));
            EXPECT_NE(shop, nullptr);
            m_handler = new cRecordingHandler(&m_log);
            shop->setCommandHandler(m_handler);
            return shop;
        }

        // The "buy" button of the shop on the 800 x 600 screen.
        static constexpr int kBuyX = 580, kBuyY = 445;

        std::vector<std::string> m_log;
        cRecordingHandler* m_handler = nullptr;
    };

    TEST_F(ConfigurableUnionTest, AClickReachesTheHandlerAsTheChildsTagInTheSameFrame)
    {
        guiUnion screen(1);
        cConfigurableGuiUnion* shop = loadShop(screen);
        EXPECT_EQ(m_handler->getOwner(), shop);

        // Driven directly: the union reports its own id in the click's frame only.
        press(kBuyX, kBuyY);
        EXPECT_EQ(frame(*shop), 0);
        EXPECT_TRUE(m_handler->commands.empty());
        release(kBuyX, kBuyY);
        EXPECT_EQ(frame(*shop), 4);
        EXPECT_EQ(m_handler->commands, std::vector<std::string>{"buy"});
        EXPECT_EQ(frame(*shop), 0);
        EXPECT_EQ(m_handler->refreshes, 3);

        // Inside the screen: the handler hears the click, the screen reports none.
        EXPECT_EQ(click(screen, kBuyX, kBuyY), 0);
        EXPECT_EQ(m_handler->commands, (std::vector<std::string>{"buy", "buy"}));
    }

    TEST_F(ConfigurableUnionTest, TheHandlerIsRefreshedWhileTheUnionIsHiddenButHearsNoClicks)
    {
        guiUnion screen(1);
        cConfigurableGuiUnion* shop = loadShop(screen);
        for (bool hide : {true, false})
        {
            if (hide)
                shop->setVisible(false);
            else
            {
                shop->setVisible(true);
                shop->setEnabled(false);
            }
            const int before = m_handler->refreshes;
            EXPECT_EQ(click(*shop, kBuyX, kBuyY), 0);
            EXPECT_TRUE(m_handler->commands.empty());
            EXPECT_EQ(m_handler->refreshes - before, 2);
        }
        shop->setEnabled(true);
        EXPECT_EQ(click(*shop, kBuyX, kBuyY), 4);
    }

    TEST_F(ConfigurableUnionTest, HandlersAreReplacedAndDeletedAndTheFactoryBuildsItsOwnTypes)
    {
        guiUnion screen(1);
        cConfigurableGuiUnion* shop = loadShop(screen);
        shop->setCommandHandler(m_handler);
        EXPECT_TRUE(m_log.empty());
        auto* second = new cRecordingHandler(&m_log);
        shop->setCommandHandler(second);
        EXPECT_EQ(m_log, std::vector<std::string>{"handler deleted"});
        EXPECT_EQ(second->getOwner(), shop);

        // Without a handler a click still makes the union report its own id.
        shop->setCommandHandler(nullptr);
        EXPECT_EQ(m_log.size(), 2u);
        EXPECT_EQ(click(*shop, kBuyX, kBuyY), 4);

        // A factory of its own builds check boxes; the handler goes before the factory.
        m_log.clear();
        {
            cConfigurableGuiUnion own(9, new cRecordingHandler(&m_log), new cCheckBoxFactory(&m_log));
            own.load(node("<u><checkbox tag=\"agree\"/><animation/><image/></u>"));
            EXPECT_TRUE(own.hasChild("agree"));
            EXPECT_TRUE(own.hasChild("image"));
            EXPECT_FALSE(own.hasChild("animation"));
        }
        EXPECT_EQ(m_log, (std::vector<std::string>{"handler deleted", "factory deleted"}));
    }

    TEST(WidgetBuilderTest, BothBuildersShareOneTableButOnlyTheUnionMakesCheckBoxesAndAnimations)
    {
        cXML element;
        for (const char* type : {"checkbox", "animation"})
        {
            EXPECT_EQ(buildWidget(1, &element, type, eWidgetBuilder::kFactory), nullptr) << type;
            guiObject* widget = buildWidget(1, &element, type, eWidgetBuilder::kUnion);
            EXPECT_NE(widget, nullptr) << type;
            delete widget;
        }
        for (const char* type : {"", "scissors", "Image"})
            EXPECT_EQ(buildWidget(1, &element, type, eWidgetBuilder::kUnion), nullptr) << type;
        EXPECT_EQ(buildWidget(1, nullptr, "image", eWidgetBuilder::kUnion), nullptr);
        gfxRenderer::destroyInstance();
    }
}
