// Fog on this platform: the graphics layer draws none, so the parameters are only kept.
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"

void Kelvo_Fog::Platform_UpdateForNewParameters() {}

void Kelvo_Fog::Platform_Render() {}
