#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

void Kelvo_Wii_Bink::PlayFMV(const char*, u32) {}
