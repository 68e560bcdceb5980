// cBuyBotConfirmation: the battle's notice that a hero tower needs a commander and none is free;
// a caption and "close_btn", which hides it.
#pragma once

#include "ui/templatedialog.h"

#include <string>

class guiButton;

class cBuyBotConfirmation : public cTemplateDialog
{
public:
    // "game/confirmation_buy_bot.xml", hidden (a missing file is traced: the notice never shows).
    cBuyBotConfirmation();
    void onLoaded() override;
    // The text the "caption" child had when the layout was read; empty without one.
    const std::wstring& getCaptionText() const { return m_captionText; }

private:
    static void onClose(guiButton* button);

    std::wstring m_captionText;
};
