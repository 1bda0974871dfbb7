/*
 * Registers the textures a level file names and builds the list that maps the file's indices to
 * registry indices. The names are walked twice: a dry run proves that they all fit, then a second
 * pass registers them. For older files the second pass also makes a material for each texture. A
 * refusal installs empty conversion lists in place of the current ones.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_TextureNames.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_TextureNames, KELVO_CHUNK_TEXTURENAMES);

namespace
{
// A padded string takes at least one 4-byte group.
constexpr size_t kuSmallestName = 4;
} // namespace

// The cursor is passed by value, so this walk leaves the caller's at the first name. Reading into
// a null string steps over a name without keeping it.
bool Kelvo_Chunk_TextureNames::NamesFit(Kelvo_BE_Cursor xBody) const
{
	// Rejects an impossible count before the loop starts: 40 bytes hold at most 10 names.
	if (NumberOfTextures < 0 || size_t(s32(NumberOfTextures)) > xBody.Remaining() / kuSmallestName)
		return false;
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xBody);
	for (s32 i = 0; i < NumberOfTextures; ++i)
		if (!xStream.ReadString(static_cast<Kelvo_String*>(nullptr)))
			return false;
	return true;
}

void Kelvo_Chunk_TextureNames::Refuse(int iFileHandle, const char* szWhy) const
{
	Kelvo_LogChunkFault(iFileHandle, "chunk TEXT: %d texture names refused: %s", s32(NumberOfTextures), szWhy);
	Kelvo_Texture_Management::NewConversionList(0);
	// The material list is replaced only for versions in which this chunk is the one that builds
	// it.
	if (Version < kiFirstVersionWithMaterials)
		Kelvo_Material_System::NewConversionList(0);
}

bool Kelvo_Chunk_TextureNames::Process(int iFileHandle)
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	if (!xBody.IsValid())
	{
		Refuse(iFileHandle, "the body cannot be read whole");
		return false;
	}
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	if (!NamesFit(xCursor))
	{
		Refuse(iFileHandle, "the names run past the end of the chunk");
		return false;
	}
	const bool bMakesMaterials = Version < kiFirstVersionWithMaterials;
	// The lists must exist before the loop, because AddTexture and CreateMaterial are given the
	// file-local index i.
	Kelvo_Texture_Management::NewConversionList(NumberOfTextures);
	if (bMakesMaterials)
		Kelvo_Material_System::NewConversionList(NumberOfTextures);
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
	for (s32 i = 0; i < NumberOfTextures; ++i)
	{
		Kelvo_String xName;
		// The result can be ignored, since NamesFit has already read the same names successfully.
		xStream.ReadString(&xName);
		const int iTexture = Kelvo_Texture_Management::AddTexture(xName.Buffer, i);
		if (bMakesMaterials)
		{
			const s32 iMaterial = Kelvo_Material_System::CreateMaterial(i);
			if (Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(iMaterial))
				pxMaterial->m_iTextureID[0] = iTexture;
		}
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
	return true;
}
