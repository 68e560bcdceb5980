// The pictures named by web addresses (the friends' and the senders' avatars, the tournament
// players' pictures): the engine's image loader fetches them. The shell makes it with the online
// services, steps it every frame and deletes it at shut-down; without it every web texture stays
// empty and its sprite shows its placeholder.
#pragma once

// Makes the image loader when none exists.
void startWebPictures();
// The loader's frame: sends what is due and hands finished pictures to their textures.
void updateWebPictures(float dt);
// Deletes the loader made by startWebPictures; its transfers go unanswered.
void stopWebPictures();
