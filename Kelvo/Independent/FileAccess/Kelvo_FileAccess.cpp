#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

void Kelvo_FileAccess::Initialise() {}
void Kelvo_FileAccess::Shutdown() {}
