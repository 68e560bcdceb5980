// Device state setters that read the state first and write it only when it differs, as every
// state change of the graphics device does.
#pragma once

#include "device/device.h"

#include <cstdint>

namespace Engine
{
    // Sets a render state when its value differs.
    void changeRenderState(iDevice& device, eRenderState state, uint32_t value);
    // Sets a texture-stage state when its value differs.
    void changeStageState(iDevice& device, uint32_t stage, eTextureStageState state, uint32_t value);
    // Sets the stage texture when it differs.
    void changeTexture(iDevice& device, uint32_t stage, iTexture* texture);

    // The enum forms.
    inline void changeRenderState(iDevice& device, eRenderState state, bool value) { changeRenderState(device, state, value ? 1u : 0u); }
    template <class E>
    void changeRenderState(iDevice& device, eRenderState state, E value) { changeRenderState(device, state, static_cast<uint32_t>(value)); }
    template <class E>
    void changeStageState(iDevice& device, uint32_t stage, eTextureStageState state, E value) { changeStageState(device, stage, state, static_cast<uint32_t>(value)); }
}
