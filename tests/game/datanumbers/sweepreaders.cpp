// The number sweep's readers: for each data file, the game's own code that reads it and what the
// game does next with what it read (a dialog's frames, a notice's whole slide, a mission's first
// second of battle, the queries the game makes of a table), so that a number that breaks only in
// use shows too. A file read by the mission screen is read by loading a mission: the world's
// file by the mission the case's attribute lies in.
#include "sweepcase.h"
#include "sweeprunners.h"

#include "actions/actionsmanager.h"
#include "actions/newyear2014view.h"
#include "bank/addstarsdialog.h"
#include "bank/bankdialog.h"
#include "bank/beginersdialog.h"
#include "bank/dailyrewarddialog.h"
#include "bank/transactions.h"
#include "cheats/cheats.h"
#include "common/appsettings.h"
#include "common/botlist.h"
#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/herotowerproperties.h"
#include "common/gameconfig.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/purchases.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "common/textmessages.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/dialog.h"
#include "controls/fadeeffect.h"
#include "controls/messagebox.h"
#include "controls/notification.h"
#include "controls/starsdialog.h"
#include "controls/suppliescontrol.h"
#include "effects/emitters/explodingmanager.h"
#include "events/actions/messageactions.h"
#include "events/actions/sharewithfriendsactions.h"
#include "events/battle/holiday4button.h"
#include "events/eventsstore.h"
#include "events/friendseventinfo.h"
#include "events/halloweenmessagebox.h"
#include "events/reminder.h"
#include "events/seasonalmanagers.h"
#include "game/dissolvingmanager.h"
#include "game/enemies/enemymanager.h"
#include "game/healthbar.h"
#include "game/infostring.h"
#include "game/mission/bonusdialog.h"
#include "game/mission/collectherotowers.h"
#include "game/mission/confirmations.h"
#include "game/mission/gameover.h"
#include "game/mission/ingamemenu.h"
#include "game/mission/missionover.h"
#include "game/mission/nextmission.h"
#include "game/mission/rateme.h"
#include "game/smartwavegenerator.h"
#include "game/statistic.h"
#include "game/wave.h"
#include "game/towersbar/buyheroslots.h"
#include "game/towersbar/notenoughdlg.h"
#include "game/towersbar/slotavailability.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"
#include "gfx/gfxrenderer.h"
#include "help/resurectlivesdlg.h"
#include "mainmenu/achievements.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/dailyreward.h"
#include "mainmenu/defectiveprofiledlg.h"
#include "mainmenu/messageboxdlg.h"
#include "mainmenu/moregames.h"
#include "mainmenu/profiles.h"
#include "messagecenter/message.h"
#include "messagecenter/messagecenter.h"
#include "missionselector/missiongoalsview.h"
#include "shop/collection/buybotconfirmation.h"
#include "shop/collection/collectionseditview.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/skillinfo.h"
#include "shop/collection/skillselector.h"
#include "ui/dialogsmanager.h"
#include "shop/collection/inviteview.h"
#include "shop/confirmationremovingmissionsave.h"
#include "shop/roulette/rouletteview.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/tournamentover.h"
#include "tournament/tournamentwavegenerator.h"
#include "ui/progressbar.h"
#include "ui/simple_dialog.h"
#include "ui/tooltip.h"
#include "textencoding.h"
#include "rect.h"
#include "resource/texturetable.h"
#include "random.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>

namespace datanumbers
{
    std::string sSweepCase::describe() const
    {
        return file + ":" + std::to_string(attribute->line) + " " + attribute->name + "=\"" + value + "\" (" +
               (attribute->path.empty() ? std::string("root") : attribute->path) + ")";
    }

    // Reads the number in brackets after the named element in the attribute's path, or gives -1
    // when the path has no such step. For "world/mission[3]" and "mission" the step "mission[" is
    // found at 6 after a slash, and atoi reads "3]" up to the bracket, giving 3. Callers count
    // from 0, and where the element occurs twice in the path the outermost wins.
    int sSweepCase::indexOf(const std::string& element) const
    {
        const std::string& path = attribute->path;
        // The bracket is part of what is searched for, so "mission" can't match the start of a
        // longer name such as "missions[".
        const std::string step = element + "[";
        // A match counts only at the start of the path or after a slash; a rejected one moves the
        // search on by one character. Asked for "s" in "sounds[0]/s[4]", the search meets "s[" at
        // 5, inside "sounds[", rejects it because 'd' stands before it, then accepts the one at 10
        // and returns 4.
        for (size_t at = path.find(step); at != std::string::npos; at = path.find(step, at + 1))
            if (at == 0 || path[at - 1] == '/')
                return std::atoi(path.c_str() + at + step.size());
        return -1;
    }

    // Answers by plain text search, without parsing: the name must stand between the Map tags
    // exactly as given, with no spaces or attributes. If atlases.xml can't be opened the text
    // stays empty and the answer is false.
    bool isAtlasMap(const std::string& file, const std::string& dataFolder)
    {
        std::string list;
        {
            // Binary mode keeps the bytes as they are in the file, and the block closes the stream
            // before the search.
            std::ifstream in(dataFolder + "/atlases.xml", std::ios::binary);
            list.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return list.find("<Map>" + file + "</Map>") != std::string::npos;
    }

    namespace
    {
        // The world index of a world number; the first world when the table has none of it.
        int worldIndexOf(int number)
        {
            return std::max(getWorldIndex(number), 0);
        }

        // A file the mission screen reads as it loads a mission: the first mission of the
        // first world.
        sReader missionFile(const char* file)
        {
            // The file name is only the row's key here: it isn't passed to runMission, which meets
            // the file in the course of loading. The case is ignored too, so every attribute of
            // the file is tried in the same mission.
            return {file, [](const sSweepCase&) { runMission(0, 0); }};
        }

        // A world's map: the mission the case's attribute lies in.
        sReader worldFile(const char* file, int worldNumber)
        {
            // The world number is captured by value and turned into an index when the case runs,
            // not when the table of readers is built, so the lookup uses the world table as it
            // stands then. An attribute outside any mission element passes -1 as the mission.
            return {file, [worldNumber](const sSweepCase& c) { runMission(worldIndexOf(worldNumber), c.indexOf("mission")); }};
        }

        // For a file that a bare cDialog can show with no class of its own. The lambda keeps the
        // pointer, not a copy of the text, so the name must outlive the table of readers; the
        // string literals passed in makeReaders do.
        sReader oldDialog(const char* file)
        {
            return {file, [file](const sSweepCase&) {
                        cDialog dialog(file);
                        runDialog(dialog);
                    }};
        }

        // The counterpart of oldDialog for files laid out for cSimpleDialog, which go through
        // runTemplateDialog instead of runDialog. The same rule holds for the name: the pointer is
        // kept, so pass a literal.
        sReader simpleDialog(const char* file)
        {
            return {file, [file](const sSweepCase&) {
                        cSimpleDialog dialog(file);
                        runTemplateDialog(dialog);
                    }};
        }

        // A confirmation the battle opens: opened, its frames run, drawn, answered no.
        sReader confirmation(const char* file)
        {
            return {file, [file](const sSweepCase&) {
                        // Both callbacks are empty, so no answer can restart, sell or leave
                        // anything: only the layout and its frames are tried. Several confirmation
                        // files share this one class, which is why the file is passed to open.
                        cConfirmation confirmation;
                        confirmation.open(file, [] {}, [] {});
                        // The frames come before the draw, so that it shows positions worked out
                        // by the update and not just those loaded.
                        for (int i = 0; i < 3; ++i)
                            confirmation.processInput(kSweepFrame);
                        confirmation.draw();
                        flushDrawing();
                    }};
        }

        // T needs a default constructor and must suit runTemplateDialog. The file name isn't
        // handed to T, so a row is right only if T opens that very file by itself; nothing here
        // would notice a wrong pairing.
        template <typename T>
        sReader templateDialog(const char* file)
        {
            return {file, [](const sSweepCase&) {
                        T dialog;
                        runTemplateDialog(dialog);
                    }};
        }

        // As templateDialog, but for classes run by runDialog. T again finds its file by itself,
        // and the name given only keys the row.
        template <typename T>
        sReader plainDialog(const char* file)
        {
            return {file, [](const sSweepCase&) {
                        T dialog;
                        runDialog(dialog);
                    }};
        }

        // The notices: a banner of the kind the attribute's item names (or the first kind's) is
        // shown through its whole cycle, which ends within two minutes of the game's time.
        void readNotifications(const sSweepCase& sweepCase)
        {
            cNotification notices;
            // Stays in use when the attribute lies outside any item, or when the item's index is
            // past the end of the list of names.
            int kind = 45;
            const int item = sweepCase.indexOf("item");
            const auto& names = cNotification::getNotificationNames();
            // The names are a container of pairs whose first member is the kind, so the item's
            // position is walked to from the beginning and the key read there. The bounds are
            // checked first because std::next past the end is undefined.
            if (item >= 0 && item < static_cast<int>(names.size()))
                kind = std::next(names.begin(), item)->first;
            notices.notifyAmount(kind, 5);
            int updates = 0;
            // 1200 steps of 0.1 make the 120 seconds allowed. The loop leaves early once the
            // notice is idle, and the draw falls after the sixth update, 0.6 seconds in, while a
            // notice of ordinary length still shows.
            for (; updates < 1200 && !notices.isIdle(); ++updates)
            {
                notices.update(0.1f);
                if (updates == 5)
                    notices.draw();
            }
            flushDrawing();
            // Tells the two ways out of the loop apart: a notice that finished, or one whose
            // timing never lets it end and which ran into the limit.
            EXPECT_TRUE(notices.isIdle()) << "a notice still shows after two minutes";
        }

        // The hint bubbles: the hint the attribute's element is (or the first), requested at a
        // point, run until it has gone.
        void readToolTips(const sSweepCase& sweepCase)
        {
            cToolTip tips;
            // A case outside any tip element has index -1, which std::max turns into the first
            // hint.
            tips.requestTip(std::max(sweepCase.indexOf("tip"), 0), Engine::cVector2(480.0f, 320.0f), false, true);
            // At most 600 steps of 0.1, a minute in all, with one draw after the sixth. Unlike the
            // notices, a hint still showing at the limit isn't reported as a failure.
            for (int i = 0; i < 600 && !tips.isIdle(); ++i)
            {
                tips.advance(0.1f);
                if (i == 5)
                    tips.draw();
            }
            flushDrawing();
        }

        // The seasonal events' managers from their files, a mission's end and the rewards.
        template <typename tManager>
        void readSeason(const char* file)
        {
            // The document is opened here and handed to the manager's constructor, so tManager has
            // to be a class built from an XML document and having both calls made below.
            Engine::iXML* document = getExistingXml(file);
            {
                // The inner block ends the manager's life before its document is released, so a
                // manager that still points into the document never outlives it.
                tManager manager(document);
                manager.onMissionFinished(3, 1);
                manager.presentRewards();
            }
            releaseXml(document);
        }

        // The complexity levels as the game state reads them (into the running game's own
        // blocks, given back after), their steps, and a mission's first second under them.
        void readComplexity()
        {
            // A fatal gtest check returns from this function only, so with no game state nothing
            // below runs and there is nothing to put back.
            cGameState* state = getGameState();
            ASSERT_NE(state, nullptr);
            // Copies, not references: the blocks are written in place below, and these two are
            // what the end of the function restores.
            const sComplexity saved[2] = {state->getComplexityBlock(0), state->getComplexityBlock(1)};
            Engine::iXML* document = getExistingXml("game/complexity.xml");
            const char* const names[2] = {"easy", "hard"};
            // Both levels are read before either is played. A level missing from the file is
            // passed over and its block keeps the values it had.
            for (int level = 0; level < 2; ++level)
                if (Engine::iXML* block = findXmlChild(document, names[level]))
                    cGameState::readComplexity(block, state->getComplexityBlock(level));
            releaseXml(document);
            // Each level is set and then stepped with true, false, true, so the factor moves both
            // ways and ends one true step from where it began. The mission runs last, under the
            // stepped factor.
            for (int level = 0; level < 2; ++level)
            {
                state->setComplexityLevel(level);
                for (int i = 0; i < 3; ++i)
                    state->adjustComplexityFactor(i % 2 == 0);
                runMission(0, 0);
            }
            // Later readers share this game state, so level 0 is set and both blocks get their
            // copies back; otherwise their missions would run on this case's numbers.
            state->setComplexityLevel(0);
            state->getComplexityBlock(0) = saved[0];
            state->getComplexityBlock(1) = saved[1];
        }

        // The medal ranges the game state read as it was made (the engine started for the case)
        // and what the battle's end takes from them.
        void useScoreRanges()
        {
            // Nothing is loaded here. The ranges were taken in when the game state was made, so
            // the file's row in the table is marked kEngineStart: a changed number has to be in
            // place before the engine starts.
            cGameState* state = getGameState();
            ASSERT_NE(state, nullptr);
            int first = 0, second = 0, third = 0;
            state->getMedalSizes(first, second, third);
            // The lives run from below zero through ordinary counts to 1000, to ask about both
            // ends of the ranges as well as the inside. The levels are thrown away: the calls only
            // have to come through.
            for (int lives : {-1, 0, 1, 10, 20, 1000})
                (void)state->getMedalLevel(lives);
        }

        // The smart wave generator as a mission builds it: five waves of one entry each, the
        // last a random one drawing from the four before, resolved; then further waves made. Every
        // factor of every entry stays a number (a zero divisor made them infinite).
        void readSmartWaves()
        {
            // Drives the generator directly, with no battle around it, so that the factors
            // themselves can be checked; a mission would only show their effects.
            cSmartWaveGenerator generator;
            std::vector<std::unique_ptr<cWave>> waves;
            // The generator works on plain pointers while the vector above owns the waves, so that
            // vector must live as long as this list is used.
            std::vector<cWave*> list;
            for (int i = 0; i < 5; ++i)
            {
                sWaveEntry entry;
                // The first four waves hold unit 0 and the fifth a random unit. Its range of -4 to
                // -1 counts back from its own index 4, which reaches waves 0 to 3, the only ones
                // before it.
                entry.unitId = i < 4 ? 0 : sWaveEntry::kRandomUnit;
                entry.initialCount = entry.remainingCount = 3;
                entry.interval = 1.5f;
                // Every factor starts at a plain 1, so a factor that isn't finite at the end came
                // from the generator's arithmetic and not from the input.
                entry.factorHealth = entry.factorMoney = entry.factorHitPower = entry.factorSpeedAttack = entry.factorSpeedMove = 1.0f;
                entry.range[0] = -4.0f;
                entry.range[1] = -1.0f;
                waves.push_back(std::make_unique<cWave>());
                waves.back()->getEntries().push_back(entry);
                list.push_back(waves.back().get());
            }
            // A fixed seed gives the random entry the same draws on each run, so a case that fails
            // can be repeated.
            Engine::srand15(1234);
            generator.resolveWaves(list);
            std::vector<std::unique_ptr<cWave>> made;
            // Makes 25 waves, numbered 5 to 29, following on from the five above. Each starts from
            // the first wave and not from the one made before it, so only the number drives the
            // growth.
            for (int number = 5; number < 30; ++number)
                made.push_back(generator.generateWave(*list.front(), number));
            // Pointers to the two vectors are looped over because an initializer list copies its
            // elements, and vectors of unique_ptr can't be copied.
            for (const auto* group : {&waves, &made})
                for (const auto& wave : *group)
                    for (const sWaveEntry& entry : wave->getEntries())
                        for (float factor : {entry.factorHealth, entry.factorMoney, entry.factorHitPower, entry.factorSpeedAttack,
                                             entry.factorSpeedMove})
                            EXPECT_TRUE(std::isfinite(factor)) << "a wave factor is " << factor;
        }

        // The texture table as the resource manager reads it when it is made (the atlases and
        // their maps, then the table), and the name of the case's entry (every name for a case
        // outside the table) taken to its file, rectangle and font.
        void readTextureTables(const sSweepCase& sweepCase)
        {
            // Builds a table of its own and fills it in the order atlases, then textures. The
            // names are resolved only after both are in.
            Engine::cTextureTable table;
            Engine::iXML* atlases = getExistingXml("atlases.xml");
            std::vector<Engine::iXML*> maps;
            // The table asks for each map by name through this callback. Every document handed out
            // is also noted in maps, null ones included, because releasing them is left to this
            // function.
            if (atlases)
                table.readAtlases(*atlases, [&maps](const std::string& map) -> Engine::iXML* {
                    maps.push_back(getExistingXml(map.c_str()));
                    return maps.back();
                });
            Engine::iXML* textures = getExistingXml("textures.xml");
            if (textures)
                table.readTextureTable(*textures);
            // Stays -1 for a case in atlases.xml or in a map, and for an attribute of textures.xml
            // outside any texture element. The loop below then goes through every name.
            const int only = sweepCase.file == "textures.xml" ? sweepCase.indexOf("texture") : -1;
            int index = 0;
            forEachXmlChild(textures, [&table, &index, only](Engine::iXML* entry) {
                // The index moves on only when one entry is wanted. With only at 2, entries 0 and
                // 1 return, entry 2 is used, and from entry 3 on they return again.
                if (only >= 0 && index++ != only)
                    return;
                const std::string name = Engine::wideToUtf8(entry->getAttribute("name"));
                // Each name is looked up at both scales, since a rectangle or file may be worked
                // out differently for each.
                for (float scale : {1.0f, 2.0f})
                {
                    // resolve is given a copy in key, so whatever it does to its argument, name
                    // stays intact for the rectangle and font lookups that follow.
                    std::string key = name;
                    bool throughAtlas = false;
                    (void)table.resolve(key, scale, throughAtlas);
                    Engine::cRect rect;
                    table.getTextureRect(name, rect, scale);
                    (void)rect.getSize();
                    std::string font;
                    table.getFontFile(name, font, scale);
                }
            });
            releaseXml(textures);
            // The maps are released only now, after the last lookup. Null entries are skipped, and
            // so is a map that is the atlas document itself, which is released once below and must
            // not be released twice.
            for (Engine::iXML* map : maps)
                if (map && map != atlases)
                    releaseXml(map);
            releaseXml(atlases);
        }

        // The deck's second hero given a friend's commander, shown in the collection's commander
        // view; the deck, the balances and the commanders are put back after the use.
        void withCommanderView(bool firstSkillLearnt, const std::function<void(cGameState&, cCommanderManagementView&)>& use)
        {
            // Sets up the deck, runs use on the view, then undoes the changes. With no game state
            // the fatal check returns before use is called, so the caller's own checks don't run
            // either.
            cGameState* state = getGameState();
            ASSERT_NE(state, nullptr);
            cFriendInfo owner;
            owner.m_fuid = "sweep";
            owner.m_name = "Friend";
            cCommander commander(&owner);
            // Level 0 is what counts as learnt here, so this leaves the first skill with a next
            // level to buy. The empty check guards the index when the commander has no skills.
            if (firstSkillLearnt && !commander.m_skillLevels.empty())
                commander.m_skillLevels[0] = 0;
            // Taken before anything is changed: copies of the slot and both balances, and the
            // number of commanders, which is enough to tell afterwards which ones were added.
            const cHeroTowerProperties saved = state->getSlotHeroTower(1);
            const int stars = state->getStars();
            const int coins = state->getCoins();
            const unsigned commanders = state->getCommandersStore().getCommanderCount();
            state->setSlotHeroTower(1, cHeroTowerProperties(1, 0.0f, 0, 2, &commander));
            {
                // The view lives in a block of its own, so it is gone before the slot it shows is
                // given its old hero back.
                cCommanderManagementView view(nullptr, nullptr, nullptr);
                // setHero takes the address of these three, so they are named variables in the
                // view's block and stay valid throughout use.
                const int mode = 1, index = 0;
                const bool flag = true;
                view.setHero(state->getSlotHeroTower(1), &mode, &index, &flag);
                use(*state, view);
            }
            state->setStars(stars);
            state->setCoins(coins);
            // Drops commanders from the end until the old count is reached, working out the last
            // index anew each time as the store shrinks. With 3 before and 5 now, it removes index
            // 4, then 3. This relies on new commanders being added at the end; a store that shrank
            // is left alone.
            while (state->getCommandersStore().getCommanderCount() > commanders)
            {
                const unsigned last = state->getCommandersStore().getCommanderCount() - 1;
                state->getCommandersStore().removeCommander(&last);
            }
            state->setSlotHeroTower(1, saved);
        }

        // The hero sold as the player sells it (the view's price, the sale's confirmation): the
        // price within the int, no star taken.
        void sellDeckHero()
        {
            // Works on the view that withCommanderView set up, and leaves it to that function to
            // put the deck and balances back after the sale.
            withCommanderView(false, [](cGameState& state, cCommanderManagementView& view) {
                const int stars = state.getStars();
                expectWithinInt(view.getSalePrice(), "a hero's sale price");
                // The confirmation is given the view and so sells the hero shown there. The price
                // is checked before this, while the hero is still in the deck.
                cConfirmationHeroSale sale(&view);
                sale.confirm();
                // An equal balance passes, so a sale for nothing is accepted; only a negative
                // price, which would lower the balance, fails.
                EXPECT_GE(state.getStars(), stars) << "selling a hero took stars";
            });
        }

        // The commander panel learns the next level of the first skill and unlocks the one out of
        // reach: a price never pays the player or takes a balance below 0, and a price taken
        // learns what it paid for.
        void learnSkills()
        {
            withCommanderView(true, [](cGameState& state, cCommanderManagementView& view) {
                // Large enough for ordinary prices to be affordable in both currencies, so the
                // purchase is really tried. withCommanderView restores the true balances later.
                constexpr int kPlenty = 1000000;
                state.setStars(kPlenty);
                state.setCoins(kPlenty);
                // Its frames lay out the skill buttons.
                view.show();
                // The view is updated through the dialogs manager, as in the game. Without these
                // frames the buttons fetched below might not be laid out yet.
                for (int i = 0; i < 3; ++i)
                    g_dialogsManager->update(kSweepFrame);
                g_dialogsManager->render();
                flushDrawing();
                // Skill 0 is the one given level 0 by withCommanderView, so buying it means its
                // next level; skill 4 goes through the same steps as the locked one. The second
                // purchase works with the balances and hero that the first left.
                for (int skill : {0, 4})
                {
                    cSkillSelector* selector = view.getSkillSelector();
                    cSkillButton* button = selector ? selector->getButton(skill) : nullptr;
                    cSkillInfo* panel = selector ? selector->getSkillInfo() : nullptr;
                    // dynamic_cast gives null both for a missing child and for one that isn't a
                    // guiButton, so the single check below covers both.
                    auto* buy = panel ? dynamic_cast<guiButton*>(panel->getChild("buy_btn")) : nullptr;
                    // A skill without a button or panel is passed over in silence: its checks
                    // aren't made and the test doesn't fail for it.
                    if (!button || !buy)
                        continue;
                    // Releasing the skill's button chooses the skill for the panel, so it has to
                    // come before the buy. The balances are read after it, so only the purchase
                    // itself is measured.
                    button->fireRelease();
                    const int starsBefore = state.getStars();
                    const int coinsBefore = state.getCoins();
                    // A copy, because the purchase changes the view's own hero. The reference
                    // taken after it sees the changed one, and two references would always compare
                    // equal.
                    const cCommander before = view.getHero().m_commander;
                    cSkillInfo::onBuyClicked(buy);
                    const cCommander& after = view.getHero().m_commander;
                    // These two checks catch a negative price, which would raise a balance; the
                    // two after them catch a price above the balance. A price of 1500000 taken
                    // from 1000000 would leave -500000 and fail there.
                    EXPECT_LE(state.getStars(), starsBefore) << "learning skill " << skill << " paid stars";
                    EXPECT_LE(state.getCoins(), coinsBefore) << "learning skill " << skill << " paid coins";
                    EXPECT_GE(state.getStars(), 0) << "learning skill " << skill;
                    EXPECT_GE(state.getCoins(), 0) << "learning skill " << skill;
                    // Asked only if something was charged: a purchase the game refuses leaves both
                    // balances alone and is accepted.
                    if (state.getStars() < starsBefore || state.getCoins() < coinsBefore)
                    {
                        // Either change counts as learning: the commander's own level or the level
                        // of any of its skills.
                        EXPECT_TRUE(after.m_level != before.m_level || after.m_skillLevels != before.m_skillLevels)
                            << "skill " << skill << " was paid for and nothing was learnt";
                    }
                }
                // The view is closed and the manager updated once with no time passing while the
                // view still exists, so the manager can finish with it before withCommanderView
                // destroys it.
                view.close();
                g_dialogsManager->update(0.0f);
            });
        }

        // A new friend's record answered through its row of the message centre: the bonus the
        // settings give never takes stars.
        void acceptNewFriendBonus()
        {
            // Goes the whole way a player would: event posted, row shown, button pressed. It uses
            // the game's shared event store and balance, so it has to tidy both afterwards.
            cGameState* state = getGameState();
            cEventsStore* events = getEventsStore();
            ASSERT_NE(state, nullptr);
            ASSERT_NE(events, nullptr);
            const int stars = state->getStars();
            // The rows' actions, as the program installs them when it starts.
            installMessageActions();
            // Handed to the store as a bare pointer and not deleted here. It is still read below
            // for its id and its done state, so the store's next update is left until the end.
            auto* record = new cFriendsEventInfo("friends_new_friend_appeared", sFriendsEventData{});
            events->postEvent(record, 0);
            // The store is updated before the message centre is made, so that the new record is
            // already taken in when the rows are built.
            events->update(0.0f);
            cMessageCenter center;
            center.show();
            for (int i = 0; i < 3; ++i)
                g_dialogsManager->update(kSweepFrame);
            cMessage* row = center.findMessageByEventId(record->m_id);
            EXPECT_NE(row, nullptr) << "the new friend's record shows no row";
            // A missing row was reported just above by a check that doesn't return. This guard
            // avoids following a null pointer and still lets the clean-up below run.
            if (row && row->getAction())
                row->getAction()->onCommand("accept_btn");
            EXPECT_TRUE(record->isDone()) << "the new friend's bonus was not taken";
            EXPECT_GE(state->getStars(), stars) << "a new friend's bonus took stars";
            // Takes back the bonus, so the mission run after this starts with the balance it would
            // have had.
            state->setStars(stars);
            center.close();
            g_dialogsManager->update(0.0f);
            // Comes last because the record is finished by now and the store may drop it; nothing
            // reads it after this line.
            events->update(0.0f);
        }

        // Asks for every mix of 3 types, 13 ranks and 13 places, 507 rewards in all, counting from
        // 0. The values aren't checked: a bad number has to show itself by breaking a call.
        void readTournamentSettings()
        {
            cTournamentEventManager manager;
            for (int type = 0; type <= 2; ++type)
                for (int rank = 0; rank <= 12; ++rank)
                    for (int place = 0; place <= 12; ++place)
                        (void)manager.getReward(type, rank, place);
            for (int rank = 0; rank <= 12; ++rank)
                (void)manager.getRankName(rank);
            // The time left falls from far off to nearly over, so notices tied to the remaining
            // time are looked at before, between and close to their limits, in the order a
            // tournament would reach them.
            for (float left : {1e6f, 3000.0f, 30.0f})
            {
                manager.setTimeToFinish(left);
                (void)manager.checkNotifications();
            }
        }

        // Each row holds the file, its use for a case, an optional second function and a phase.
        // Where the second function is given, it does just the loading that the use begins with,
        // so a change to one has to be made in both. Rows marked kEngineStart are for files read
        // as the engine starts, so most of them have an empty use.
        std::vector<sReader> makeReaders()
        {
            std::vector<sReader> table = {
                // The engine's start reads these.
                {"sys/constants.xml", [](const sSweepCase&) {}, nullptr, eReaderPhase::kEngineStart},
                {"sys/strings.xml", [](const sSweepCase&) {}, nullptr, eReaderPhase::kEngineStart},
                {"atlases.xml", readTextureTables},
                {"textures.xml", readTextureTables},

                {"actions/actions.xml",
                 [](const sSweepCase&) {
                     // After a single second of update, a finished mission and a save follow, so
                     // numbers used only at a mission's end or when saving are reached too.
                     cActionsManager* manager = loadActions();
                     manager->updateAll(1.0f);
                     manager->onMissionFinished(0);
                     manager->saveAll();
                 },
                 [] { loadActions(); }},
                {"bank/bank.xml",
                 [](const sSweepCase&) {
                     cBankDialog bank;
                     runTemplateDialog(bank);
                 }},
                {"bank/share_with_friends.xml",
                 [](const sSweepCase&) {
                     // Same order as in readSeason: the dialog is destroyed at the end of the
                     // inner block, before the document it was built from is released.
                     Engine::iXML* document = openDataXml("bank/share_with_friends.xml");
                     {
                         cShareWithFriendsDialog dialog(document);
                         runTemplateDialog(dialog);
                     }
                     releaseXml(document);
                 }},
                {"common/addstarsdialog.xml",
                 [](const sSweepCase&) {
                     cAddStarsDialog dialog;
                     // Set before the dialog runs, so its frames lay out and draw a real amount.
                     dialog.setAmount(5);
                     runDialog(dialog);
                 }},
                {"common/app_settings.xml",
                 [](const sSweepCase&) {
                     // The settings are read anew first, because both the friend's bonus and the
                     // mission take their numbers from what is loaded at that moment.
                     readAppSettings();
                     acceptNewFriendBonus();
                     runMission(0, 0);
                 },
                 [] { readAppSettings(); }},
                {"common/bots.xml",
                 [](const sSweepCase&) {
                     cBotList bots;
                     (void)bots.getBots().size();
                 }},
                {"common/fadeeffect.xml",
                 [](const sSweepCase&) {
                     // Clears any fade left by an earlier reader, so the sprite is loaded afresh
                     // from the file. The reset at the end stops this fade from covering what
                     // later readers draw.
                     resetFade();
                     loadFadeSprite();
                     fadeOut(0.5f, 1.0f);
                     for (int i = 0; i < 40; ++i)
                         updateFade(kSweepFrame);
                     drawFade();
                     flushDrawing();
                     resetFade();
                 },
                 [] {
                     resetFade();
                     loadFadeSprite();
                 }},
                {"common/gift_msg.xml",
                 [](const sSweepCase&) {
                     cStarsDialog dialog("common/gift_msg.xml", 0, 0);
                     runDialog(dialog);
                 }},
                {"common/messagebox.xml",
                 [](const sSweepCase&) {
                     cMessageBox box;
                     box.setText(L"text", 0);
                     runDialog(box);
                 }},
                {"common/messages.xml", [](const sSweepCase&) { (void)findTextMessage("common/messages.xml", "networkisnotawailable"); }},
                {"common/notifications.xml", readNotifications},
                {"common/perks.xml",
                 [](const sSweepCase&) {
                     cPerks perks;
                     // The local perks stand in for the game's own while the shop runs, since the
                     // screen finds them through getPerks. They outlive the call, so the screen
                     // never holds a dead pointer.
                     withInstalled(&getPerks, &setPerks, &perks, [] { runScreen(kModeShop); });
                 }},
                {"common/precached_pathes.xml", [](const sSweepCase&) { runScreen(kModeOptions); }},
                {"common/purchases.xml",
                 [](const sSweepCase&) {
                     cPurchases purchases;
                     std::list<std::pair<std::string, sPurchaseInfo>> list;
                     purchases.listPurchases(list);
                     // Every key the list gives is looked up again by itself, so both ways of
                     // reaching a purchase are used on each entry.
                     for (const auto& [key, info] : list)
                         (void)purchases.getPurchase(key);
                 }},
                {"common/reminder.xml",
                 [](const sSweepCase&) {
                     Engine::iXML* document = getExistingXml("common/reminder.xml");
                     {
                         // Lives in an inner block so that it is gone before its document is
                         // released. It is updated once before being asked for its text.
                         cReminder reminder(document);
                         reminder.update(1.0f);
                         std::wstring text;
                         reminder.getMessageText(text);
                     }
                     releaseXml(document);
                 }},
                oldDialog("common/sorrydlg.xml"),
                {"common/suppliescontrol.xml",
                 [](const sSweepCase&) {
                     cSuppliesControl supplies;
                     // Installed as the game's control in the way the perks are, so the shop's
                     // pages use the one built from this case's file.
                     withInstalled(&getSuppliesControl, &setSuppliesControl, &supplies, [] { runShopPages(); });
                 }},
                {"common/tooltip.xml", readToolTips},
                {"common/transactions_dlg.xml",
                 [](const sSweepCase&) {
                     // The instance made earlier would still hold what it read then, so it is
                     // deleted and a new one built under the case. Deleting a null pointer does
                     // nothing, so it doesn't matter if there was none.
                     delete cTransactions::getInstance();
                     auto* transactions = new cTransactions();
                     transactions->showProgress("stars_1", 1);
                     runDialog(*transactions);
                     delete transactions;
                 }},
                simpleDialog("common/windowed_not_available_dlg.xml"),

                oldDialog("game/all_missions_completed.xml"),
                {"game/base_upgrades_hierarchy.xml",
                 [](const sSweepCase&) {
                     // Loaded again before the shop pages and the mission, both of which use the
                     // result; in the other order they would run on the earlier load.
                     loadBaseUpgradesHierarchies(true);
                     runShopPages();
                     runMission(0, 0);
                 },
                 [] { loadBaseUpgradesHierarchies(true); }},
                {"game/baseupgrades_world_0.xml",
                 [](const sSweepCase&) {
                     runShopPages();
                     runMission(0, 0);
                 }},
                templateDialog<cBeginersDialog>("game/beginers_pack_dialog.xml"),
                missionFile("game/bullets.xml"),
                {"game/cheats.xml",
                 [](const sSweepCase&) {
                     cCheats cheats;
                     // Loading is a separate call for this class, so the dialog must not be run
                     // before it.
                     cheats.load();
                     runTemplateDialog(cheats);
                 }},
                {"game/collect_hero_towers.xml",
                 [](const sSweepCase&) {
                     cCollectHeroTowers banner;
                     banner.show(true);
                     for (int i = 0; i < 300; ++i)
                         banner.update(kSweepFrame);
                     banner.draw();
                     flushDrawing();
                 }},
                {"game/collections_edit_view.xml",
                 [](const sSweepCase&) {
                     // create returns a bare pointer, which the unique_ptr takes over and deletes.
                     // A null result is accepted and the case passes without frames.
                     std::unique_ptr<cTemplateDialog> view(cCollectionsEditView::create());
                     if (view)
                         runTemplateDialog(*view);
                 }},
                {"game/commanders.xml",
                 [](const sSweepCase&) {
                     // The config comes first because every commander made afterwards, and the
                     // prices in the sale and the skill purchases, should follow this case's
                     // numbers.
                     cCommander::loadConfig();
                     runScreen(kModeShop);
                     sellDeckHero();
                     learnSkills();
                 },
                 [] { cCommander::loadConfig(); }},
                {"game/complexity.xml", [](const sSweepCase&) { readComplexity(); }},
                plainDialog<cBonusDialog>("game/confirmation_bonus.xml"),
                templateDialog<cBuyBotConfirmation>("game/confirmation_buy_bot.xml"),
                {"game/confirmation_buy_hero_deck_slot_by_coins.xml",
                 [](const sSweepCase&) {
                     cBuyHeroSlotsByCoins dialog(nullptr);
                     runTemplateDialog(dialog);
                 }},
                {"game/confirmation_buy_hero_deck_slot_by_stars.xml",
                 [](const sSweepCase&) {
                     cBuyHeroSlotsByStars dialog(nullptr);
                     runTemplateDialog(dialog);
                 }},
                confirmation("game/confirmation_exit.xml"),
                confirmation("game/confirmation_hero.xml"),
                confirmation("game/confirmation_nocoins.xml"),
                confirmation("game/confirmation_nomoney.xml"),
                confirmation("game/confirmation_nostars.xml"),
                {"game/confirmation_not_enough.xml",
                 [](const sSweepCase&) {
                     cNotEnoughDlg dialog(nullptr);
                     dialog.showFor(1);
                     runTemplateDialog(dialog);
                 }},
                {"game/confirmation_removing_mission_save.xml",
                 [](const sSweepCase&) {
                     cConfirmationRemovingMissionSave dialog(3);
                     runTemplateDialog(dialog);
                 }},
                confirmation("game/confirmation_restart.xml"),
                {"game/confirmation_sale_of_hero.xml",
                 [](const sSweepCase&) {
                     // Only the dialog's looks are tried here, with no view behind it; an actual
                     // sale is made by sellDeckHero.
                     cConfirmationHeroSale dialog(nullptr);
                     runTemplateDialog(dialog);
                 }},
                confirmation("game/confirmation_sell.xml"),
                {"game/default_events.xml",
                 [](const sSweepCase&) {
                     // A store of its own, not the game's shared one, so the default events never
                     // reach the other readers.
                     cEventsStore store;
                     store.loadDefaults();
                     store.update(1.0f);
                 }},
                {"game/digits.xml",
                 [](const sSweepCase&) {
                     cWaveInfoEffect digits("game/digits.xml");
                     // Two different digits, so that more than one digit's picture and its spacing
                     // are used.
                     digits.start(12);
                     for (int i = 0; i < 120; ++i)
                         digits.update(kSweepFrame);
                     digits.draw();
                     flushDrawing();
                 }},
                {"game/dissolvings.xml",
                 [](const sSweepCase& c) {
                     cDissolvingManager marks;
                     // Three rounds of four kinds put 12 marks on the same spot. The case isn't
                     // used to choose one, so every attribute sees all four kinds.
                     for (int i = 0; i < 3; ++i)
                         for (const char* name : {"crater", "blood", "track", "wreck"})
                             marks.addMark(Engine::cVector2(100.0f, 100.0f), 0.5f, name);
                     (void)c;
                     // Ages the marks by 12 seconds in steps of 0.1, then draws what is left of
                     // them.
                     for (int i = 0; i < 120; ++i)
                         marks.update(0.1f);
                     marks.draw();
                     flushDrawing();
                 }},
                // The battle's layout: its abilities too, in a mission that shows their buttons.
                {"game/game.xml", [](const sSweepCase&) { runMission(0, 1, useAbilities); }},
                {"game/game_configs.xml",
                 [](const sSweepCase&) {
                     // The order matters: the old config goes, a new one is made from the file,
                     // the world table is loaded again, and only then is the selection screen run
                     // on them. The second function below repeats the first three steps.
                     delete cGameConfig::getInstance();
                     new cGameConfig();
                     loadWorldTable(getGameState());
                     runScreen(kModeSelection);
                     // The selection's score line: each world's score, the list of scores held
                     // to the worlds there can be.
                     cGameState* state = getGameState();
                     // The fatal check returns from this lambda, which gtest allows because the
                     // lambda returns nothing.
                     ASSERT_NE(state, nullptr);
                     for (int index = 0; index < getWorldTableSize(); ++index)
                         expectWithinInt(state->getWorldScore(getWorldNumber(index)), "a world's score");
                     // Checked after every world has been asked for its score, so a list that grew
                     // with a huge world number in the file is caught here.
                     EXPECT_LE(state->getWorldScores().size(), 4096u);
                 },
                 [] {
                     delete cGameConfig::getInstance();
                     new cGameConfig();
                     loadWorldTable(getGameState());
                 }},
                plainDialog<cGameOver>("game/game_over.xml"),
                {"game/halloween2014.xml", [](const sSweepCase&) { readSeason<cHalloween2014Manager>("game/halloween2014.xml"); }},
                missionFile("game/halloween_2013_complexity_selector_view.xml"),
                {"game/hard_complexity_sign.xml",
                 [](const sSweepCase&) {
                     cWaveSplash sign("game/hard_complexity_sign.xml");
                     sign.start();
                     for (int i = 0; i < 300; ++i)
                         sign.update(kSweepFrame);
                     sign.draw();
                     flushDrawing();
                 }},
                {"game/healthbar.xml",
                 [](const sSweepCase&) {
                     cHealthBar bars;
                     // Empty, half and full: the two ends are where a width worked out from the
                     // fraction is most likely to go wrong.
                     for (float fraction : {0.0f, 0.5f, 1.0f})
                         bars.drawAt(Engine::cVector2(200.0f, 200.0f), fraction);
                     bars.drawReload(Engine::cVector2(300.0f, 200.0f), 0.5f);
                     flushDrawing();
                 }},
                {"game/holiday_4_item.xml",
                 [](const sSweepCase&) {
                     cHoliday4Button button(11, nullptr);
                     button.setItemCount(3);
                     for (int i = 0; i < 3; ++i)
                         button.update(kSweepFrame);
                     button.draw();
                     flushDrawing();
                 }},
                missionFile("game/important_units_highlighter.xml"),
                {"game/in_game_menu.xml",
                 [](const sSweepCase&) {
                     cInGameMenu menu;
                     menu.setInfo(L"World", 2);
                     runDialog(menu);
                 }},
                {"game/infostring.xml",
                 [](const sSweepCase&) {
                     cInfoString text;
                     for (int i = 0; i < 120; ++i)
                         text.update(kSweepFrame);
                     text.draw();
                     flushDrawing();
                 }},
                missionFile("game/interceptors.xml"),
                missionFile("game/main_wave_marker.xml"),
                {"game/message_box_dlg.xml",
                 [](const sSweepCase&) {
                     cMessageBoxDlg box;
                     box.setText("text");
                     runTemplateDialog(box);
                 }},
                {"game/mission_goals_view.xml",
                 [](const sSweepCase&) {
                     cMissionGoalsView view;
                     // The mission is chosen before the view is shown, so its frames have goals to
                     // lay out.
                     view.setMission(0, 0);
                     view.show();
                     for (int i = 0; i < 3; ++i)
                         view.update(kSweepFrame);
                     view.draw();
                     flushDrawing();
                     view.hide();
                 }},
                {"game/mission_over.xml",
                 [](const sSweepCase&) {
                     cMissionOver dialog;
                     sMissionResult result;
                     result.lives = 12;
                     dialog.setResult(result);
                     dialog.show(true);
                     // This dialog moves forward through processInput, not through an update call.
                     // The 300 frames let its animation go on before the single draw.
                     for (int i = 0; i < 300; ++i)
                         dialog.processInput(kSweepFrame);
                     dialog.draw();
                     flushDrawing();
                     dialog.show(false);
                 }},
                {"game/mission_score_ranges.xml", [](const sSweepCase&) { useScoreRanges(); }, nullptr, eReaderPhase::kEngineStart},
                templateDialog<cNewYear2014View>("game/new_year_2014_view.xml"),
                {"game/newyear2015.xml", [](const sSweepCase&) { readSeason<cNewYear2015Manager>("game/newyear2015.xml"); }},
                {"game/next_mission.xml",
                 [](const sSweepCase&) {
                     cNextMission dialog;
                     sMissionResult result;
                     result.lives = 12;
                     // The result is passed as the dialog is shown, so the number of lives is
                     // there from the first frame.
                     dialog.show(2, result);
                     for (int i = 0; i < 300; ++i)
                         dialog.processInput(kSweepFrame);
                     dialog.draw();
                     flushDrawing();
                 }},
                plainDialog<cSelectPaymentMethod>("game/payment_method.xml"),
                missionFile("game/prize_box_control.xml"),
                {"game/rateme.xml",
                 [](const sSweepCase&) {
                     cRateMe dialog;
                     runDialog(dialog);
                 }},
                oldDialog("game/resume_saved_game_confirmation.xml"),
                templateDialog<cResurectLivesByVideoAdsDlg>("game/resurect_lives_by_video_ads_dlg.xml"),
                {"game/slot_availability_view.xml",
                 [](const sSweepCase&) {
                     cSlotAvailability dialog;
                     dialog.showLevel(3);
                     runTemplateDialog(dialog);
                 }},
                missionFile("game/slots/tower_hero_slot_base.xml"),
                missionFile("game/smart_move_generator.xml"),
                {"game/smart_wave_generator.xml",
                 [](const sSweepCase&) {
                     // Two views of the same file: first the generated factors are checked
                     // directly, then a mission uses the generator in play.
                     readSmartWaves();
                     runMission(0, 0);
                 }},
                {"game/statistic.xml",
                 [](const sSweepCase&) {
                     cStatistic statistic;
                     for (int i = 0; i < 3; ++i)
                         statistic.update(kSweepFrame);
                     statistic.draw();
                     flushDrawing();
                 }},
                simpleDialog("game/test_dialog.xml"),
                {"game/tournament_event_manager.xml", [](const sSweepCase&) { readTournamentSettings(); }},
                {"game/tournament_notification.xml",
                 [](const sSweepCase&) {
                     cTournamentNotificationQueue queue;
                     sTournamentEventData data;
                     data.place = 1;
                     data.score = 3;
                     data.reward.stars = 25;
                     data.msg_text = L"text";
                     // The same data is queued once for each of six kinds, so each kind's layout
                     // gets a place, a score, a reward and a text.
                     for (int kind : {1, 2, 3, 4, 5, 7})
                         queue.push(data, kind);
                     for (int i = 0; i < 30; ++i)
                     {
                         // The queue decides which notice is current, so it is asked again on
                         // every frame. It may have none, hence the null check before passing the
                         // frame on.
                         queue.update(kSweepFrame);
                         if (cDialog* dialog = queue.getCurrentDialog())
                             dialog->processInput(kSweepFrame);
                     }
                     queue.draw();
                     flushDrawing();
                 }},
                {"game/tournament_over.xml",
                 [](const sSweepCase&) {
                     cTournamentOver dialog;
                     dialog.setResult(120, 5, 12);
                     runDialog(dialog);
                 }},
                {"game/tournament_wave_generator.xml",
                 [](const sSweepCase&) {
                     cTournamentWaveGenerator generator;
                     cWave source;
                     sWaveEntry entry;
                     entry.unitId = 0;
                     entry.initialCount = 3;
                     entry.interval = 1.5f;
                     source.getEntries().push_back(entry);
                     auto next = generator.makeNextWave(source);
                     // Each wave is made from the one before, so growth compounds over 31 waves
                     // and a factor slightly too large has room to run away. The new wave is
                     // complete before the assignment lets go of the old one it was made from.
                     for (int i = 0; i < 30; ++i)
                         next = generator.makeNextWave(*next);
                 }},
                missionFile("game/towerinfo.xml"),
                missionFile("game/towers.xml"),
                missionFile("game/towers_bar_v1.xml"),
                {"game/towers_hierarchy.xml",
                 [](const sSweepCase&) {
                     // Reloaded before the shop and the mission, so both work with this case's
                     // hierarchy.
                     loadTowersHierarchies(true);
                     runScreen(kModeShop);
                     runMission(0, 0);
                 },
                 [] { loadTowersHierarchies(true); }},
                missionFile("game/towers_world_0.xml"),
                {"game/units.xml",
                 [](const sSweepCase&) {
                     // Reset before the mission, which would otherwise play with unit tables
                     // filled by an earlier load.
                     cEnemyManager::resetUnitTables();
                     runMission(0, 0);
                 },
                 [] { cEnemyManager::resetUnitTables(); }},
                missionFile("game/wave_trails.xml"),
                worldFile("game/world_0.xml", 0),
                worldFile("game/world_1.xml", 1),
                worldFile("game/world_300.xml", 300),
                {"game/worlds.xml",
                 [](const sSweepCase&) {
                     // The reloaded table is used twice: by the selection screen, which shows the
                     // worlds, and by a mission of the first one.
                     loadWorldTable(getGameState());
                     runScreen(kModeSelection);
                     runMission(0, 0);
                 },
                 [] { loadWorldTable(getGameState()); }},
                missionFile("game/worlds/baseupgrades_units.xml"),

                {"help/tutorial.xml",
                 [](const sSweepCase& c) {
                     cTutorialManager tutorials;
                     // Makes the tutorial the attribute lies in; a case outside any tutorial has
                     // -1 and falls back to the first.
                     tutorials.createTutorial(std::max(c.indexOf("tutorial"), 0));
                     for (int i = 0; i < 60; ++i)
                         tutorials.update(kSweepFrame);
                     tutorials.draw();
                     flushDrawing();
                 }},
                plainDialog<cAchievements>("mainmenu/achievements.xml"),
                oldDialog("mainmenu/confirmation_exit.xml"),
                {"mainmenu/credits.xml",
                 [](const sSweepCase&) {
                     cCredits credits;
                     runTemplateDialog(credits);
                 }},
                {"mainmenu/daily_reward.xml",
                 [](const sSweepCase&) {
                     cDailyRewardManager manager;
                     // The manager is told that the main menu is on, then the multiplier is worked
                     // out and the day moved on, so the numbers for the day after are used as
                     // well.
                     manager.update(kSweepFrame, kModeMainMenu);
                     manager.refreshMultiplier();
                     manager.advanceDay();
                 }},
                {"mainmenu/daily_reward_dialog.xml",
                 [](const sSweepCase&) {
                     // Declared before the dialog that points to it. Locals are destroyed in
                     // reverse order, so the dialog goes first.
                     cDailyRewardManager manager;
                     cDailyRewardDialog dialog(&manager);
                     runTemplateDialog(dialog);
                 }},
                templateDialog<cDefectiveProfileDlg>("mainmenu/defective_profile_dlg.xml"),
                templateDialog<cHalloweenMessageBoxDlg>("mainmenu/halloween_window.xml"),
                {"mainmenu/mainmenu.xml", [](const sSweepCase&) { runScreen(kModeMainMenu); }},
                {"mainmenu/moregames.xml",
                 [](const sSweepCase&) {
                     cMoregames games;
                     games.activate(true);
                     for (int i = 0; i < 3; ++i)
                         games.processInput(kSweepFrame);
                     games.draw();
                     flushDrawing();
                 }},
                simpleDialog("mainmenu/no_internet_for_reward_confirmation.xml"),
                {"mainmenu/profile_create.xml",
                 [](const sSweepCase&) {
                     cCreateProfile dialog(true);
                     runDialog(dialog);
                 }},
                plainDialog<cProfiles>("mainmenu/profiles.xml"),
                {"message_center/message_center.xml",
                 [](const sSweepCase&) {
                     // Run with whatever events the game holds at that moment; a row with an
                     // answer is tried by acceptNewFriendBonus.
                     cMessageCenter center;
                     runTemplateDialog(center);
                 }},
                {"missionselector/locked_mission_icon.xml", [](const sSweepCase&) { runScreen(kModeSelection); }},
                {"missionselector/selectionmanager.xml", [](const sSweepCase&) { runScreen(kModeSelection); }},
                oldDialog("options/confirmation.xml"),
                {"options/options.xml", [](const sSweepCase&) { runScreen(kModeOptions); }},
                {"particles/particles.xml",
                 [](const sSweepCase& c) {
                     cExplodingManager effects;
                     // The local manager serves as the game's own during the lambda, so parts of
                     // an effect that look it up through getExplodingManager find this one.
                     withInstalled(&getExplodingManager, &setExplodingManager, &effects, [&] {
                         const Engine::cVector2 at(300.0f, 300.0f);
                         // Opened a second time just to turn the case's index into an effect's
                         // name, since explode takes a name.
                         Engine::iXML* catalogue = getExistingXml("particles/particles.xml");
                         Engine::iXML* effect = nullptr;
                         // The -1 of a case outside any effect is raised to 0 before the cast,
                         // which would otherwise make it 4294967295. The order of the tests keeps
                         // a null catalogue from being searched and a null effect from being read.
                         if (catalogue && xmlChildAt(catalogue, static_cast<unsigned>(std::max(c.indexOf("effect"), 0)), effect) && effect)
                             effects.explode(Engine::wideToUtf8(effect->getAttribute("name")).c_str(), &at, true);
                         releaseXml(catalogue);
                         for (int i = 0; i < 30; ++i)
                             effects.updateAll(kSweepFrame);
                         effects.drawExplosions();
                         flushDrawing();
                         // Clears the effects while this manager is still the installed one and
                         // before it is destroyed.
                         effects.clearExplosions();
                     });
                 }},
                {"progressbar/progressbar.xml",
                 [](const sSweepCase&) {
                     cProgressBar bar;
                     // Loading is a separate call, and the bar is made visible before it is
                     // rendered, so that the draw isn't skipped.
                     bar.load();
                     bar.setVisible(true);
                     bar.setProgress(0.5f);
                     bar.showRandomTip();
                     bar.render();
                     flushDrawing();
                 }},
                {"shop/commander_management_view.xml",
                 [](const sSweepCase&) {
                     // No hero is set here, so this covers the view's empty state;
                     // withCommanderView covers it with a hero.
                     cCommanderManagementView view(nullptr, nullptr, nullptr);
                     runTemplateDialog(view);
                 }},
                {"shop/invite_commanders_view.xml",
                 [](const sSweepCase&) {
                     cInviteView view(nullptr);
                     runTemplateDialog(view);
                 }},
                {"shop/roulette/chests_and_prizes.xml",
                 [](const sSweepCase&) {
                     // The same view serves this row and the one for roulette.xml, so one run of
                     // it is taken to use both files.
                     cRouletteView roulette;
                     runTemplateDialog(roulette);
                 }},
                {"shop/roulette/roulette.xml",
                 [](const sSweepCase&) {
                     cRouletteView roulette;
                     runTemplateDialog(roulette);
                 }},
                {"shop/shop_extended_view.xml", [](const sSweepCase&) { runScreen(kModeShop); }},
                {"sounds/soundmanager.xml",
                 [](const sSweepCase& c) {
                     cGameSoundManager sounds;
                     Engine::iXML* table = getExistingXml("sounds/soundmanager.xml");
                     Engine::iXML* sound = nullptr;
                     // Played when the attribute lies outside any sound or the table can't be
                     // opened, so that some sound is always tried.
                     std::string name = "build_tower";
                     // The lookup is for the bare element "s", which indexOf tells apart from the
                     // "sounds" around it by the slash before it. As with the effects, -1 is
                     // raised to 0 before the cast to unsigned.
                     if (table && xmlChildAt(findXmlChild(table, "sounds"), static_cast<unsigned>(std::max(c.indexOf("s"), 0)), sound) && sound)
                         name = Engine::wideToUtf8(sound->getAttribute("name"));
                     // The name has been copied into a string by now, so the document can go
                     // before the sound is played.
                     releaseXml(table);
                     sounds.play(name);
                     for (int i = 0; i < 30; ++i)
                         sounds.update(kSweepFrame);
                 }},
                {"splash/splash.xml", [](const sSweepCase&) {}, nullptr, eReaderPhase::kEngineStart},
            };
            return table;
        }
    }

    const std::vector<sReader>& readers()
    {
        // Built at the first call and kept until the program ends, so the reference returned stays
        // valid. Building it only stores the functions: no file is read and no dialog made until a
        // reader is run.
        static const std::vector<sReader> table = makeReaders();
        return table;
    }
}
