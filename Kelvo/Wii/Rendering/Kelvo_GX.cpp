#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

volatile bool Kelvo_GX::s_bResetHasBeenPressed = false;
bool Kelvo_GX::s_bFatalError = false;
