// Starting and stopping the social layer: the desktop social-network component with the game's
// delegate, and the social service over it. Both exist only while the online services run.
#pragma once

class cFacebookComponent;

// Makes the component and the service when the online services are started and they do not
// exist yet; answers whether the service exists afterwards.
bool startSocialLayer();
// Deletes the service, then the component (with its delegate); nothing when they do not exist.
void stopSocialLayer();
// The component the layer made, or null.
cFacebookComponent* getSocialComponent();
