// Feeds the texture loader's checks arbitrary texture files (after the version word it checks
// itself), then binds what it accepted in every way a texture is bound, to the first and the last
// stage's maps; the sanitizers catch any size, level or palette index it let past the file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Fuzz/Fuzz_Folders.h"
#include "Host/GX/GX.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Kelvo_Texture_Management::Initialise();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize == 0 || uSize > 1u << 20)
		return 0;
	// The file image exactly as long as the input, where a loaded texture keeps it.
	void* pvFile = Kelvo_Wii_MEM2::Allocate(u32(uSize), false);
	if (!pvFile)
		return 0;
	std::memcpy(pvFile, pucData, uSize);
	Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[0] = pvFile;
	if (!Kelvo_GX_Texture_Management::CreateTextureObjects(0, u32(uSize), "fuzz", 0))
	{
		Kelvo_GX_Texture_Management::s_apxTexturePaletteStorage[0] = nullptr;
		Kelvo_Wii_MEM2::Free(pvFile);
		return 0;
	}
	static u8 s_aucPalette[512];
	GXTlutObj xTlut;
	GXInitTlutObj(&xTlut, s_aucPalette, GX_TL_RGB565, 256);
	for (int iMap : {0, 3})
	{
		Kelvo_GX_Texture_Management::SetTextureIndex(iMap, 0);
		Kelvo_GX_Texture_Management::SetTextureIndexTLUT(iMap, 0, xTlut);
		Kelvo_GX_Texture_Management::SetTextureIndexUnfiltered(iMap, 0);
	}
	Kelvo_GX_Texture_Management::DestroyTextureObjects(0);
	return 0;
}
