// The kinds of e-mail the platform can compose for the player, by name: "subscribe",
// "tellafriend" and "support" (the text constants of common/utils.h).
#pragma once

// The platform reports a sent mail by its kind's name (exact, case-sensitive); an unknown name
// does nothing.
void onMailSent(const char* name);
