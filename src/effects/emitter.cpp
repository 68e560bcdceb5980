// Emitters without a particle effect: state, emission point and transform only.
#include "effects/emitter.h"

// Keeps a clock, a state, a copied emission point and a matrix, and draws nothing. The clock runs
// until the stop flag is set; restart clears both.
cEmitter::cEmitter()
{
    m_matrix.setAxis(0.0f, 0.0f, 1.0f);
}

cEmitter::~cEmitter() = default;

bool cEmitter::update(float dt)
{
    if (m_stopped)
        return false;
    m_time += dt;
    return true;
}

void cEmitter::restart()
{
    m_state = 0;
    m_stopped = false;
    m_time = 0.0f;
    m_waitTime = 1.0f;
}

void cEmitter::draw(int) {}

void cEmitter::noop() {}

void cEmitter::setPosition(const Engine::cVector2* position)
{
    if (!position)
        m_position.reset();
    else if (m_position)
        *m_position = *position;
    else
        m_position = std::make_unique<Engine::cVector2>(*position);
}

void cEmitter::setTranslation(const Engine::cVector2& position)
{
    // Element (2, 3) is read back from the matrix and passed in again, so only x and y change.
    m_matrix.setTranslation(position.x, position.y, m_matrix.at(2, 3));
}
