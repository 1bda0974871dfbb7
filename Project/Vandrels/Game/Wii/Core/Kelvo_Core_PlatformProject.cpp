// The game's halves of the engine's platform start-up.
#include "Kelvo/Independent/Core/Kelvo_Core.h"

// The game's view set-up (screen aspect, viewing area, the engine camera's field of view) comes with
// the engine camera.
void Kelvo_Core::PlatformProject_EarlyInitialise() {}

// Loads the game's three font texture files and the platform menu text; they come with the font and
// texture systems.
void Kelvo_Core::PlatformProject_LateInitialise() {}
