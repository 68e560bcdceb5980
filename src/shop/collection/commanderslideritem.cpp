// The invite view's bot cards.
#include "shop/collection/commanderslideritem.h"

#include "common/commander.h"
#include "common/friendinfo.h"
#include "common/friendstores.h"
#include "common/herotowerproperties.h"
#include "common/price.h"
#include "common/reward.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/inviteview.h"
#include "textencoding.h"

#include <cmath>

namespace
{
    // The bot's commander as it would start: its start values applied.
    cCommander makeBotCommander(const cFriendInfo& bot, const std::string& botUid)
    {
        cCommander commander(&bot);
        commander.applyBotStartValues(botUid);
        return commander;
    }

    void setNumberText(guiUnion& card, const char* name, int number)
    {
        // The child's current text is the pattern given to formatRewardText, so the layout decides
        // how the number is worded. A child that is missing or is not a guiText is passed over.
        if (auto* text = dynamic_cast<guiText*>(card.getChild(name)))
            text->setText(formatRewardText(text->getText(), number));
    }
}

cCommanderSliderItem::cCommanderSliderItem(int id, cInviteView* view) : guiUnion(id), m_view(view)
{
}

cCommanderSliderItem::~cCommanderSliderItem() = default;

void cCommanderSliderItem::load(Engine::iXML* node)
{
    guiUnion::load(node);
    // A layout without the button makes a card without a preview. The card's own address travels
    // as the listener's data, and onAvatar casts it back to the same type.
    if (hasChild("avatar_button"))
        addActionListener("avatar_button", "release", &cCommanderSliderItem::onAvatar, reinterpret_cast<intptr_t>(this));
}

void cCommanderSliderItem::fillForBot(const cFriendInfo& bot)
{
    m_userId = bot.m_fuid;
    // The stripped id must be set first: both the start values and the price below are looked up
    // by it. The full id stays in m_userId, because onAvatar finds the bot by that one.
    m_botUid = stripUidPrefix(m_userId);
    const cCommander commander = makeBotCommander(bot, m_botUid);
    setCost(cCommander::getBotCost(m_botUid));
    setName(bot.m_name);
    setAvatar(bot.getAvatarSprite());
    // Levels are stored from 0 and shown from 1, so a stored level 4 reads 5.
    setLevel(static_cast<int>(commander.m_level) + 1);
}

void cCommanderSliderItem::setAvatar(gfxSprite* sprite)
{
    auto* image = dynamic_cast<guiImage*>(getChild("default_avatar"));
    if (!image || !sprite)
        return;
    // The copy keeps the bot's own sprite untouched by the resizing below.
    gfxSprite* copy = sprite->clone();
    if (gfxSprite* shown = image->getSprite())
    {
        // Size, hotspot and position are read from the sprite on show before setSprite puts the
        // copy in its stead.
        copy->setSize(std::trunc(static_cast<float>(shown->getDrawnWidth())), std::trunc(static_cast<float>(shown->getDrawnHeight())));
        copy->setHotspot(shown->getHotspot().x, shown->getHotspot().y);
        copy->setPosition(shown->getPosition());
    }
    image->setSprite(copy);
}

void cCommanderSliderItem::setCost(const sPrice& price)
{
    // Both are hidden first, so a card filled again with the other currency does not keep its old
    // price on show.
    setChildVisible("default_cost_coins", false);
    setChildVisible("default_cost_stars", false);
    const char* shown = price.isCoins() ? "default_cost_coins" : "default_cost_stars";
    setChildVisible(shown, true);
    setNumberText(*this, shown, price.getAmount());
}

void cCommanderSliderItem::setLevel(int level)
{
    setNumberText(*this, "default_level", level);
}

void cCommanderSliderItem::setName(const std::string& name)
{
    if (auto* text = dynamic_cast<guiText*>(getChild("default_commander_name")))
        text->setText(Engine::utf8ToWide(name));
}

void cCommanderSliderItem::removeAvatarButton()
{
    const int id = getChildId("avatar_button");
    if (id != 0)
        delete removeChild(id);
}

void cCommanderSliderItem::onAvatar(guiButton* button)
{
    // The data is found by the same event name and handler that load registered; change the two
    // together.
    auto* card = button ? reinterpret_cast<cCommanderSliderItem*>(button->getData("release", &cCommanderSliderItem::onAvatar)) : nullptr;
    cBotsStore* bots = cBotsStore::getInstance();
    // Only the card the view holds as current opens a preview; a release on another card is
    // ignored.
    if (!card || !bots || !card->m_view || card->m_view->getCurrentCard() != card)
        return;
    cCommanderManagementView* view = findSlotManagementView();
    if (!view)
        return;
    const cCommander commander = makeBotCommander(bots->getBot(card->m_userId), card->m_botUid);
    // Kind -1 makes a tower without a hero, carrying just the commander. The card owns it and
    // replaces it at the next preview.
    card->m_heroProperties = std::make_unique<cHeroTowerProperties>(-1, 0.0f, 0, 0, &commander);
    const int mode = 3;
    const int index = 0;
    const bool panel = false;
    view->setHero(*card->m_heroProperties, &mode, &index, &panel);
    view->showLocked(1);
}
