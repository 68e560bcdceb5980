// cCommanderSliderItem: one card of the invite view's slider, a bot offered as a commander with
// its avatar, name, level and price; its avatar button previews the bot's commander read-only.
#pragma once

#include "ui/guiunion.h"

#include <memory>
#include <string>

class cFriendInfo;
class cHeroTowerProperties;
class cInviteView;
class gfxSprite;
class guiButton;
struct sPrice;

class cCommanderSliderItem : public guiUnion
{
public:
    cCommanderSliderItem(int id, cInviteView* view);
    ~cCommanderSliderItem() override;

    // The card's children, then the avatar button's "release" listener.
    void load(Engine::iXML* node) override;
    // Fills the card for a bot: ids, price, name, picture and the level its start values give.
    void fillForBot(const cFriendInfo& bot);

    // A copy of the sprite, sized as "default_avatar" shows its own, replaces it.
    void setAvatar(gfxSprite* sprite);
    // Shows "default_cost_coins" for coins, else "default_cost_stars", with the amount.
    void setCost(const sPrice& price);
    void setLevel(int level);
    void setName(const std::string& name);
    void removeAvatarButton();

    const std::string& getBotUid() const { return m_botUid; }
    void setBotUid(const std::string& uid) { m_botUid = uid; }
    const std::string& getUserId() const { return m_userId; }
    void setUserId(const std::string& id) { m_userId = id; }
    const cHeroTowerProperties* getPreview() const { return m_heroProperties.get(); }

private:
    static void onAvatar(guiButton* button);

    std::string m_botUid;
    std::string m_userId;
    std::unique_ptr<cHeroTowerProperties> m_heroProperties;
    cInviteView* m_view;
};
