// Whether the computer can reach a network at all: the settings' force_online value of the
// network section forces the answer, else the platform's interface list decides. Every caller
// that needs an internet connection asks this one function.
#pragma once

namespace Engine
{
    bool isNetworkPresent();
}
