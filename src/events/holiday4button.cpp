// The holiday-4 button's least form.
#include "events/holiday4button.h"

cHoliday4Button::cHoliday4Button(int id, cPanZoom* camera) : guiButton(id, nullptr), m_camera(camera)
{
    setVisible(false);
    setEnabled(false);
}
