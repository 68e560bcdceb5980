// Commands of a simple dialog, looked up by the name of the clicked child.
#include "ui/simple_dialog.h"

#include "debug.h"
#include "common/xmlrelease.h"

cSimpleDialog::cSimpleDialog(const char* layoutFile)
{
    Engine::iXML* document = getExistingXml(layoutFile);
    if (!document)
    {
        Engine::debugLog("(EE) cSimpleDialog, layout not found: %s", layoutFile ? layoutFile : "(null)");
        return;
    }
    loadLayout(document);
}

cSimpleDialog::~cSimpleDialog() = default;

void cSimpleDialog::loadLayout(Engine::iXML* node)
{
    load(node);
    if (hasChild("close"))
        bindCommand("close", [this] { hide(); });
}

void cSimpleDialog::bindCommand(const std::string& name, std::function<void()> command)
{
    m_commands[name] = std::move(command);
}

int cSimpleDialog::update(float dt)
{
    const int id = cTemplateDialog::update(dt);
    if (id == 0)
        return 0;
    auto it = m_commands.find(getChildName(id));
    if (it == m_commands.end())
    {
        Engine::reportAssertion("can't find command", __FILE__, __LINE__);
        return 0;
    }
    // A copy runs: the command may rebind commands or have the owner delete the dialog, so
    // nothing of the dialog is touched after it.
    const std::function<void()> command = it->second;
    command();
    return 0;
}
