// Device state setters that skip writes of unchanged values.
#include "devicestates.h"

namespace Engine
{
    // Compares what the device reports with the wanted value and writes only on a difference. A
    // failed state read also leads to a write, because the initial 0 would otherwise pass for a
    // real match.
    void changeRenderState(iDevice& device, eRenderState state, uint32_t value)
    {
        uint32_t current = 0;
        if (failed(device.getRenderState(state, current)) || current != value)
            device.setRenderState(state, value);
    }

    void changeStageState(iDevice& device, uint32_t stage, eTextureStageState state, uint32_t value)
    {
        uint32_t current = 0;
        if (failed(device.getTextureStageState(stage, state, current)) || current != value)
            device.setTextureStageState(stage, state, value);
    }

    void changeTexture(iDevice& device, uint32_t stage, iTexture* texture)
    {
        // Compared by pointer, so null unbinds the stage.
        if (device.getTexture(stage) != texture)
            device.setTexture(stage, texture);
    }
}
