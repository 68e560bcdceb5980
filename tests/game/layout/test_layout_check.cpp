// The layout check over the default content: every screen, dialog and HUD layout the build made
// is laid out at 960 x 640 and at 1024 x 768 through the GUI's own measuring (each text's glyph
// box as the font lays it out, each picture's drawn box, each button's layer and captions), with
// the longest texts a player can meet in place of the running values (a 16-character profile
// name, 7-digit coin and star counts). A finding names the layout file and element for:
// - a text whose drawn glyphs leave its own box, the screen, or the centred dialog it is on;
// - a caption drawn outside the button it labels (a label beside a small control, such as a
//   check box, may stand next to it);
// - two buttons of one screen that overlap where both can be pressed, or a text (or a caption and
//   a badge) that a button or picture covers;
// - an element wholly or partly off the screen;
// - a picture (texture) or font the layout names that does not exist, or a string key the string
//   table lacks (the player would read the key);
// - a scrolling list whose slider runs along the other axis (a drag along the list would not
//   scroll it), whose knob leaves the panel it starts on before the end of its track, whose knob
//   is not centred on its value's point (held by its middle it jumps), or whose wheel box misses
//   part of the knob at either end. This check also runs over every layout file the build ships,
//   so a new list is covered.
// Every element of a layout is laid out whatever state shows it (the locked and the open looks,
// the empty-list notice and a full list's rows are all elements); the tables below say which
// elements the code shows in turns, as views of their own or as modal dialogs (those are not
// tested for overlaps with each other), and which it places itself (rows, slots, the ring around
// a tower: checked against themselves, not against the screen). Every finding of every layout is
// listed before the check fails, so one run shows them all.
#include "../mainmenu/mainmenutestkit.h"

#include "common/anchors.h"
#include "common/xmlrelease.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using namespace mainmenutest;

    // A drawn box may leave its frame by this much (the rounding of glyph quads).
    constexpr float kSlack = 2.0f;
    // A label may stand this far beside a control smaller than itself (a check box).
    constexpr float kLabelGap = 24.0f;

    // The longest texts a player can meet where a layout leaves a text to the running game.
    const std::wstring kLongestName = L"WWWWWWWWWWWWWWWW";
    const std::wstring kLargestCount = L"9999999";
    // How the string table marks a key it has no text for while it records them.
    const std::wstring kUntranslated = L"!!!!!!!";

    // Texts set while playing, by "file:element path"; the element path names the caption or
    // text element. A text element the table does not name keeps what the layout gives it.
    const std::map<std::string, std::wstring>& standIns()
    {
        static const std::map<std::string, std::wstring> table = {
            {"mainmenu/mainmenu.xml:btnprofiles/caption", kLongestName},
            {"mainmenu/mainmenu.xml:btnmessagecenter/number", L"99"},
            {"mainmenu/mainmenu.xml:btnmessagecenter/all_messages_count", L"999"},
            {"mainmenu/profiles.xml:list/item/caption", kLongestName},
            {"options/options.xml:btnuserid/caption", L"linux"},
            {"game/game.xml:buy_healths_btn/button/caption1", L"999"},
            // The battle's counters with the texts put before them.
            {"game/statistic.xml:money", L"Gold 9999999"},
            {"game/statistic.xml:lives", L"\u2665 100"},
            {"game/statistic.xml:wave", L"Wave 99/99"},
            // A world's stars: three a mission.
            {"missionselector/selectionmanager.xml:world_selector/info_stars", L"999/999"},
            {"missionselector/selectionmanager.xml:mission_selector/info_stars", L"999/999"},
        };
        return table;
    }

    // Layout files drawn on one screen together: the battle's HUD.
    const std::vector<std::vector<std::string>>& sharedScreens()
    {
        static const std::vector<std::vector<std::string>> screens = {
            {"game/game.xml", "game/statistic.xml", "game/towers_bar_v1.xml"},
        };
        return screens;
    }

    // The layout files a player meets (the default content's screens, dialogs and HUD).
    const std::vector<std::string>& layoutFiles()
    {
        static const std::vector<std::string> files = {
            "mainmenu/mainmenu.xml",
            "mainmenu/profiles.xml",
            "mainmenu/profile_create.xml",
            "mainmenu/confirmation_exit.xml",
            "mainmenu/credits.xml",
            "mainmenu/achievements.xml",
            "mainmenu/moregames.xml",
            "mainmenu/daily_reward_dialog.xml",
            "mainmenu/defective_profile_dlg.xml",
            "mainmenu/no_internet_for_reward_confirmation.xml",
            "missionselector/selectionmanager.xml",
            "game/worlds.xml",
            "game/game.xml",
            "game/towers_bar_v1.xml",
            "game/towerinfo.xml",
            "game/in_game_menu.xml",
            "game/mission_over.xml",
            "game/game_over.xml",
            "game/next_mission.xml",
            "game/mission_goals_view.xml",
            "game/statistic.xml",
            "game/collections_edit_view.xml",
            "game/confirmation_exit.xml",
            "game/confirmation_restart.xml",
            "game/confirmation_sell.xml",
            "game/confirmation_hero.xml",
            "game/confirmation_nocoins.xml",
            "game/confirmation_nostars.xml",
            "game/confirmation_nomoney.xml",
            "game/confirmation_not_enough.xml",
            "game/confirmation_removing_mission_save.xml",
            "game/confirmation_sale_of_hero.xml",
            "game/confirmation_buy_hero_deck_slot_by_coins.xml",
            "game/confirmation_buy_hero_deck_slot_by_stars.xml",
            "game/resume_saved_game_confirmation.xml",
            "game/all_missions_completed.xml",
            "game/slot_availability_view.xml",
            "game/message_box_dlg.xml",
            "game/new_year_2014_view.xml",
            "game/beginers_pack_dialog.xml",
            "shop/shop_extended_view.xml",
            "shop/commander_management_view.xml",
            "options/options.xml",
            "options/confirmation.xml",
            "message_center/message_center.xml",
            "common/messagebox.xml",
            "common/notifications.xml",
            "common/tooltip.xml",
            "common/addstarsdialog.xml",
            "common/sorrydlg.xml",
            "common/gift_msg.xml",
            "common/windowed_not_available_dlg.xml",
            "progressbar/progressbar.xml",
        };
        return files;
    }

    // Elements whose children are views never shown together (the selection screen's selectors,
    // the shop's columns and pages, a dialog's alternative button rows), by "file:element path";
    // an empty path is the file's root.
    bool exclusiveChildren(const std::string& file, const std::string& path)
    {
        static const std::set<std::string> exclusive = {
            "missionselector/selectionmanager.xml:",
            "shop/shop_extended_view.xml:shop_back/tab_control",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages",
            "shop/shop_extended_view.xml:locked_states",
        };
        return exclusive.count(file + ":" + path) != 0;
    }

    // Elements of one parent the code shows in turns (one row of the list at a time), by
    // "file:element path": the number of the turn.
    const std::map<std::string, size_t>& turns()
    {
        static const std::map<std::string, size_t> table = {
            // The base-upgrade column: the folded toggles, branch D's items, branch B's items.
            {"game/game.xml:btn_base_upgrades", 0},
            {"game/game.xml:btn_base_upgrades_b", 0},
            {"game/game.xml:btn_bu_d1", 1},
            {"game/game.xml:btn_bu_d2", 1},
            {"game/game.xml:btn_bu_d3", 1},
            {"game/game.xml:btn_bu_d4", 1},
            {"game/game.xml:btn_bu_b1", 2},
            {"game/game.xml:btn_bu_b2", 2},
            {"game/game.xml:btn_bu_b3", 2},
            {"game/game.xml:btn_bu_b4", 2},
            // The base-upgrade panel of the shop: the buy button, or why the level cannot be
            // bought; its acceleration button is never offered.
            {"shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_base_upgrades/btn_buy_base_upgrade", 0},
            {"shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_base_upgrades/info_unavailable", 1},
            {"shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_base_upgrades/btn_accelerate_base_upgrade", 2},
            // The short-of dialogs: left and right when the player has enough, else the centred
            // right button alone; the buy-stars button is never offered.
            {"game/confirmation_nocoins.xml:btnleft", 0},
            {"game/confirmation_nocoins.xml:btnright", 0},
            {"game/confirmation_nocoins.xml:btnrightcenter", 1},
            {"game/confirmation_nocoins.xml:btnbuystars", 2},
            {"game/confirmation_nostars.xml:btnleft", 0},
            {"game/confirmation_nostars.xml:btnright", 0},
            {"game/confirmation_nostars.xml:btnrightcenter", 1},
            {"game/confirmation_nostars.xml:btnbuystars", 2},
            {"game/confirmation_nomoney.xml:btnleft", 0},
            {"game/confirmation_nomoney.xml:btnright", 0},
            {"game/confirmation_nomoney.xml:btnrightcenter", 1},
            {"game/confirmation_nomoney.xml:btnbuystars", 2},
        };
        return table;
    }

    // Elements the code places (and often repeats) by the running game rather than where the
    // layout puts them, by "file:element path": list rows, scrolled texts, templates of views
    // built around a point the game chooses.
    bool placedByCode(const std::string& file, const std::string& path)
    {
        static const std::set<std::string> placed = {
            "mainmenu/profiles.xml:list/item",
            "mainmenu/profiles.xml:list/selected_item",
            "mainmenu/credits.xml:authors",
            // The more-games grid places the games on its pages, and the dots under them.
            "mainmenu/moregames.xml:gameslist",
            "mainmenu/moregames.xml:game_selector/page_marker",
            "message_center/message_center.xml:messages",
            "common/tooltip.xml:background",
            "common/notifications.xml:background",
            "common/notifications.xml:items",
            "game/towerinfo.xml:gui",
            "game/towerinfo.xml:range",
            "game/in_game_menu.xml:btninternalleditor",
            "shop/commander_management_view.xml:friend_info/avatar",
            "mainmenu/daily_reward_dialog.xml:reward_list",
            // The towers bar's toggle buttons and backings go with their pane's corner point.
            "game/towers_bar_v1.xml:left_button",
            "game/towers_bar_v1.xml:right_button",
            "game/towers_bar_v1.xml:left_btns_back",
            "game/towers_bar_v1.xml:right_btns_back",
            // A world's title and plate go with its icon on the strip.
            "game/worlds.xml:worlds",
            "missionselector/selectionmanager.xml:survival_selector/rewardsline",
            "missionselector/selectionmanager.xml:survival_selector/rewardstable",
            // Each world icon carries its overlays, counter and page dots; the mission grid its
            // medals; a tournament row its friend's frame.
            "missionselector/selectionmanager.xml:world_selector/lock",
            "missionselector/selectionmanager.xml:world_selector/comming_soon",
            "missionselector/selectionmanager.xml:world_selector/not_all_levels",
            "missionselector/selectionmanager.xml:world_selector/lock_not_opened_levels",
            "missionselector/selectionmanager.xml:world_selector/info_stars",
            "missionselector/selectionmanager.xml:world_selector/page_marker",
            "missionselector/selectionmanager.xml:mission_selector/mission_slider/page_marker",
            "missionselector/selectionmanager.xml:mission_selector/stars",
            "missionselector/selectionmanager.xml:survival_selector/friend",
        };
        // Templates any screen's code repeats at places it computes (list slots and rows, the
        // frame that follows the selection), by the element's own name.
        static const std::set<std::string> templates = {"slots", "additional_slot", "slot_additional", "floated_slot", "skills", "suppl", "selection", "icons"};
        const size_t slash = path.rfind('/');
        return placed.count(file + ":" + path) != 0 || templates.count(slash == std::string::npos ? path : path.substr(slash + 1)) != 0;
    }

    struct sFinding
    {
        std::string m_file;
        std::string m_element;
        std::string m_what;
    };

    std::string describe(const Engine::cRect& r)
    {
        std::ostringstream out;
        out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
        return out.str();
    }

    // True when inner lies in outer, each side allowed the slack.
    bool within(const Engine::cRect& inner, const Engine::cRect& outer)
    {
        return inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack && inner.right <= outer.right + kSlack &&
               inner.bottom <= outer.bottom + kSlack;
    }

    // The area two boxes share.
    float overlapArea(const Engine::cRect& a, const Engine::cRect& b)
    {
        const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
        const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }

    std::string attribute(Engine::iXML* node, const char* name)
    {
        return Engine::wideToUtf8(node->getAttribute(name));
    }

    Engine::cVector2 vectorAttribute(Engine::iXML* node, const char* name)
    {
        const std::string text = attribute(node, name);
        Engine::cVector2 v;
        if (!text.empty())
            std::sscanf(text.c_str(), "%f,%f", &v.x, &v.y);
        return v;
    }

    // A button as laid out: its box, its element path and the views it belongs to (buttons of
    // different views, such as the pages of a tabbed view, are never pressable at once).
    using Choices = std::map<std::string, size_t>;
    // The choice key of a modal dialog: its buttons are pressed alone.
    const std::string kModal = "modal:";

    struct sPressable
    {
        std::string m_file;
        std::string m_element;
        // The child chosen at each element whose children are shown one at a time.
        std::map<std::string, size_t> m_choices;
        Engine::cRect m_box;
    };

    // The knob of a list's slider at both ends of its track.
    struct sScrollTrack
    {
        std::string m_file;
        std::string m_element;
        Choices m_choices;
        Engine::cRect m_start;
        Engine::cRect m_end;
    };

    class cLayoutWalk
    {
    public:
        cLayoutWalk(int width, int height, std::vector<sFinding>& findings)
            : m_screen(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), m_findings(findings)
        {
        }

        // Walks one file of the screen; the overlaps are checked once all its files are walked.
        void walkDocument(const std::string& file, Engine::iXML* root)
        {
            m_file = file;
            m_dialog.reset();
            if (attribute(root, "autocenter") == "1")
                m_dialog = dialogBox(root);
            walkChildren(root, "", attribute(root, "autocenter") == "1" ? centredOrigin(root) : Engine::cVector2(), Choices());
        }

        // The scrolling lists met so far.
        size_t listCount() const { return m_listCount; }

        void checkOverlaps()
        {
            checkPressables();
            checkScrollTracks();
        }

        // The findings of the scrolling lists alone (the check over every shipped layout).
        const std::vector<sFinding>& scrollFindings() const { return m_scrollFindings; }

    private:
        // The top-left corner of an element's bounding box centred on the screen.
        Engine::cVector2 centredOrigin(Engine::iXML* node) const
        {
            Engine::cVector2 box = vectorAttribute(node, "bounding_box");
            if (box.x == 0.0f && box.y == 0.0f)
                box = vectorAttribute(node, "size");
            return Engine::cVector2(std::floor((m_screen.right - box.x) * 0.5f), std::floor((m_screen.bottom - box.y) * 0.5f));
        }

        // The box of a dialog centred on the screen.
        Engine::cRect dialogBox(Engine::iXML* node) const
        {
            const Engine::cVector2 corner = centredOrigin(node);
            Engine::cVector2 box = vectorAttribute(node, "bounding_box");
            if (box.x == 0.0f && box.y == 0.0f)
                box = vectorAttribute(node, "size");
            return Engine::cRect(corner.x, corner.y, corner.x + box.x, corner.y + box.y);
        }

        void report(const std::string& element, const std::string& what)
        {
            std::ostringstream size;
            size << m_screen.right << "x" << m_screen.bottom;
            m_findings.push_back({m_file, shown(element), what + " at " + size.str()});
        }

        // The element path as a finding names it: each element with its "name" or "tag" (the
        // rows of one list, the items of one file, share their path).
        std::string shown(const std::string& path) const
        {
            if (path.compare(0, m_walkPath.size(), m_walkPath) != 0 || (path.size() > m_walkPath.size() && path[m_walkPath.size()] != '/'))
                return path;
            return m_walkShown + path.substr(m_walkPath.size());
        }

        void walkChildren(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            Engine::iXML* child = nullptr;
            std::string name;
            const bool exclusive = exclusiveChildren(m_file, path);
            for (unsigned i = 0; node->getChildAt(i, child, &name); ++i)
            {
                const std::string childPath = path.empty() ? name : path + "/" + name;
                Choices childChoices = choices;
                if (exclusive)
                    childChoices[m_file + ":" + path] = i;
                if (auto turn = turns().find(m_file + ":" + childPath); turn != turns().end())
                    childChoices["turns:" + m_file + ":" + path] = turn->second;
                std::string label = attribute(child, "name");
                if (label.empty())
                    label = attribute(child, "tag");
                const std::string outerPath = m_walkPath;
                const std::string outerShown = m_walkShown;
                m_walkShown = (path.empty() ? "" : m_walkShown + "/") + name + (label.empty() ? "" : "[" + label + "]");
                m_walkPath = childPath;
                walkElement(child, childPath, origin, childChoices);
                m_walkPath = outerPath;
                m_walkShown = outerShown;
            }
        }

        void walkElement(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            if (placedByCode(m_file, path))
            {
                // The code places the element (and repeats it): what it holds is checked against
                // itself, each child a part of its own, not against the screen.
                ++m_placedByCode;
                Engine::iXML* button = nullptr;
                if ((node->getChild("button", button) && isButtonSection(button)) || !node->getAttribute("font").empty() ||
                    !node->getAttribute("texture").empty())
                    walkPlaced(node, path, origin, choices);
                else
                    walkChildren(node, path, Engine::cVector2(), choices);
                --m_placedByCode;
                return;
            }
            walkPlaced(node, path, origin, choices);
        }

        void walkPlaced(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            checkList(node, path, origin, choices);
            Engine::iXML* button = nullptr;
            if (node->getChild("button", button) && isButtonSection(button))
            {
                checkButton(node, path, origin, choices);
                return;
            }
            if (!node->getAttribute("font").empty())
            {
                checkText(node, path, origin, choices);
                return;
            }
            if (!node->getAttribute("texture").empty())
            {
                checkPicture(node, path, origin, choices);
                return;
            }
            // A dialog of its own centres its box on the screen; another container places its
            // children relative to its own position.
            if (attribute(node, "autocenter") == "1")
            {
                // A dialog of its own is modal: its buttons are pressed alone.
                Choices own = choices;
                own[kModal + m_file + ":" + path] = 0;
                const std::optional<Engine::cRect> outer = m_dialog;
                m_dialog = dialogBox(node);
                walkChildren(node, path, centredOrigin(node), own);
                m_dialog = outer;
                return;
            }
            // A hero list places itself and its caption from the middle of the screen.
            Engine::iXML* list = nullptr;
            if (node->getChild("list", list) && attribute(list, "relative_parent_anchor") == "4")
            {
                walkChildren(node, path, Engine::cVector2(std::floor(m_screen.right * 0.5f), std::floor(m_screen.bottom * 0.5f)), choices);
                return;
            }
            // A sliding button is checked where it comes to rest; a container of a size puts its
            // hotspot (by default its middle) at its position.
            const Engine::cVector2 position = vectorAttribute(node, "position");
            const Engine::cVector2 slide = vectorAttribute(node, "displacement");
            const Engine::cVector2 size = vectorAttribute(node, "size");
            Engine::cVector2 hotspot(std::floor(size.x * 0.5f), std::floor(size.y * 0.5f));
            if (!node->getAttribute("hotspot").empty())
                hotspot = vectorAttribute(node, "hotspot");
            walkChildren(node, path,
                         Engine::cVector2(origin.x + position.x + slide.x - hotspot.x, origin.y + position.y + slide.y - hotspot.y), choices);
        }

        static bool isButtonSection(Engine::iXML* section)
        {
            Engine::iXML* layer = nullptr;
            return section->getChild("out", layer) || section->getChild("group", layer);
        }

        // The box of a sprite drawn with its hotspot at the point (the anchor applied first).
        static Engine::cRect spriteBox(gfxSprite& sprite, Engine::cVector2 point)
        {
            sprite.applyAnchor(point.x, point.y);
            const float hx = static_cast<float>(sprite.getHotspot().x);
            const float hy = static_cast<float>(sprite.getHotspot().y);
            return Engine::cRect(point.x - hx, point.y - hy, point.x - hx + static_cast<float>(sprite.getDrawnWidth()),
                                 point.y - hy + static_cast<float>(sprite.getDrawnHeight()));
        }

        bool pictureExists(gfxSprite& sprite, Engine::iXML* node, const std::string& path)
        {
            Engine::cTexture* texture = sprite.getTexture();
            if (texture && texture->getTextureWidth() > 0 && sprite.getDrawnWidth() > 0)
                return true;
            report(path, "the picture \"" + attribute(node, "texture") + "\" does not exist");
            return false;
        }

        void checkOnScreen(const std::string& path, const Engine::cRect& box)
        {
            if (m_placedByCode > 0)
                return;
            if (box.right <= m_screen.left || box.left >= m_screen.right || box.bottom <= m_screen.top || box.top >= m_screen.bottom)
                report(path, "lies wholly off the screen " + describe(box));
            else if (!within(box, m_screen))
                report(path, "lies partly off the screen " + describe(box));
        }

        // A list element (a slider with a track, rows at a pitch): its slider must run along the
        // list, and the knob's track is kept to be checked against the panels once the screen is
        // walked. The list's controls are placed from its position.
        void checkList(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            Engine::iXML* slider = nullptr;
            Engine::iXML* button = nullptr;
            Engine::iXML* out = nullptr;
            if (node->getAttribute("item_offset").empty() || !node->getChild("slider", slider) || !slider->getChild("button", button))
                return;
            ++m_listCount;
            const bool listDown = attribute(node, "vertical") == "1";
            const bool sliderDown = attribute(button, "vertical") == "1";
            if (listDown != sliderDown)
                reportScroll(path, listDown ? "a vertical list whose slider runs across: a drag up or down does not scroll it"
                                            : "a horizontal list whose slider runs down: a drag across does not scroll it");
            if (m_placedByCode > 0 || !button->getChild("out", out))
                return;
            gfxSprite knob(out, nullptr);
            if (!pictureExists(knob, out, path + "/slider/button/out"))
                return;
            // A list its owner places in the screen by an anchor ("relative_parent_anchor": the
            // collections' rows) stands there, not in the dialog.
            Engine::cVector2 listPoint = origin + vectorAttribute(node, "position");
            if (!node->getAttribute("relative_parent_anchor").empty())
            {
                listPoint = vectorAttribute(node, "position");
                const int screen[2] = {static_cast<int>(m_screen.right), static_cast<int>(m_screen.bottom)};
                anchorToRect(std::atoi(attribute(node, "relative_parent_anchor").c_str()), Engine::cVector2(m_screen.right * 0.5f, m_screen.bottom * 0.5f),
                             screen, listPoint.x, listPoint.y);
            }
            // The knob is drawn from the track's start, moved along the slider's own axis.
            const Engine::cVector2 start = listPoint + vectorAttribute(button, "position");
            const float length = static_cast<float>(std::atof(attribute(button, "length").c_str()));
            const Engine::cVector2 end = start + (sliderDown ? Engine::cVector2(0.0f, length) : Engine::cVector2(length, 0.0f));
            const Engine::cRect first = spriteBox(knob, start), last = spriteBox(knob, end);
            m_tracks.push_back({m_file, shown(path), choices, first, last});

            // The pointer sets the value at its own place: a knob held by its middle stays put
            // only when its middle is the value's point along the track.
            const float middle = sliderDown ? (first.top + first.bottom) * 0.5f : (first.left + first.right) * 0.5f;
            if (std::fabs(middle - (sliderDown ? start.y : start.x)) > 1.0f)
                reportScroll(path, "the slider's knob " + describe(first) + " is not centred on its value's point: held by its middle it jumps");
            // The wheel acts in a box from the track's start (moved by the extra hotspot when the
            // layout gives the extra size), 20 units back across the track: it must hold the knob
            // at both ends of the track.
            Engine::cVector2 corner = start;
            Engine::cVector2 size = sliderDown ? Engine::cVector2(40.0f, length) : Engine::cVector2(length, 40.0f);
            const Engine::cVector2 extraSize = vectorAttribute(button, "slider_extra_size");
            if (extraSize.x != 0.0f && extraSize.y != 0.0f)
            {
                corner += vectorAttribute(button, "slider_extra_hotspot");
                size = extraSize;
            }
            (sliderDown ? corner.x : corner.y) -= 20.0f;
            const Engine::cRect wheel(corner.x, corner.y, corner.x + size.x, corner.y + size.y);
            for (const Engine::cRect& drawn : {first, last})
                if (!(drawn.left >= wheel.left && drawn.top >= wheel.top && drawn.right <= wheel.right && drawn.bottom <= wheel.bottom))
                    reportScroll(path, "the wheel's box " + describe(wheel) + " misses part of the knob " + describe(drawn));
        }

        void reportScroll(const std::string& element, const std::string& what)
        {
            report(element, what);
            m_scrollFindings.push_back(m_findings.back());
        }

        // The knob must stay on the panel it starts on (the smallest picture of the screen's
        // shown views that holds it) all along its track.
        void checkScrollTracks()
        {
            for (const sScrollTrack& track : m_tracks)
            {
                const sPressable knob{track.m_file, track.m_element, track.m_choices, track.m_start};
                const sPressable* panel = nullptr;
                for (const sPressable& candidate : m_panels)
                    if (together(knob, candidate) && within(track.m_start, candidate.m_box) &&
                        (!panel || candidate.m_box.getWidth() * candidate.m_box.getHeight() < panel->m_box.getWidth() * panel->m_box.getHeight()))
                        panel = &candidate;
                std::ostringstream size;
                size << m_screen.right << "x" << m_screen.bottom;
                std::string what;
                if (!panel)
                    what = "the slider's knob " + describe(track.m_start) + " starts on no panel";
                else if (!within(track.m_end, panel->m_box))
                    what = "the slider's knob leaves its panel " + panel->m_element + " " + describe(panel->m_box) + ": it ends at " +
                           describe(track.m_end);
                if (what.empty())
                    continue;
                m_findings.push_back({track.m_file, track.m_element, what + " at " + size.str()});
                m_scrollFindings.push_back(m_findings.back());
            }
        }

        void checkPicture(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            const Engine::cVector2 position = vectorAttribute(node, "position");
            const Engine::cVector2 extents = vectorAttribute(node, "extents");
            gfxSprite sprite(node, nullptr);
            if (!pictureExists(sprite, node, path))
                return;
            Engine::cRect box = spriteBox(sprite, Engine::cVector2(origin.x + position.x, origin.y + position.y));
            if (extents.x > 0.0f && extents.y > 0.0f)
                box = Engine::cRect(box.left, box.top, box.left + extents.x, box.top + extents.y);
            // A backdrop covers the whole screen at every game size.
            if (!within(m_screen, box))
                checkOnScreen(path, box);
            if (m_placedByCode == 0)
                m_panels.push_back({m_file, shown(path), choices, box});
        }

        // The text a player can meet in the element: the table's stand-in, else the layout's.
        std::wstring playerText(const std::string& path, gfxFont& font)
        {
            auto found = standIns().find(m_file + ":" + path);
            if (found != standIns().end())
                return found->second;
            // A counter of coins or stars shows the largest value a profile can hold; other
            // numbers two digits.
            const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
            const bool money = name.find("coin") != std::string::npos || name.find("star") != std::string::npos ||
                               name.find("money") != std::string::npos;
            std::wstring text = font.getText();
            // A counter the layout starts at 0 counts up to three digits (supplies, upgrades).
            if (text == L"0")
                return L"999";
            // A time or a name in its place: eight characters.
            for (size_t at = text.find(L"%s"); at != std::wstring::npos; at = text.find(L"%s"))
                text.replace(at, 2, L"23:59:59");
            for (size_t at = text.find(L"%d"); at != std::wstring::npos; at = text.find(L"%d"))
            {
                // "%da" and "%dp" name the amount and the price of a confirmation.
                const size_t length = at + 2 < text.size() && (text[at + 2] == L'a' || text[at + 2] == L'p') ? 3 : 2;
                text.replace(at, length, money || length == 3 ? kLargestCount : L"99");
            }
            return text;
        }

        // Measures a font's text drawn with its box at the point; reports glyphs outside the
        // box or the screen. The glyph box, or none for no text.
        std::optional<Engine::cRect> checkFont(gfxFont& font, const std::string& path, Engine::cVector2 point, Engine::iXML* node)
        {
            if (font.getLineHeight() <= 0.0f)
            {
                report(path, "the font \"" + attribute(node, "font") + "\" does not exist");
                return std::nullopt;
            }
            // A key the string table lacks comes back marked (the table records what it lacks).
            if (font.getText().rfind(kUntranslated, 0) == 0)
            {
                report(path, "the string \"" + attribute(node, "string") + "\" is not in the string table");
                // Measured as the player reads it: the key itself.
                font.setLiteralText(font.getText().substr(kUntranslated.size()));
            }
            const std::wstring text = playerText(path, font);
            font.setLiteralText(text);
            Engine::cRect extent;
            if (!font.measureDrawnExtent(point, extent))
                return std::nullopt;
            Engine::cVector2 boxPoint = point;
            if (font.getAnchor() != 0 && !font.isAnchorRelativeParent())
                font.applyAnchorToPoint(boxPoint);
            const Engine::cVector2 size = font.getSize();
            const std::string shown = " (\"" + Engine::wideToUtf8(text) + "\")";
            if (size.x > 0.0f && size.y > 0.0f)
            {
                // A single centred line is centred on the point, its box with it.
                const float left = font.getAlign() == 0 && !font.isMultiline() && font.getAngle() == 0.0f ? boxPoint.x - size.x * 0.5f : boxPoint.x;
                Engine::cRect box(left, boxPoint.y, left + size.x, boxPoint.y + size.y);
                // A wrapped line breaks before a word that would reach the box's edge, counted
                // without the space before it: a line may pass the edge by less than a space.
                if (font.isMultiline())
                    box.inflate(Engine::cVector2(font.getSpaceWidth() * font.getMultiplier(), 0.0f));
                if (!within(extent, box))
                    report(path, "text " + describe(extent) + " leaves its box " + describe(box) + shown);
            }
            if (m_placedByCode == 0 && !within(extent, m_screen))
                report(path, "text " + describe(extent) + " leaves the screen" + shown);
            // A dialog's texts are read on its panel.
            else if (m_placedByCode == 0 && m_dialog && m_dialog->getWidth() > 0.0f && m_dialog->getHeight() > 0.0f && !within(extent, *m_dialog))
                report(path, "text " + describe(extent) + " leaves its dialog " + describe(*m_dialog) + shown);
            return extent;
        }

        void checkText(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            gfxFont font(node);
            const Engine::cVector2& own = font.getPosition();
            const std::optional<Engine::cRect> drawn = checkFont(font, path, Engine::cVector2(origin.x + own.x, origin.y + own.y), node);
            if (drawn && m_placedByCode == 0)
                m_texts.push_back({m_file, shown(path), choices, *drawn});
        }

        void checkButton(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const Choices& choices)
        {
            guiButton button(0, node);
            button.setOffset(origin);
            gfxSprite* layer = button.getNormalLayer();
            Engine::iXML* section = nullptr;
            Engine::iXML* out = nullptr;
            node->getChild("button", section);
            if (!layer || !section->getChild("out", out) || !pictureExists(*layer, out, path))
                return;
            const Engine::cVector2& position = layer->getPosition();
            Engine::cVector2 point(position.x + origin.x, position.y + origin.y);
            const Engine::cRect box = spriteBox(*layer, point);
            checkOnScreen(path, box);
            // Where the code places a button its neighbours are unknown here.
            if (m_placedByCode == 0)
                m_pressables.push_back({m_file, shown(path), choices, box});

            // The pictures the button draws over its layer (badges, locks), where the screen
            // has them; a lock stands over the button only while its count means nothing.
            std::vector<std::pair<std::string, Engine::cRect>> badges;
            Engine::iXML* child = nullptr;
            std::string name;
            for (unsigned i = 0; node->getChildAt(i, child, &name); ++i)
                if (name != "icon_lock" && !child->getAttribute("texture").empty() && child->getAttribute("font").empty())
                {
                    gfxSprite badge(child, nullptr);
                    if (pictureExists(badge, child, path + "/" + name))
                        badges.emplace_back(path + "/" + name, spriteBox(badge, vectorAttribute(child, "position") + origin));
                }

            // The captions are drawn from the layer's anchored point.
            layer->applyAnchor(point.x, point.y);
            Engine::iXML* captionNode = nullptr;
            node->getChild("caption", captionNode);
            for (size_t i = 0; i < button.getCaptionCount(); ++i)
            {
                guiText* caption = button.getCaption(i);
                gfxFont* font = caption->getFont();
                if (!font)
                    continue;
                Engine::iXML* fontNode = captionNode;
                if (i > 0)
                    captionNode->getChildAt(static_cast<unsigned>(i - 1), fontNode, nullptr);
                const std::string captionPath = path + "/caption" + (i > 0 ? std::to_string(i) : "");
                const Engine::cVector2& own = caption->getPosition();
                const std::optional<Engine::cRect> drawn = checkFont(*font, captionPath, Engine::cVector2(own.x + point.x, own.y + point.y), fontNode);
                if (!drawn)
                    continue;
                for (const auto& [badgePath, badge] : badges)
                    if (overlapArea(*drawn, badge) > 4.0f)
                        report(captionPath, "caption " + describe(*drawn) + " lies under the picture " + badgePath + " " + describe(badge));
                if (within(*drawn, box))
                    continue;
                const Engine::cRect& extent = *drawn;
                // A label beside a small control: it starts just right of the control and shares
                // its rows.
                const bool besideSmall = extent.getWidth() > box.getWidth() && extent.left >= box.right - kSlack &&
                                         extent.left <= box.right + kLabelGap && extent.top < box.bottom && extent.bottom > box.top;
                if (!besideSmall)
                    report(captionPath, "caption " + describe(extent) + " lies outside its button " + describe(box));
            }

            // A price button draws its price from the same point, on its price plate.
            Engine::iXML* priceNode = nullptr;
            if (node->getChild("price", priceNode))
            {
                gfxFont price(priceNode);
                Engine::cRect plate = box;
                Engine::iXML* back = nullptr;
                Engine::iXML* backSection = nullptr;
                Engine::iXML* backOut = nullptr;
                if (node->getChild("price_back", back) && back->getChild("button", backSection) && backSection->getChild("out", backOut))
                {
                    gfxSprite backSprite(backOut, nullptr);
                    plate = spriteBox(backSprite, vectorAttribute(backOut, "position") + point);
                }
                const std::optional<Engine::cRect> drawn = checkFont(price, path + "/price", price.getPosition() + point, priceNode);
                if (drawn && !within(*drawn, plate) && !within(*drawn, box))
                    report(path + "/price", "price " + describe(*drawn) + " lies off its plate " + describe(plate));
            }
        }

        // A finding on the first element naming the second (with its file when it is another).
        void reportPair(const sPressable& a, const sPressable& b, const std::string& what)
        {
            std::ostringstream size;
            size << m_screen.right << "x" << m_screen.bottom;
            const std::string other = (b.m_file == a.m_file ? "" : b.m_file + " ") + b.m_element;
            m_findings.push_back({a.m_file, a.m_element, what + other + " " + describe(b.m_box) + " at " + size.str()});
        }

        void checkPressables()
        {
            // A text a button covers (or that covers a button) reads as neither.
            for (const sPressable& text : m_texts)
                for (const sPressable& button : m_pressables)
                    if (together(text, button) && overlapArea(text.m_box, button.m_box) > 4.0f)
                        reportPair(text, button, "text " + describe(text.m_box) + " overlaps the button ");
            for (size_t i = 0; i < m_pressables.size(); ++i)
                for (size_t j = i + 1; j < m_pressables.size(); ++j)
                {
                    const sPressable& a = m_pressables[i];
                    const sPressable& b = m_pressables[j];
                    if (together(a, b) && overlapArea(a.m_box, b.m_box) > 4.0f)
                        reportPair(a, b, describe(a.m_box) + " overlaps the button ");
                }
        }

        // Two buttons are shown together unless they lie in different views of one element, or
        // one lies in a modal dialog the other does not.
        static bool together(const sPressable& a, const sPressable& b)
        {
            for (const auto& [path, index] : a.m_choices)
            {
                auto other = b.m_choices.find(path);
                if (other == b.m_choices.end() ? path.rfind(kModal, 0) == 0 : other->second != index)
                    return false;
            }
            for (const auto& [path, index] : b.m_choices)
                if (path.rfind(kModal, 0) == 0 && a.m_choices.count(path) == 0)
                    return false;
            return true;
        }

        std::string m_file;
        // The element being walked: its path and its path as findings name it.
        std::string m_walkPath;
        std::string m_walkShown;
        Engine::cRect m_screen;
        std::vector<sFinding>& m_findings;
        std::vector<sPressable> m_pressables;
        // The texts of the screen (not captions), by the same record.
        std::vector<sPressable> m_texts;
        // The pictures of the screen a knob may run on, and the knobs' tracks.
        std::vector<sPressable> m_panels;
        std::vector<sScrollTrack> m_tracks;
        std::vector<sFinding> m_scrollFindings;
        size_t m_listCount = 0;
        int m_placedByCode = 0;
        // The box of the centred dialog being walked, if any.
        std::optional<Engine::cRect> m_dialog;
    };

    class LayoutCheck : public MainMenuTest
    {
    protected:
        void startAt(int width, int height)
        {
            for (const auto& entry : std::filesystem::directory_iterator(qmtest::pathFromEnvironment("QM_GAME_DATA")))
                copyGameData(entry.path().filename().string());
            startDialogs(width, height);
            m_strings = std::make_unique<Engine::cStringManager>();
            m_strings->setDumpEnabled(true);
        }

        void TearDown() override
        {
            // The record of missing keys is the check's, not a file for translators.
            if (m_strings)
                m_strings->setDumpEnabled(false);
            MainMenuTest::TearDown();
        }

        void checkAll(std::vector<sFinding>& findings)
        {
            std::set<std::string> walked;
            for (const std::string& first : layoutFiles())
            {
                if (walked.count(first))
                    continue;
                // The files of one screen are walked together.
                std::vector<std::string> screen = {first};
                for (const std::vector<std::string>& shared : sharedScreens())
                    if (std::find(shared.begin(), shared.end(), first) != shared.end())
                        screen = shared;
                cLayoutWalk walk(m_graphics->getWidth(), m_graphics->getHeight(), findings);
                for (const std::string& file : screen)
                {
                    walked.insert(file);
                    Engine::iXML* document = m_resources->getXML(file);
                    if (!document)
                    {
                        findings.push_back({file, "", "the layout file does not exist"});
                        continue;
                    }
                    walk.walkDocument(file, document);
                    releaseXml(document);
                }
                walk.checkOverlaps();
            }
        }
    };

    void expectNoFindings(const std::vector<sFinding>& findings)
    {
        std::ostringstream list;
        for (const sFinding& finding : findings)
            list << "  " << finding.m_file << " <" << finding.m_element << ">: " << finding.m_what << "\n";
        EXPECT_TRUE(findings.empty()) << findings.size() << " layout findings:\n" << list.str();
    }

    // The check itself, on a one-text layout: a text 4% wider than its box (by the font's own
    // advances, not by the measure under test) is found; in a box 4% roomier it is not.
    TEST_F(LayoutCheck, ATextAFewPercentTooWideForItsBoxIsFound)
    {
        copyGameData("fonts");
        ASSERT_NO_FATAL_FAILURE(startDialogs(960, 640));
        const std::string kFont = "font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" align=\"1\" "
                                  "align_vertical=\"1\" position=\"100,100\"";
        const std::wstring kText = L"Collect every star of the world";
        const std::string probe = "<t " + kFont + "/>";
        Engine::cXML probeNode(reinterpret_cast<const uint8_t*>(probe.data()), probe.size());
        const float width = gfxFont(&probeNode).getLineWidth(kText, false);
        ASSERT_GT(width, 150.0f) << "wide enough that 4% passes the check's slack";
        struct sCase
        {
            float boxWidth;
            size_t findings;
        } cases[] = {{width / 1.04f, 1}, {width * 1.04f, 0}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "text " << width << " in a box " << c.boxWidth);
            const std::string layout = "<screen><label " + kFont + " string=\"" + Engine::wideToUtf8(kText) + "\" size=\"" +
                                       std::to_string(c.boxWidth) + ",40\"/></screen>";
            Engine::cXML document(reinterpret_cast<const uint8_t*>(layout.data()), layout.size());
            std::vector<sFinding> findings;
            cLayoutWalk walk(960, 640, findings);
            walk.walkDocument("selfcheck.xml", &document);
            walk.checkOverlaps();
            ASSERT_EQ(findings.size(), c.findings);
            if (c.findings > 0)
            {
                EXPECT_EQ(findings[0].m_element, "label");
                EXPECT_NE(findings[0].m_what.find("leaves its box"), std::string::npos) << findings[0].m_what;
            }
        }
    }

    // The list check itself, on a list in a panel: a slider along the other axis is found, and
    // so are a knob whose track runs past the panel's edge, a knob drawn from its top rather than
    // around its value's point and a wheel box that misses the knob at an end; a slider along
    // the list whose knob stays on the panel is not.
    TEST_F(LayoutCheck, AListThatCannotBeDraggedAlongOrWhoseKnobLeavesItsPanelIsFound)
    {
        copyGameData("gui");
        copyGameData("atlases.xml");
        copyGameData("textures.xml");
        ASSERT_NO_FATAL_FAILURE(startDialogs(960, 640));
        // The wheel's box reaching well past the knob at both ends of any track here.
        const std::string kWideWheel = " slider_extra_hotspot=\"-30,-30\" slider_extra_size=\"400,400\"";
        const std::string kDown = " vertical=\"1\"";
        struct sCase
        {
            const char* name;
            const char* listKeys;
            std::string buttonKeys;
            const char* knobHotspot;
            const char* finding;
        } cases[] = {
            {"a vertical list with a slider across", "vertical=\"1\"", "length=\"40\"" + kWideWheel, "18,20", "runs across"},
            {"a horizontal list with a slider down", "vertical=\"0\"", "length=\"200\"" + kDown + kWideWheel, "18,20", "runs down"},
            {"a knob running down past the panel", "vertical=\"1\"", "length=\"300\"" + kDown + kWideWheel, "18,20", "leaves its panel"},
            {"a knob drawn from its top, not its middle", "vertical=\"1\"", "length=\"200\"" + kDown + kWideWheel, "0,0", "not centred"},
            {"a wheel box that stops short of the knob's end", "vertical=\"1\"",
             "length=\"200\"" + kDown + " slider_extra_hotspot=\"0,-20\" slider_extra_size=\"40,230\"", "18,20", "misses part of the knob"},
            {"a knob that stays on the panel", "vertical=\"1\"", "length=\"200\"" + kDown + kWideWheel, "18,20", nullptr},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The panel spans (100, 100) to (500, 400); the track starts at (438, 130), where a
            // knob (36 x 40) centred by its hotspot spans (420, 110) to (456, 150).
            const std::string layout = std::string("<screen><static><a_panel texture=\"panel_night\" tile_size=\"16,16\" extents=\"400,300\" "
                                                   "position=\"100,100\"/></static><list ") +
                                       c.listKeys + " position=\"110,110\" extents=\"300,280\" item_offset=\"60\"><slider><button position=\"328,20\" " +
                                       c.buttonKeys + " min=\"0\" max=\"0\"><out texture=\"slider_knob\" position=\"328,20\" hotspot=\"" + c.knobHotspot +
                                       "\"/></button></slider></list></screen>";
            Engine::cXML document(reinterpret_cast<const uint8_t*>(layout.data()), layout.size());
            std::vector<sFinding> findings;
            cLayoutWalk walk(960, 640, findings);
            walk.walkDocument("selfcheck.xml", &document);
            walk.checkOverlaps();
            ASSERT_EQ(walk.listCount(), 1u);
            if (!c.finding)
            {
                expectNoFindings(findings);
                continue;
            }
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_EQ(findings[0].m_element, "list");
            EXPECT_NE(findings[0].m_what.find(c.finding), std::string::npos) << findings[0].m_what;
        }
    }

    // The scrolling lists of every layout file the build ships, listed above or not: each one
    // scrolls along its own axis and keeps its knob on its panel.
    TEST_F(LayoutCheck, EveryShippedListScrollsAlongItsAxisAndKeepsItsKnobOnItsPanel)
    {
        ASSERT_NO_FATAL_FAILURE(startAt(960, 640));
        namespace fs = std::filesystem;
        const fs::path data = qmtest::pathFromEnvironment("QM_GAME_DATA");
        std::vector<sFinding> findings;
        size_t lists = 0;
        for (const auto& entry : fs::recursive_directory_iterator(data))
        {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml")
                continue;
            const std::string file = fs::relative(entry.path(), data).generic_string();
            Engine::iXML* document = m_resources->getXML(file);
            if (!document)
                continue;
            std::vector<sFinding> all;
            cLayoutWalk walk(m_graphics->getWidth(), m_graphics->getHeight(), all);
            walk.walkDocument(file, document);
            walk.checkOverlaps();
            releaseXml(document);
            lists += walk.listCount();
            findings.insert(findings.end(), walk.scrollFindings().begin(), walk.scrollFindings().end());
        }
        // The profiles, the survival standings, the finished tournament, the message centre, the
        // achievements, and the hero collection and commanders of the shop and the edit view.
        EXPECT_GE(lists, 9u);
        expectNoFindings(findings);
    }

    class LayoutCheckAtSize : public LayoutCheck, public ::testing::WithParamInterface<std::pair<int, int>>
    {
    };

    TEST_P(LayoutCheckAtSize, EveryLayoutFitsTheScreenAndReads)
    {
        ASSERT_NO_FATAL_FAILURE(startAt(GetParam().first, GetParam().second));
        std::vector<sFinding> findings;
        checkAll(findings);
        expectNoFindings(findings);
    }

    INSTANTIATE_TEST_SUITE_P(GameSizes, LayoutCheckAtSize, ::testing::Values(std::make_pair(960, 640), std::make_pair(1024, 768)),
                             [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
}
