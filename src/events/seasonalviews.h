// The battle's New Year view as the mission holds it (the Halloween evil view has its own file):
// a dialog of its own.
#pragma once

#include "events/newyear2014view.h"
