// The step bookkeeping of a live hint.
#include "common/tutorial.h"

#include "common/gamestate.h"
#include "common/tutorialmanager.h"

cTutorial::cTutorial(int id, Engine::iXML* config) : m_id(id), m_config(config)
{
}

void cTutorial::setStep(int step)
{
    // Done can come before finished: with 3 steps and done step 2, step 2 is recorded while the
    // hint stays live until step 3.
    if (step >= m_doneStep)
        if (cTutorialManager* manager = getTutorialManager())
            manager->setDone(m_id, true);
    m_step = step;
    m_stepTime = 0.0f;
}

void cTutorial::setStepCount(int count)
{
    m_stepCount = count;
    // The done step starts at 1, so it follows the count only after being set to 0.
    if (m_doneStep == 0)
        m_doneStep = count;
}
