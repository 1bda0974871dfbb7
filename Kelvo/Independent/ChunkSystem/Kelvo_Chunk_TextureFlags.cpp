/*
 * Applies a list of flag words to the textures, and in version 0 also to the materials, of the
 * level file being loaded. The whole array is checked before the first word is applied.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_TextureFlags.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_TextureFlags, KELVO_CHUNK_TEXTUREFLAGS);

bool Kelvo_Chunk_TextureFlags::Process(int iFileHandle)
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	// The sign is tested before the cast to size_t; TakeArray serves only as the bounds check.
	if (!xBody.IsValid() || NumberOfTextures < 0 || !xCursor.TakeArray(size_t(s32(NumberOfTextures)), sizeof(u32)))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk TXFL: %d flag words refused: they do not fit the chunk",
							s32(NumberOfTextures));
		return false;
	}
	// A fresh cursor returns to the first word, as the check has consumed the array.
	xCursor = xBody.GetCursor();
	for (s32 i = 0; i < NumberOfTextures; ++i)
	{
		u32 uFlags = xCursor.ReadU32();
		if (uFlags == 0)
			continue;
		if (Version == 0)
		{
			if (Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(Kelvo_Material_System::ConvertIndex(i)))
				pxMaterial->m_uMaterialFlags |= uFlags & kuMaterialBits;
			// Cleared even when no material was found. In version 0 the word 0x10C gives 0x004 to
			// the material and leaves 0x108 for the texture.
			uFlags &= ~kuMaterialBits;
		}
		Kelvo_Texture_Management::AddTextureFlags(i, uFlags);
	}
	return true;
}
