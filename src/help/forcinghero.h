// The forcing-hero hint (id 15) over the hero collections page: a hand drags a friend's
// commander from the friends list onto the first hero without a commander, over and over, until
// the player does it. The tutorial manager's factory does not create it; the collections screens
// that ask for id 15 hand it their dialog.
#pragma once

#include "help/pointerhint.h"

#include <memory>

class cFriendAvatar;
class cHeroTowerProperties;
class cTemplateDialog;

// The picture of the commander the hand drags.
class cTutorialCommanderSlot
{
public:
    // Empty hero properties (kind -1); the avatar frame from the node's "avatar" child, when it
    // has one.
    explicit cTutorialCommanderSlot(Engine::iXML* node);
    virtual ~cTutorialCommanderSlot();
    cTutorialCommanderSlot(const cTutorialCommanderSlot&) = delete;
    cTutorialCommanderSlot& operator=(const cTutorialCommanderSlot&) = delete;

    void setPosition(const Engine::cVector2& point) { m_position = point; }
    // The avatar at the position (nothing without one).
    void draw();

    Engine::cVector2 m_position;
    std::unique_ptr<cHeroTowerProperties> m_properties;
    std::unique_ptr<cFriendAvatar> m_avatar;
};

class cTutorialForcingHero : public cPointerHint
{
public:
    // Reads "forcing_hero" ("speed", "timeout", "source_delta", "pointer").
    explicit cTutorialForcingHero(Engine::iXML* config);
    ~cTutorialForcingHero() override;

    // The dialog over which the hint is drawn (not owned).
    void setCollectionsView(cTemplateDialog* view) { m_collectionsView = view; }
    // While the collections page exists: waits for a visible friend's commander and a hero
    // without one, then demonstrates the drag; a held pointer hides it until the release, after
    // which it starts over from the source.
    void update(float dt) override;
    // The pointer, while demonstrating, when the collections view is the top dialog (or there is
    // no dialogs manager).
    void draw() override;

    Engine::cVector2 m_sourcePos;
    Engine::cVector2 m_sourceDelta;
    Engine::cVector2 m_targetPos;
    std::unique_ptr<cTutorialCommanderSlot> m_commanderSlot;
    cTemplateDialog* m_collectionsView = nullptr;
};
