// The roulette tests' set-up: the default content (or a wheel and chests written by the test),
// the dialog manager on the real device, and a game state over the profile in the case's folder.
#pragma once

#include "mainmenutestkit.h"

#include "controls/suppliescontrol.h"
#include "random.h"
#include "shop/roulette/prize.h"
#include "shop/roulette/roulettemodel.h"
#include "shop/roulette/rouletteview.h"

#include <string>

namespace roulettetest
{
    using namespace mainmenutest;

    constexpr float kStep = 1.0f / 60.0f;
    constexpr int kNewbyChest = 6;

    class RouletteTest : public MainMenuTest
    {
    protected:
        // The default content with the roulette's files, optionally replaced by the test's.
        void begin(const std::string& layout = "", const std::string& prizes = "")
        {
            copyGameData("shop");
            if (!layout.empty())
                writeData("shop/roulette/roulette.xml", layout);
            if (!prizes.empty())
                writeData("shop/roulette/chests_and_prizes.xml", prizes);
            startContent();
            startState();
            Engine::srand15(1234);
        }

        // Runs the model until its spin ends; the steps taken, or -1 when it never ends.
        int spinOut(cRouletteModel& model, int maxSteps = 60 * 30)
        {
            for (int i = 0; i < maxSteps; ++i)
            {
                if (!model.isSpinning())
                    return i;
                model.update(kStep);
            }
            return model.isSpinning() ? -1 : maxSteps;
        }

        static int prizeCount(const cRouletteModel& model)
        {
            int count = 0;
            for (const auto& sector : model.getSectors())
                count += sector->prize ? 1 : 0;
            return count;
        }
    };
}
