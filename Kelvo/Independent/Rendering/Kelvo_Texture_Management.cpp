#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"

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
bool Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup(const char* szFile, u32 uResetGroup)
{
	const u32 uPreviousGroup = s_uCurResetGroup;
	const bool bChangeGroup = uResetGroup != uPreviousGroup;
	if (bChangeGroup)
	{
		LoadTextures();
		s_uCurResetGroup = uResetGroup;
	}
	const bool bLoaded = Kelvo_ChunkLoading_System::LoadKelvoFile(szFile, nullptr);
	if (bChangeGroup)
	{
		LoadTextures();
		s_uCurResetGroup = uPreviousGroup;
	}
	return bLoaded;
}
