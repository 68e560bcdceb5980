// User ids of other players: a kind number, "_", then the id on its network.
#pragma once

#include <string>

// The id after the first "_" (one white-space delimited word); empty when the uid has no "_" or
// begins with it.
std::string stripUidPrefix(const std::string& uid);
