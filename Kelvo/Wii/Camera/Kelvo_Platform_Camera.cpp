#include "Kelvo/Independent/Camera/Kelvo_Camera.h"

// The console's clip distances, in metres.
f32 Kelvo_Camera::Platform_GetFarClip() { return 2000.0f; }
f32 Kelvo_Camera::Platform_GetNearClip() { return 0.25f; }
