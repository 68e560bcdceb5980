// cSlotAvailability: a small notice that tells at which level a hero deck slot becomes
// available; "close_btn" closes it. Nothing in the battle shows it on its own.
#pragma once

#include "ui/templatedialog.h"

class guiButton;
class guiText;

class cSlotAvailability : public cTemplateDialog
{
public:
    // "game/slot_availability_view.xml" (a missing file is traced: the notice never shows).
    cSlotAvailability();
    void onLoaded() override;
    // The level number into "level_txt", then shown.
    void showLevel(int level);
    guiText* getLevelText() const { return m_levelText; }

private:
    static void onClose(guiButton* button);

    guiText* m_levelText = nullptr;
};
