// The message box's lines.
#include "controls/messagebox.h"

#include "common/xmlrelease.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "xml/xml.h"

// Builds a dialog whose lines are text widgets found by id, so reading or writing line n is a
// lookup of 1000 + n.
cMessageBox::cMessageBox()
{
    Engine::iXML* document = findLayout("common/messagebox.xml");
    if (!document)
        return;
    load(document);
    releaseXml(document);
}

cMessageBox::~cMessageBox() = default;

void cMessageBox::load(Engine::iXML* node)
{
    cDialog::load(node);
    Engine::iXML* texts = nullptr;
    if (node->getChild("texts", texts))
    {
        Engine::iXML* line = nullptr;
        // The first index without a child ends the loop; the third child, i = 2, becomes id 1002.
        for (unsigned i = 0; texts->getChildAt(i, line, nullptr); ++i)
            m_gui->add(new guiText(kFirstLineId + static_cast<int>(i), line));
    }
    recenter();
}

void cMessageBox::setText(const std::wstring& text, int n)
{
    if (auto* line = dynamic_cast<guiText*>(findObject(kFirstLineId + n)))
        line->setText(text);
}

const std::wstring& cMessageBox::getText(int n)
{
    // Static, because the caller receives a reference that must outlive this call.
    static const std::wstring emptyWString;
    if (auto* line = dynamic_cast<guiText*>(findObject(kFirstLineId + n)))
        return line->getText();
    return emptyWString;
}
