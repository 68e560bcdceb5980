// An XML dialog without a class of its own: built from a layout file, its owner binds a command
// to the name of each child that may be clicked; a child named "close" hides the dialog.
#pragma once

#include "ui/templatedialog.h"

#include <functional>
#include <string>
#include <unordered_map>

class cSimpleDialog : public cTemplateDialog
{
public:
    // Loads the layout file through the resource manager; a missing file is traced and leaves
    // the dialog unloaded (showing it does nothing).
    explicit cSimpleDialog(const char* layoutFile);
    ~cSimpleDialog() override;

    // Runs the command bound to the clicked child's name; always reports 0 (the command has
    // consumed the click).
    int update(float dt) override;

    // The template dialog's load, then "close" bound to hide when the layout has such a child.
    void loadLayout(Engine::iXML* node);
    // Binds the command to the child's name, replacing an earlier binding.
    void bindCommand(const std::string& name, std::function<void()> command);

private:
    std::unordered_map<std::string, std::function<void()>> m_commands;
};
