// The extended button that carries what a mail action needs: a message file and a mail kind
// (1 subscribe, 2 tell a friend, 3 support).
#pragma once

#include "ui/guibuttonex.h"

#include <string>

class cMailButton : public guiButtonEx
{
public:
    // The extended button from the node, the kind, then the mail part of the node.
    cMailButton(int id, Engine::iXML* node, int mailKind);
    // The extended button from the node's named child, the kind, then the child's mail part
    // when the child exists.
    cMailButton(int id, Engine::iXML* node, const char* childName, int mailKind);
    ~cMailButton() override;

    // The button's own press handling.
    bool setPressed(bool down) override;
    // Reads only the mail part: "message_file" of the child "message", kept as UTF-8; without
    // that child the message file stays as it was.
    void load(Engine::iXML* node) override;

    const std::string& getMessageFile() const { return m_messageFile; }
    int getMailKind() const { return m_mailKind; }

private:
    std::string m_messageFile;
    int32_t m_mailKind;
};
