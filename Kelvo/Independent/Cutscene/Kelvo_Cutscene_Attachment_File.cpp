// The CTAT records of the six attachment kinds, in both directions.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Corona.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Entity.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_PFX.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkReader.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkWriter.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

namespace
{
// Gives a string without a buffer an empty one, and leaves a string that has a buffer alone.
void BlankIfUnnamed(Kelvo_String& rxString)
{
	if (!rxString.Buffer)
		rxString = "";
}
} // namespace

// Not const because it fills in null strings. The write methods are const and write the strings as
// they stand.
u32 Kelvo_Cutscene_Attachment::GetChunkSize()
{
	BlankIfUnnamed(m_xMarkerName);
	BlankIfUnnamed(m_xName);
	// The 8 bytes are the ID and the flags, 4 each. The sum has to match what WriteRecord puts
	// out, so a field added there must be counted here or in KindPartSize.
	return 8 + Kelvo_Cutscene_StringSize(m_xMarkerName) + Kelvo_Cutscene_StringSize(m_xName) + KindPartSize();
}

bool Kelvo_Cutscene_Attachment::LoadFromChunk(const Kelvo_Chunk_CutsceneAttachment* pxHeader,
											  Kelvo_Cutscene_ChunkReader& rxIn)
{
	rxIn.String(m_xMarkerName);
	// A version 0 record goes from the marker name straight to the kind's part. Name, ID and flags
	// then keep their present values, which on a new attachment are no name, 0 and active at
	// start.
	if (pxHeader->Version >= 1)
	{
		rxIn.String(m_xName);
		m_uID = rxIn.U32();
		m_uFlags = rxIn.U32();
	}
	LoadKindPart(rxIn);
	// Read errors are checked once, at the end. On false some members may already have been
	// overwritten, so the attachment should not be taken as unchanged.
	return rxIn.Ok();
}

// Both save paths go through here, which keeps their layouts the same. The order has to stay that
// of LoadFromChunk for version 1 and later.
void Kelvo_Cutscene_Attachment::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.String(m_xMarkerName);
	rxOut.String(m_xName);
	rxOut.U32(m_uID);
	rxOut.U32(m_uFlags);
	WriteKindPart(rxOut);
}

void Kelvo_Cutscene_Attachment::SaveToChunk(char*& rpcCursor) const
{
	Kelvo_Cutscene_BufferWriter xOut(rpcCursor);
	WriteRecord(xOut);
}

void Kelvo_Cutscene_Attachment::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_Cutscene_StreamWriter xOut(rxStream);
	WriteRecord(xOut);
}

// Two 4-byte indexes, skin and animation.
u32 Kelvo_Cutscene_Attachment_Hierarchy::KindPartSize() { return 8; }

void Kelvo_Cutscene_Attachment_Hierarchy::LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_iSkinID = rxIn.S32();
	m_iAnimID = rxIn.S32();
}

void Kelvo_Cutscene_Attachment_Hierarchy::WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.S32(m_iSkinID);
	rxOut.S32(m_iAnimID);
}

u32 Kelvo_Cutscene_Attachment_Shape::KindPartSize() { return 4; }

void Kelvo_Cutscene_Attachment_Shape::LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn)
{
	// Read into a local first, so that a record cut short does not set a shape from a bad value.
	const u32 uShape = rxIn.U32();
	if (rxIn.Ok())
		m_xShapeInstance.SetShape(uShape);
}

void Kelvo_Cutscene_Attachment_Shape::WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	// The hash is taken from the instance itself; there is no separate copy of the value that was
	// loaded.
	rxOut.U32(m_xShapeInstance.m_uShapeHashID);
}

// Not const for the same reason as GetChunkSize: a null name is made empty before it is measured.
u32 Kelvo_Cutscene_Attachment_Actor::KindPartSize()
{
	BlankIfUnnamed(m_xAttachedActorName);
	return Kelvo_Cutscene_StringSize(m_xAttachedActorName);
}

void Kelvo_Cutscene_Attachment_Actor::LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) { rxIn.String(m_xAttachedActorName); }

void Kelvo_Cutscene_Attachment_Actor::WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.String(m_xAttachedActorName);
}

// Only the GUID is stored; the classification is looked up again in Initialise.
u32 Kelvo_Cutscene_Attachment_Entity::KindPartSize() { return 4; }

void Kelvo_Cutscene_Attachment_Entity::LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) { m_uEntityGUID = rxIn.U32(); }

void Kelvo_Cutscene_Attachment_Entity::WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const { rxOut.U32(m_uEntityGUID); }

// Six 4-byte values: three colours, the size, the flags and the texture index, 6 * 4 = 24.
u32 Kelvo_Cutscene_Attachment_Corona::KindPartSize() { return 24; }

// The texture word is an index local to the file: it is converted for drawing and kept as it was read
// for writing the record again.
void Kelvo_Cutscene_Attachment_Corona::LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn)
{
	m_fRed = rxIn.F32();
	m_fGreen = rxIn.F32();
	m_fBlue = rxIn.F32();
	m_fSize = rxIn.F32();
	m_uCoronaFlags = rxIn.U32();
	const s32 iTexture = rxIn.S32();
	// The colours, size and flags are already assigned by now, but both texture members keep their
	// old values when the record is cut short.
	if (!rxIn.Ok())
		return;
	// -1 stands for no texture and must not be converted; HandleActiveStatusChange makes no corona
	// for it.
	m_iTextureID = iTexture == -1 ? -1 : Kelvo_Texture_Management::ConvertIndex(iTexture);
	m_iTextureIDForSave = iTexture;
}

void Kelvo_Cutscene_Attachment_Corona::WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.F32(m_fRed);
	rxOut.F32(m_fGreen);
	rxOut.F32(m_fBlue);
	rxOut.F32(m_fSize);
	rxOut.U32(m_uCoronaFlags);
	// Writes the index as it was read, not the converted one. If the file held 3 and ConvertIndex
	// gave 41, then 41 is used for drawing and 3 is written back. Code that changes m_iTextureID
	// alone does not change the saved record.
	rxOut.S32(m_iTextureIDForSave);
}

// One 4-byte template hash, read and written without conversion.
u32 Kelvo_Cutscene_Attachment_PFX::KindPartSize() { return 4; }

void Kelvo_Cutscene_Attachment_PFX::LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) { m_uEffectTemplateHash = rxIn.U32(); }

void Kelvo_Cutscene_Attachment_PFX::WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.U32(m_uEffectTemplateHash);
}
