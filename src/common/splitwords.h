// Splitting a text into its words, a helper kept beside the cheat commands that other code uses.
#pragma once

#include <string>
#include <vector>

// Appends the white-space separated words of the text, each as UTF-8, to out (which keeps what
// it held); returns out.
std::vector<std::string>& splitWords(std::vector<std::string>& out, const std::wstring& text);
