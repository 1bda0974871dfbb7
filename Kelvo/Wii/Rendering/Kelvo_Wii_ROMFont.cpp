#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"

void Kelvo_Wii_ROMFont::Initialise() {}
