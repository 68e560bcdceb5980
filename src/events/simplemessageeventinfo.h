// cSimpleMessageEventInfo: a message-centre notice whose button starts one of a few game
// actions. The action's name comes from the message's layout (its "action", first word) and is
// the unique name until a layout gives one.
#pragma once

#include "events/eventinfo.h"

class cActionForEvent;

class cSimpleMessageEventInfo : public cEventInfo
{
public:
    explicit cSimpleMessageEventInfo(const std::string& uniqueName) : cEventInfo(kEventSimpleMessage, uniqueName) {}
    // A message from the events file: the base attributes and "action" (its first word).
    explicit cSimpleMessageEventInfo(Engine::iXML* element);

    // The base attributes, then "action".
    void save(Engine::cXML* element) override;
    // False for the deer rescue, which lives only until the program ends.
    bool canShow() const override;

    // The message's element under "messages" of "message_center/message_center.xml", or null;
    // when found, the action becomes the first word of its "action" (empty when absent).
    Engine::iXML* getMessageLayout();
    // The action's name: the one read last, else the unique name.
    const std::string& getActionName() const { return m_action.empty() ? m_uniqueName : m_action; }
    // The handler of the message's row for its action (the layout read first), carrying the
    // message's id: bonus action, beginners pack, effective defence, holiday world, deer rescue,
    // else a plain one. The caller owns it.
    cActionForEvent* createAction();

    std::string m_action;
};
