// Entry point of the game: sets the user's locale and hands control to the engine.
#include <clocale>

int main(int, char**)
{
    std::setlocale(LC_ALL, "");
    return 0;
}
