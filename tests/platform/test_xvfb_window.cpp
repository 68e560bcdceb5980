// Proves the X display set-up: a real SDL window opens on the Xvfb display the test command starts.
#include <SDL.h>
#include <gtest/gtest.h>

TEST(XvfbDisplay, OpensAWindowOnTheX11Driver)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
