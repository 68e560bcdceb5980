// The one-button notice and its opener.
#include "mainmenu/messageboxdlg.h"

#include "common/messagebox.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "textencoding.h"

namespace
{
    const char* const kLayout = "game/message_box_dlg.xml";
    const char* const kText = "desc_txt";
    const char* const kOk = "ok_btn";

    // The hook returns nothing, so the pointer from open() is dropped here. That loses nothing,
    // because open() has already marked the box for deletion on close.
    void openFromHook(const std::string& utf8)
    {
        cMessageBoxDlg::open(utf8);
    }
}

cMessageBoxDlg::cMessageBoxDlg()
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cMessageBoxDlg, layout not found: %s", kLayout);
        return;
    }
    load(document);
}

cMessageBoxDlg::~cMessageBoxDlg() = default;

void cMessageBoxDlg::onLoaded()
{
    cTemplateDialog::onLoaded();
    // A static listener has no object of its own, so the dialog's address travels as the integer
    // data of this registration.
    if (hasChild(kOk))
        addActionListener(kOk, "release", &cMessageBoxDlg::onOk, reinterpret_cast<intptr_t>(this));
}

void cMessageBoxDlg::onOk(guiButton* button)
{
    if (!button)
        return;
    // The data is looked up by the same event name and function that onLoaded() registered.
    // Changing one side alone would lose the dialog.
    auto* dialog = reinterpret_cast<cMessageBoxDlg*>(button->getData("release", &cMessageBoxDlg::onOk));
    if (dialog)
        dialog->hide();
}

void cMessageBoxDlg::setText(const std::string& utf8)
{
    if (auto* text = dynamic_cast<guiText*>(getChild(kText)))
        text->setText(Engine::utf8ToWide(utf8));
}

bool cMessageBoxDlg::canClose() const
{
    return hasChild(kOk);
}

cMessageBoxDlg* cMessageBoxDlg::open(const std::string& utf8)
{
    auto* dialog = new cMessageBoxDlg();
    // The test comes before show(), while the box still belongs to this function and can simply be
    // deleted.
    if (!dialog->canClose())
    {
        Engine::debugLog("(EE) cMessageBoxDlg, %s has no \"%s\": the notice \"%s\" is not shown", kLayout, kOk, utf8.c_str());
        delete dialog;
        return nullptr;
    }
    dialog->setText(utf8);
    // Set before show(), so the box is already marked however soon it closes.
    dialog->m_deleteOnClose = true;
    dialog->show();
    return dialog;
}

void cMessageBoxDlg::install()
{
    setMessageBoxHook(&openFromHook);
}
