// The tracking person.
#include "tournament/trackingperson.h"

#include "gfx/gfxfont.h"
#include "gfx/gfxwebsprite.h"

cTrackingPerson::cTrackingPerson(Engine::iXML*, const std::string&) {}
cTrackingPerson::~cTrackingPerson() = default;
void cTrackingPerson::start() {}
void cTrackingPerson::setScore(int) {}
void cTrackingPerson::draw() {}
void cTrackingPerson::setAvatarUrl(const std::string&) {}
void cTrackingPerson::showProgress(float) {}
