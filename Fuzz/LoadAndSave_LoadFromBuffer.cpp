// Feeds the save-block loader arbitrary blocks as they could come back from flash: the structure
// check and every chunk reader behind it. The level is not reset first, so the loader runs without
// the engine's systems; the sanitizers catch any read out of bounds.
#include <cstddef>
#include <cstdint>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 20)
		return 0;
	Kelvo_StaticSaveBlock xBlock{u32(uSize)};
	xBlock.Clear(false);
	xBlock.AddData(pucData, int(uSize));
	Kelvo_LoadAndSave::LoadFromBuffer(xBlock, false);
	return 0;
}
