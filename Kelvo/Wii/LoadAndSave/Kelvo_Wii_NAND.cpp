#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"

void Kelvo_Wii_NAND::Initialise() {}
void Kelvo_Wii_NAND::Shutdown() {}
