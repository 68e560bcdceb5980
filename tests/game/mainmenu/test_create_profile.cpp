// The create-profile dialog on the default content: the name's checks, the difficulty boxes, the
// back key, the refused taken name and the profile it makes over the real profile store.
#include "mainmenutestkit.h"

#include "common/savefailures.h"
#include "common/shellaccess.h"
#include "gui/guieditbox.h"
#include "gui/guitext.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/profilebutton.h"
#include "ui/guibuttonex.h"
#include "ui/tooltip.h"

#include <algorithm>

namespace
{
    using namespace mainmenutest;

    // The dialog (520 x 340) centred on 960 x 640: its origin is (220, 150).
    constexpr int kOkX = 220 + 60 + 90, kOkY = 150 + 250 + 28;
    // Alone in the first-profile form, OK sits in the middle.
    constexpr int kFirstOkX = 480;
    constexpr int kEasyX = 220 + 60 + 20, kHardX = 220 + 290 + 20, kBoxY = 150 + 150 + 20;
    constexpr int kCloseX = 220 + 280 + 90;

    int s_refreshes = 0;
    void countRefresh() { ++s_refreshes; }

    class CreateProfileTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            startState();
            s_refreshes = 0;
            setProfileButtonRefresher(&countRefresh);
        }

        void TearDown() override
        {
            setProfileButtonRefresher(nullptr);
            MainMenuTest::TearDown();
        }

        // The backspace key, pressed and released, in one frame of the owner.
        void backspace(cDialog& dialog)
        {
            push(inputtest::keyEvent(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true));
            push(inputtest::keyEvent(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false));
            ownerFrame(dialog);
        }

        std::unique_ptr<cCreateProfile> open(bool withClose)
        {
            auto dialog = std::make_unique<cCreateProfile>(withClose);
            EXPECT_TRUE(dialog->isLoaded());
            dialog->show(true);
            ownerFrame(*dialog);
            return dialog;
        }
    };

    TEST_F(CreateProfileTest, TheFirstProfileFormHasNoCloseAndNeitherFormsBackKeyChangesTheDifficulty)
    {
        // The normal form closes on the back key as on its close button; the first-profile form
        // stays and leaves the request to the main menu (which asks whether to quit the game).
        for (const bool withClose : {false, true})
        {
            SCOPED_TRACE(withClose ? "the normal form" : "the first-profile form");
            auto dialog = open(withClose);
            EXPECT_EQ(dialog->getCloseButton()->isVisible(), withClose);
            EXPECT_EQ(dialog->getCloseButton()->isEnabled(), withClose);
            clickWith(kHardX, kBoxY, [&] { dialog->processInput(1.0f / 60.0f); });
            EXPECT_EQ(dialog->getComplexity(), 2);
            typeEscape();
            EXPECT_EQ(ownerFrame(*dialog), withClose);
            EXPECT_EQ(dialog->getComplexity(), 2) << "hard stays chosen";
            EXPECT_EQ(isBackPressed(), !withClose) << "the request left for the menu";
            clearBackPressed();
            if (!withClose)
            {
                EXPECT_TRUE(dialog->isShown());
                // Where the close button would be, nothing reacts.
                EXPECT_FALSE(clickOwner(*dialog, kCloseX, kOkY));
            }
        }
    }

    TEST_F(CreateProfileTest, OkIsEnabledOnlyForANameThatDoesNotEndInABlank)
    {
        auto dialog = open(false);
        ownerFrame(*dialog);
        EXPECT_FALSE(dialog->getOkButton()->isEnabled());
        typeInto(*dialog, "Ann ");
        ownerFrame(*dialog);
        EXPECT_EQ(dialog->getNameEdit()->getTypedText(), L"Ann ");
        EXPECT_FALSE(dialog->getOkButton()->isEnabled());
        EXPECT_FALSE(clickOwner(*dialog, kFirstOkX, kOkY));
        // Every character the font draws is taken, 16 at most.
        typeInto(*dialog, "!B-_7");
        ownerFrame(*dialog);
        EXPECT_EQ(dialog->getNameEdit()->getTypedText(), L"Ann !B-_7");
        EXPECT_TRUE(dialog->getOkButton()->isEnabled());
        typeInto(*dialog, "abcdefghijklmnop");
        EXPECT_EQ(dialog->getNameEdit()->getTypedText().size(), cCreateProfile::kMaxNameLength);
    }

    TEST_F(CreateProfileTest, ATakenNameInAnyCaseAndThePlaceholdersOwnAreRefusedWithTheExistsMessage)
    {
        struct sCase
        {
            const char* what;
            bool withClose;
            const char* typed;
        };
        // The first row runs on the first start, with the placeholder alone; Player comes next.
        const sCase cases[] = {
            {"the placeholder's name in the first-profile form", false, "default_user"},
            {"a listed name in another case", true, "PLAYER"},
            {"the placeholder's name in another case", true, "Default_User"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            if (c.withClose && Engine::cProfile::getInstance()->getName() != "Player")
                addProfile("Player");
            const std::list<std::string> listed = profileNames();
            const std::string opened = Engine::cProfile::getInstance()->getName();
            auto dialog = open(c.withClose);
            typeInto(*dialog, c.typed);
            EXPECT_FALSE(clickOwner(*dialog, c.withClose ? kOkX : kFirstOkX, kOkY));
            ASSERT_NE(dialog->getExistsDialog(), nullptr);
            EXPECT_TRUE(dialog->getExistsDialog()->isShown());
            EXPECT_EQ(profileNames(), listed);
            EXPECT_EQ(Engine::cProfile::getInstance()->getName(), opened);
            // Refused, the form has deleted nothing (not even the placeholder): the open profile saves.
            m_state->setCoins(55);
            m_state->save();
            EXPECT_FALSE(m_state->getSaveFailures().isFailing());
            // The message's button hides it; the form stays.
            clickOwner(*dialog, 480, 320 - 110 + 146 + 28);
            EXPECT_FALSE(dialog->getExistsDialog()->isShown());
            EXPECT_TRUE(dialog->isShown());
        }
    }

    TEST_F(CreateProfileTest, ANewProfileStartsAtItsOwnAutoHealthWhateverTheOneBeforeReached)
    {
        const auto make = [&](bool withClose, const char* name) {
            auto dialog = open(withClose);
            typeInto(*dialog, name);
            clickWith(kHardX, kBoxY, [&] { dialog->processInput(1.0f / 60.0f); });
            EXPECT_TRUE(clickOwner(*dialog, withClose ? kOkX : kFirstOkX, kOkY));
        };
        make(false, "Ann");
        // Ann plays well on hard: three raises.
        for (int i = 0; i < 3; ++i)
            m_state->adjustComplexityFactor(true);
        ASSERT_NEAR(m_state->getComplexity().m_autoHealth, 1.15f, 1e-5f);
        m_state->save();

        make(true, "Bob");
        ASSERT_EQ(m_state->getComplexityLevel(), 1);
        EXPECT_FLOAT_EQ(m_state->getComplexity().m_autoHealth, 1.0f) << "Bob's first battle is not Ann's";
        EXPECT_FLOAT_EQ(m_state->getFloat("auto_health_factor", -1.0f), 1.0f) << "and his file stores his own";

        addProfile("Ann");
        m_state->load();
        EXPECT_NEAR(m_state->getComplexity().m_autoHealth, 1.15f, 1e-5f) << "Ann keeps hers";
    }

    TEST_F(CreateProfileTest, OkMakesTheProfileCurrentWithTheDifficultyAndDropsThePlaceholder)
    {
        ASSERT_EQ(profileNames(), std::list<std::string>{"default_user"});
        auto dialog = open(false);
        typeInto(*dialog, "Alice");
        clickWith(kHardX, kBoxY, [&] { dialog->processInput(1.0f / 60.0f); });
        EXPECT_TRUE(clickOwner(*dialog, kFirstOkX, kOkY));
        EXPECT_EQ(profileNames(), std::list<std::string>{"Alice"});
        EXPECT_EQ(Engine::cProfile::getInstance()->getName(), "Alice");
        EXPECT_EQ(m_state->getComplexityLevel(), 1);
        EXPECT_EQ(s_refreshes, 1);
    }

    // The form is for a player without a profile of his own: the placeholder alone, first
    // launch or not. A profile of the player's that has not played yet (made just now, or started
    // over by Restart Game, both marked as a first launch) is his and needs no other.
    TEST_F(CreateProfileTest, ThePlaceholderAloneStillNeedsAFirstProfileAndTheFirstLaunchOfAnotherDoesNot)
    {
        EXPECT_TRUE(needsFirstProfile());
        // A first start left at the first-profile dialog keeps the placeholder, and shut-down
        // clears its first-launch mark.
        m_state->setInt("is_first_launch", 0);
        EXPECT_TRUE(needsFirstProfile());
        addProfile("Bob");
        m_state->load();
        ASSERT_EQ(m_state->getInt("is_first_launch", 0), 1);
        EXPECT_FALSE(needsFirstProfile()) << "a new profile's first launch";
        ASSERT_TRUE(m_state->resetProfile());
        ASSERT_EQ(m_state->getInt("is_first_launch", 0), 1);
        EXPECT_FALSE(needsFirstProfile()) << "the profile started over";
        m_state->setInt("is_first_launch", 0);
        EXPECT_FALSE(needsFirstProfile());
    }

    TEST_F(CreateProfileTest, TheNormalFormClosesWithItsCloseButton)
    {
        auto dialog = open(true);
        EXPECT_TRUE(dialog->getCloseButton()->isVisible());
        EXPECT_TRUE(clickOwner(*dialog, kCloseX, kOkY));
        EXPECT_EQ(s_refreshes, 0);
    }

    // A profile made by the dialog starts with every hint to show, whatever the profile before
    // it had dismissed.
    TEST_F(CreateProfileTest, ANewProfileShowsTheHintsTheProfileBeforeItDismissed)
    {
        addProfile("Ann");
        m_state->load();
        m_state->setInt("is_tip_1_shown", 1);
        m_state->save();
        auto tip = std::make_unique<cToolTip>();
        setToolTip(tip.get());
        ASSERT_TRUE(tip->isTipShown(1));
        auto dialog = open(true);
        typeInto(*dialog, "Cid");
        EXPECT_TRUE(clickOwner(*dialog, kOkX, kOkY));
        ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Cid");
        EXPECT_FALSE(tip->isTipShown(1));
        setToolTip(nullptr);
    }

    // Letters of Latin-1, Latin Extended-A and Cyrillic are taken; a character the font cannot
    // draw (and the star and coin signs) is refused with a note under the name, and the name
    // comes back whole from the profile list and the profile's own file.
    TEST_F(CreateProfileTest, NamesInTheFontsScriptsAreTakenAndRoundTripOthersAreRefusedVisibly)
    {
        struct sCase { const char* typed; const wchar_t* kept; bool refused; };
        for (const sCase& c : {sCase{"Zoë Łódź 日本", L"Zoë Łódź ", true}, sCase{"Жанна-ёж", L"Жанна-ёж", false},
                               sCase{"Ann\u00A9", L"Ann", true}})
        {
            SCOPED_TRACE(c.typed);
            auto dialog = open(true);
            typeInto(*dialog, c.typed);
            ownerFrame(*dialog);
            EXPECT_EQ(dialog->getNameEdit()->getTypedText(), c.kept);
            ASSERT_NE(dialog->getNote(), nullptr);
            EXPECT_EQ(dialog->getNote()->getText(), c.refused ? m_strings->getString(L"NAME_CHARACTER_REFUSED") : L"");
            EXPECT_EQ(dialog->getNote()->getText().empty(), !c.refused);
        }

        // "Zoë Łódź " ends in a blank: OK stays grey and the note says why; without the blank
        // the name is made.
        auto dialog = open(true);
        typeInto(*dialog, "Zoë Łódź 日本");
        ownerFrame(*dialog);
        backspace(*dialog);
        EXPECT_EQ(dialog->getNote()->getText(), L"") << "a change of the name takes the refusal's note down";
        typeInto(*dialog, " ");
        ownerFrame(*dialog);
        EXPECT_FALSE(dialog->getOkButton()->isEnabled());
        EXPECT_EQ(dialog->getNote()->getText(), m_strings->getString(L"NAME_ENDS_IN_BLANK"));
        backspace(*dialog);
        ASSERT_EQ(dialog->getNameEdit()->getTypedText(), L"Zoë Łódź");
        EXPECT_TRUE(clickOwner(*dialog, kOkX, kOkY));
        const std::string name = "Zoë Łódź";
        ASSERT_EQ(Engine::cProfile::getInstance()->getName(), name);
        m_state->setCoins(321);
        m_state->save();
        dialog.reset();

        // The next start: the list names the profile, and its own file holds its progress.
        delete Engine::cProfile::getInstance();
        gamestatetest::endGameState(m_state);
        std::string current;
        Engine::cProfile::readCurrentUser(current, nullptr, nullptr, false);
        EXPECT_EQ(current, name);
        startState();
        EXPECT_EQ(Engine::cProfile::getInstance()->getName(), name);
        EXPECT_EQ(m_state->getCoins(), 321);
        const std::list<std::string> names = profileNames();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    }
}
