#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

u32 Kelvo_Texture_Management::s_uCurResetGroup = 0;

void Kelvo_Texture_Management::Initialise() { s_uCurResetGroup = 3; }
void Kelvo_Texture_Management::Reset() {}
void Kelvo_Texture_Management::Shutdown() {}

int Kelvo_Texture_Management::AddTextureWithResetGroup(const char*, unsigned int, bool* pbNew)
{
	if (pbNew)
		*pbNew = false;
	return -1;
}

void Kelvo_Texture_Management::LoadTextures() {}
