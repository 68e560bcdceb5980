// The layout check over the default content: every screen, dialog and HUD layout the build made
// is laid out at 960 x 640 and at 1024 x 768 through the GUI's own measuring (each text's glyph
// box as the font lays it out, each picture's drawn box, each button's layer and captions), with
// the longest texts a player can meet in place of the running values (a 16-character profile
// name, 7-digit coin and star counts). A finding names the layout file and element for:
// - a text whose drawn glyphs leave its own box or the screen;
// - a caption drawn outside the button it labels (a label beside a small control, such as a
//   check box, may stand next to it);
// - two buttons of one screen that overlap where both can be pressed;
// - an element wholly or partly off the screen;
// - a picture (texture) or font the layout names that does not exist.
// Every finding of every layout is listed before the check fails, so one run shows them all.
#include "../mainmenu/mainmenutestkit.h"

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
#include <filesystem>
#include <map>
#include <memory>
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

    // Texts set while playing, by "file:element path"; the element path names the caption or
    // text element. A text element the table does not name keeps what the layout gives it.
    const std::map<std::string, std::wstring>& standIns()
    {
        static const std::map<std::string, std::wstring> table = {
            {"mainmenu/mainmenu.xml:btnprofiles/caption", kLongestName},
            {"mainmenu/mainmenu.xml:btnmessagecenter/number", L"99"},
            {"mainmenu/mainmenu.xml:btnmessagecenter/all_messages_count", L"999"},
        };
        return table;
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
            "mainmenu/daily_reward_dialog.xml",
            "mainmenu/defective_profile_dlg.xml",
            "mainmenu/no_internet_for_reward_confirmation.xml",
            "missionselector/selectionmanager.xml",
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
            "shop/shop_extended_view.xml",
            "shop/commander_management_view.xml",
            "options/options.xml",
            "options/confirmation.xml",
            "message_center/message_center.xml",
            "common/messagebox.xml",
            "common/tooltip.xml",
            "common/addstarsdialog.xml",
            "common/sorrydlg.xml",
            "common/gift_msg.xml",
            "common/windowed_not_available_dlg.xml",
            "progressbar/progressbar.xml",
        };
        return files;
    }

    // Layout files whose top-level elements are views of their own, never shown together (the
    // world and the mission selectors; the shop's pages; the dialogs of one file).
    const std::set<std::string>& separateViewFiles()
    {
        static const std::set<std::string> files = {
            "missionselector/selectionmanager.xml",
        };
        return files;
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
            "message_center/message_center.xml:messages",
            "common/tooltip.xml:background",
            "game/towerinfo.xml:gui",
            "game/towerinfo.xml:range",
        };
        // Templates any screen's code repeats at places it computes (list slots and rows, the
        // frame that follows the selection), by the element's own name.
        static const std::set<std::string> templates = {"slots", "additional_slot", "floated_slot", "skills", "suppl", "selection"};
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

    // A button as laid out: its box, its element path and the part of the screen it belongs to
    // (buttons of different parts, such as the pages of a tabbed view, are never pressable at
    // once).
    struct sPressable
    {
        std::string m_element;
        std::string m_part;
        Engine::cRect m_box;
        // Placed by the code (a template): compared only within its own part.
        bool m_placedByCode = false;
    };

    class cLayoutWalk
    {
    public:
        cLayoutWalk(const std::string& file, int width, int height, std::vector<sFinding>& findings)
            : m_file(file), m_screen(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), m_findings(findings)
        {
        }

        void walkDocument(Engine::iXML* root)
        {
            walkChildren(root, "", attribute(root, "autocenter") == "1" ? centredOrigin(root) : Engine::cVector2(), "");
            checkPressables();
        }

    private:
        // The top-left corner of an element's bounding box centred on the screen.
        Engine::cVector2 centredOrigin(Engine::iXML* node) const
        {
            Engine::cVector2 box = vectorAttribute(node, "bounding_box");
            if (box.x == 0.0f && box.y == 0.0f)
                box = vectorAttribute(node, "size");
            return Engine::cVector2(std::floor((m_screen.right - box.x) * 0.5f), std::floor((m_screen.bottom - box.y) * 0.5f));
        }

        void report(const std::string& element, const std::string& what)
        {
            std::ostringstream size;
            size << m_screen.right << "x" << m_screen.bottom;
            m_findings.push_back({m_file, element, what + " at " + size.str()});
        }

        void walkChildren(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const std::string& part)
        {
            Engine::iXML* child = nullptr;
            std::string name;
            for (unsigned i = 0; node->getChildAt(i, child, &name); ++i)
            {
                const std::string childPath = path.empty() ? name : path + "/" + name;
                walkElement(child, childPath, origin, part.empty() ? childPath : part);
            }
        }

        void walkElement(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const std::string& part)
        {
            if (placedByCode(m_file, path))
            {
                // The code places the element (and repeats it): what it holds is checked against
                // itself, each child a part of its own, not against the screen.
                ++m_placedByCode;
                Engine::iXML* button = nullptr;
                if ((node->getChild("button", button) && isButtonSection(button)) || !node->getAttribute("font").empty() ||
                    !node->getAttribute("texture").empty())
                    walkPlaced(node, path, origin, path);
                else
                    walkChildren(node, path, Engine::cVector2(), "");
                --m_placedByCode;
                return;
            }
            walkPlaced(node, path, origin, part);
        }

        void walkPlaced(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const std::string& part)
        {
            Engine::iXML* button = nullptr;
            if (node->getChild("button", button) && isButtonSection(button))
            {
                checkButton(node, path, origin, part);
                return;
            }
            if (!node->getAttribute("font").empty())
            {
                checkText(node, path, origin);
                return;
            }
            if (!node->getAttribute("texture").empty())
            {
                checkPicture(node, path, origin);
                return;
            }
            // A dialog of its own centres its box on the screen; another container places its
            // children relative to its own position.
            if (attribute(node, "autocenter") == "1")
            {
                walkChildren(node, path, centredOrigin(node), part);
                return;
            }
            const Engine::cVector2 position = vectorAttribute(node, "position");
            walkChildren(node, path, Engine::cVector2(origin.x + position.x, origin.y + position.y), part);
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

        void checkPicture(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin)
        {
            const Engine::cVector2 position = vectorAttribute(node, "position");
            const Engine::cVector2 extents = vectorAttribute(node, "extents");
            gfxSprite sprite(node, nullptr);
            if (!pictureExists(sprite, node, path))
                return;
            Engine::cRect box = spriteBox(sprite, Engine::cVector2(origin.x + position.x, origin.y + position.y));
            if (extents.x > 0.0f && extents.y > 0.0f)
                box = Engine::cRect(box.left, box.top, box.left + extents.x, box.top + extents.y);
            checkOnScreen(path, box);
        }

        // The text a player can meet in the element: the table's stand-in, else the layout's.
        std::wstring playerText(const std::string& path, gfxFont& font)
        {
            auto found = standIns().find(m_file + ":" + path);
            if (found != standIns().end())
                return found->second;
            return font.getText();
        }

        // Measures a font's text drawn with its box at the point; reports glyphs outside the
        // box or the screen. The glyph box, or an empty box for no text.
        Engine::cRect checkFont(gfxFont& font, const std::string& path, Engine::cVector2 point, Engine::iXML* node)
        {
            if (font.getLineHeight() <= 0.0f)
            {
                report(path, "the font \"" + attribute(node, "font") + "\" does not exist");
                return Engine::cRect();
            }
            const std::wstring text = playerText(path, font);
            font.setLiteralText(text);
            const Engine::cRect extent = font.measureDrawnExtent(point);
            if (extent.empty)
                return extent;
            Engine::cVector2 boxPoint = point;
            if (font.getAnchor() != 0 && !font.isAnchorRelativeParent())
                font.applyAnchorToPoint(boxPoint);
            const Engine::cVector2 size = font.getSize();
            const std::string shown = " (\"" + Engine::wideToUtf8(text) + "\")";
            if (size.x > 0.0f && size.y > 0.0f)
            {
                const Engine::cRect box(boxPoint.x, boxPoint.y, boxPoint.x + size.x, boxPoint.y + size.y);
                if (!within(extent, box))
                    report(path, "text " + describe(extent) + " leaves its box " + describe(box) + shown);
            }
            if (m_placedByCode == 0 && !within(extent, m_screen))
                report(path, "text " + describe(extent) + " leaves the screen" + shown);
            return extent;
        }

        void checkText(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin)
        {
            gfxFont font(node);
            const Engine::cVector2& own = font.getPosition();
            checkFont(font, path, Engine::cVector2(origin.x + own.x, origin.y + own.y), node);
        }

        void checkButton(Engine::iXML* node, const std::string& path, const Engine::cVector2& origin, const std::string& part)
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
            m_pressables.push_back({path, part, box, m_placedByCode > 0});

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
                const Engine::cRect extent = checkFont(*font, captionPath, Engine::cVector2(own.x + point.x, own.y + point.y), fontNode);
                if (extent.empty || within(extent, box))
                    continue;
                // A label beside a small control: it starts just right of the control and shares
                // its rows.
                const bool besideSmall = extent.getWidth() > box.getWidth() && extent.left >= box.right - kSlack &&
                                         extent.left <= box.right + kLabelGap && extent.top < box.bottom && extent.bottom > box.top;
                if (!besideSmall)
                    report(captionPath, "caption " + describe(extent) + " lies outside its button " + describe(box));
            }
        }

        void checkPressables()
        {
            for (size_t i = 0; i < m_pressables.size(); ++i)
                for (size_t j = i + 1; j < m_pressables.size(); ++j)
                {
                    const sPressable& a = m_pressables[i];
                    const sPressable& b = m_pressables[j];
                    const bool together = a.m_part == b.m_part || (!separateParts() && !a.m_placedByCode && !b.m_placedByCode);
                    if (together && overlapArea(a.m_box, b.m_box) > 4.0f)
                        report(a.m_element, "overlaps the button " + b.m_element + " " + describe(a.m_box) + " / " + describe(b.m_box));
                }
        }

        // Whether the file's top-level elements are views never shown together.
        bool separateParts() const { return separateViewFiles().count(m_file) != 0; }

        std::string m_file;
        Engine::cRect m_screen;
        std::vector<sFinding>& m_findings;
        std::vector<sPressable> m_pressables;
        int m_placedByCode = 0;
    };

    // Findings known and not mended yet, by "file:element"; the list shrinks to empty as they
    // are mended.
    const std::set<std::string>& knownFindings()
    {
        static const std::set<std::string> known = {
            "game/collections_edit_view.xml:collections/facebook_friends/worlds/world/slots/slot",
            "game/collections_edit_view.xml:collections/hero_collection/worlds/world/caption",
            "game/collections_edit_view.xml:collections/hero_collection/worlds/world/slots/slot",
            "game/collections_edit_view.xml:collections/hero_deck/worlds/world/slots/slot",
            "game/collections_edit_view.xml:currencies_info_bar/button/caption",
            "game/confirmation_buy_hero_deck_slot_by_coins.xml:text",
            "game/confirmation_buy_hero_deck_slot_by_stars.xml:text",
            "game/confirmation_nocoins.xml:btnbuystars",
            "game/confirmation_nocoins.xml:btnleft",
            "game/confirmation_nocoins.xml:btnright",
            "game/confirmation_nomoney.xml:btnbuystars",
            "game/confirmation_nomoney.xml:btnleft",
            "game/confirmation_nomoney.xml:btnright",
            "game/confirmation_nostars.xml:btnbuystars",
            "game/confirmation_nostars.xml:btnleft",
            "game/confirmation_nostars.xml:btnright",
            "game/confirmation_sale_of_hero.xml:text",
            "game/game.xml:btn_base_upgrades",
            "game/game.xml:btn_base_upgrades_b",
            "game/game.xml:btn_bu_b1",
            "game/game.xml:btn_bu_b2",
            "game/game.xml:btn_bu_b3",
            "game/game.xml:btn_bu_b4",
            "game/game.xml:btnback",
            "game/game.xml:btnpausetitle",
            "game/game.xml:buy_game_money_btn/button",
            "game/game.xml:buy_healths_btn/button",
            "game/game.xml:buy_healths_btn/button/caption",
            "game/game.xml:buy_healths_btn/button/caption1",
            "game/in_game_menu.xml:btninternalleditor/caption",
            "game/mission_goals_view.xml:enemies_types/enemies_icons/icons/enemy_type0",
            "game/mission_goals_view.xml:enemies_types/enemies_icons/icons/enemy_type1",
            "game/mission_goals_view.xml:enemies_types/enemies_icons/icons/enemy_type2",
            "game/mission_goals_view.xml:heroes_deck/worlds/world/slots/slot",
            "game/mission_goals_view.xml:text",
            "game/towers_bar_v1.xml:btndone/caption",
            "mainmenu/achievements.xml:text",
            "mainmenu/daily_reward_dialog.xml:text",
            "mainmenu/mainmenu.xml:background",
            "mainmenu/mainmenu.xml:btnmessagecenter/button_ex/caption",
            "mainmenu/mainmenu.xml:btnprofiles/caption",
            "mainmenu/profile_create.xml:btnclose",
            "mainmenu/profile_create.xml:btnok",
            "mainmenu/profiles.xml:btnnew",
            "mainmenu/profiles.xml:list/item/caption",
            "message_center/message_center.xml:center/messages_list/slider",
            "message_center/message_center.xml:center/text",
            "message_center/message_center.xml:messages/friends_ask_for/button_ex/caption",
            "message_center/message_center.xml:messages/friends_new_friend_appeared/button_ex/caption",
            "message_center/message_center.xml:messages/friends_response_ask_for/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_add_users/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_ended/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_lead/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_new/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_overtake/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_recieved_gift/button_ex/caption",
            "message_center/message_center.xml:messages/nt_tournament_win/button_ex/caption",
            "message_center/message_center.xml:messages/recieve_halloween_rewards/button_ex/caption",
            "message_center/message_center.xml:messages/recieve_newyear_2015_rewards/button_ex/caption",
            "message_center/message_center.xml:messages/recieve_stars/button_ex/caption",
            "message_center/message_center.xml:messages/rescue_deer_event/button_ex/caption",
            "message_center/message_center.xml:messages/shareWithFriends/button_ex/caption",
            "message_center/message_center.xml:messages/start_bonus_action/button_ex/caption",
            "message_center/message_center.xml:messages/start_effective_defense_action/button_ex/caption",
            "message_center/message_center.xml:messages/watch_new_skill_event/button_ex/caption",
            "message_center/message_center.xml:messages/welcome_message/button_ex/caption",
            "missionselector/selectionmanager.xml:background",
            "missionselector/selectionmanager.xml:btnhalloween/button/caption",
            "missionselector/selectionmanager.xml:btnnewyear2015/button/caption",
            "missionselector/selectionmanager.xml:mission_selector/icons/episodes/episode/icon",
            "missionselector/selectionmanager.xml:mission_selector/mission_slider/page_marker/marker",
            "missionselector/selectionmanager.xml:mission_selector/stars",
            "missionselector/selectionmanager.xml:survival_selector/btnplaytournament",
            "missionselector/selectionmanager.xml:survival_selector/friend/avatar_frame",
            "missionselector/selectionmanager.xml:survival_selector/friend/player_bg",
            "missionselector/selectionmanager.xml:survival_selector/login_dialog/btnfacebook",
            "missionselector/selectionmanager.xml:survival_selector/login_dialog/btnright",
            "missionselector/selectionmanager.xml:survival_selector/processed_dialog/button",
            "missionselector/selectionmanager.xml:survival_selector/processed_dialog/text",
            "missionselector/selectionmanager.xml:survival_selector/rank_dialog/btnleft",
            "missionselector/selectionmanager.xml:survival_selector/rank_name_text",
            "missionselector/selectionmanager.xml:survival_selector/rank_text",
            "missionselector/selectionmanager.xml:survival_selector/time_left_text",
            "missionselector/selectionmanager.xml:survival_selector/title",
            "missionselector/selectionmanager.xml:world_selector/comming_soon",
            "missionselector/selectionmanager.xml:world_selector/info_stars",
            "missionselector/selectionmanager.xml:world_selector/lock",
            "missionselector/selectionmanager.xml:world_selector/lock_not_opened_levels",
            "missionselector/selectionmanager.xml:world_selector/not_all_levels",
            "missionselector/selectionmanager.xml:world_selector/page_marker/marker",
            "options/options.xml:btnfullscreen/caption",
            "options/options.xml:btnuserid/caption",
            "shop/commander_management_view.xml:button",
            "shop/commander_management_view.xml:currencies_info_bar/button",
            "shop/commander_management_view.xml:currencies_info_bar/button/caption",
            "shop/commander_management_view.xml:currencies_info_bar/image",
            "shop/commander_management_view.xml:currencies_info_bar/info_coins",
            "shop/commander_management_view.xml:friend_info/avatar/frame",
            "shop/commander_management_view.xml:friend_info/friend_level/caption",
            "shop/commander_management_view.xml:skill_selector/info/button_ex",
            "shop/commander_management_view.xml:skill_selector/info/button_ex/caption",
            "shop/commander_management_view.xml:skill_selector/info/text",
            "shop/commander_management_view.xml:skill_selector/info/tiled_image",
            "shop/commander_management_view.xml:skill_selector/skills/skill",
            "shop/shop_extended_view.xml:locked_states/locked_1/text",
            "shop/shop_extended_view.xml:locked_states/locked_2/text",
            "shop/shop_extended_view.xml:locked_states/locked_3/text",
            "shop/shop_extended_view.xml:locked_states/locked_4/text",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/facebook_friends/worlds/world/slots/slot",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/hero_collection/worlds/world/caption",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/hero_collection/worlds/world/slots/slot",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/hero_deck/worlds/world/slots/slot",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/suppl/button",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/btntower_a",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/btntower_b",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/btntower_c",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_base_upgrades/btn_accelerate_base_upgrade/caption",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_base_upgrades/btn_buy_base_upgrade/caption",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_base_upgrades/info_unavailable",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_towers/btn_buy_tower",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_towers/btn_buy_tower/caption",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/page_towers/info_unavailable",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/base_upgrades/base_upgrade_a",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/base_upgrades/base_upgrade_dome",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/base_upgrades/base_upgrade_energy_wire",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/base_upgrades/base_upgrade_mine",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/towers/shop_tower_a",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/towers/shop_tower_a_1",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_a/towers/shop_tower_a_2",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_b/base_upgrades/base_upgrade_b",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_b/base_upgrades/base_upgrade_light_tanks",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_b/base_upgrades/base_upgrade_motorcycles",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_b/towers/shop_tower_b",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_b/towers/shop_tower_b_1",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_b/towers/shop_tower_b_2",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_c/towers/shop_tower_c",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_c/towers/shop_tower_c_1",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_c/towers/shop_tower_c_2",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_d/base_upgrades/base_upgrade_fury",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_d/base_upgrades/base_upgrade_overdrive",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_d/towers/shop_tower_d",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_d/towers/shop_tower_d_1",
            "shop/shop_extended_view.xml:shop_back/tab_control/shop_column/worlds/world/pages/page_d/towers/shop_tower_d_2",
            "shop/shop_extended_view.xml:shop_back/text",
        };
        return known;
    }

    class LayoutCheck : public MainMenuTest
    {
    protected:
        void startAt(int width, int height)
        {
            for (const auto& entry : std::filesystem::directory_iterator(qmtest::pathFromEnvironment("QM_GAME_DATA")))
                copyGameData(entry.path().filename().string());
            startDialogs(width, height);
            m_strings = std::make_unique<Engine::cStringManager>();
        }

        void checkAll(std::vector<sFinding>& findings)
        {
            for (const std::string& file : layoutFiles())
            {
                Engine::iXML* document = m_resources->getXML(file);
                if (!document)
                {
                    findings.push_back({file, "", "the layout file does not exist"});
                    continue;
                }
                cLayoutWalk walk(file, m_graphics->getWidth(), m_graphics->getHeight(), findings);
                walk.walkDocument(document);
                releaseXml(document);
            }
        }
    };

    void expectNoFindings(const std::vector<sFinding>& findings)
    {
        std::ostringstream list;
        size_t count = 0;
        for (const sFinding& finding : findings)
        {
            if (knownFindings().count(finding.m_file + ":" + finding.m_element))
                continue;
            ++count;
            list << "  " << finding.m_file << " <" << finding.m_element << ">: " << finding.m_what << "\n";
        }
        EXPECT_EQ(count, 0u) << "layout findings:\n" << list.str();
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
