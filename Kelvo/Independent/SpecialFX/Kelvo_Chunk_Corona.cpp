/*
 * Loads static coronas in two passes: the records are decoded into a temporary vector, then copied
 * into slots the corona handler allocates. The version decides which extra bytes are present, so
 * MinimumRecordBytes and ReadRecord have to change together.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Chunk_Corona.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Corona, KELVO_CHUNK_CORONA);

namespace
{
constexpr u32 kuFieldBytes = 48; // colour, radius, texture, position, direction, flags

// The fewest bytes a record of the version takes (its name at least one padded group).
u32 MinimumRecordBytes(s32 iVersion)
{
	// A version 3 record takes at least 48 + 12 + 4 + 4 = 68 bytes.
	return kuFieldBytes + (iVersion >= 1 ? 12 : 0) + (iVersion >= 2 ? 4 : 0) + (iVersion >= 3 ? 4 : 0);
}

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// x and y are read in their own statement because the order in which function arguments are
	// evaluated is not fixed.
	const f32 x = rxCursor.ReadF32(), y = rxCursor.ReadF32();
	return Kelvo_Vector_3(x, y, rxCursor.ReadF32());
}

void ReadRecord(Kelvo_BE_Cursor& rxCursor, s32 iVersion, Kelvo_StaticCorona& rxRecord)
{
	if (iVersion >= 1)
		rxCursor.Skip(12);
	rxRecord.m_fRed = rxCursor.ReadF32();
	rxRecord.m_fGreen = rxCursor.ReadF32();
	rxRecord.m_fBlue = rxCursor.ReadF32();
	rxRecord.m_fRadius = rxCursor.ReadF32();
	rxRecord.m_iTextureID = rxCursor.ReadS32();
	rxRecord.m_xPosition = ReadVector(rxCursor);
	rxRecord.m_xDirection = ReadVector(rxCursor);
	rxRecord.m_uFlags = rxCursor.ReadU32();
	if (iVersion >= 2)
	{
		char acName[64];
		u32 uLength = 0, uGroups = 0;
		// The name is read only to bring the cursor to what follows it; a bad one fails the
		// cursor, which Process checks after each record.
		if (!Kelvo_ReadPaddedString(acName, sizeof(acName), [&](u8* pucGroup) { return rxCursor.ReadBytes(pucGroup, 4); },
									uLength, uGroups))
			rxCursor.Fail();
	}
	if (iVersion >= 3)
		rxCursor.Skip(4);
}
} // namespace

bool Kelvo_Chunk_Corona::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "CRNA");
	if (!xBody.IsValid())
		return false;
	const s32 iVersion = Version, iCount = m_iNumberOfCoronas;
	const u32 uLead = iVersion > 0 ? 4 : 0;
	// The size is compared with the lead first so that the subtraction cannot wrap, and the
	// product is taken in 64 bits so that a huge count cannot overflow. Two version 3 records need
	// 4 + 136 bytes.
	if (iCount < 0 || xBody.GetSize() < uLead || u64(iCount) * MinimumRecordBytes(iVersion) > xBody.GetSize() - uLead)
		return xBody.Refuse("its %d coronas do not fit its %u bytes", iCount, xBody.GetSize());

	// Every record is read before any is applied, so that a record cut short applies none.
	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	rxCursor.Skip(uLead);
	std::vector<Kelvo_StaticCorona> axRecords(static_cast<size_t>(iCount));
	for (Kelvo_StaticCorona& rxRecord : axRecords)
	{
		ReadRecord(rxCursor, iVersion, rxRecord);
		// The size check above counted one group a name, so longer names can still run past the
		// end.
		if (rxCursor.Failed())
			return xBody.Refuse("corona %d of %d is cut short", s32(&rxRecord - axRecords.data()), iCount);
	}

	Kelvo_StaticCorona_Handler& rxHandler = Kelvo_StaticCorona_System::s_xHandler;
	const s32 iFirst = rxHandler.AllocateOnLoad(iCount);
	for (s32 i = 0; i < iCount; ++i)
	{
		Kelvo_StaticCorona* pxCorona = rxHandler.GetCorona(iFirst + i);
		if (!pxCorona)
			break; // the array could not grow: the records are skipped
		const Kelvo_StaticCorona& rxRecord = axRecords[size_t(i)];
		pxCorona->m_fRed = rxRecord.m_fRed;
		pxCorona->m_fGreen = rxRecord.m_fGreen;
		pxCorona->m_fBlue = rxRecord.m_fBlue;
		pxCorona->m_fRadius = rxRecord.m_fRadius;
		// Turns the file's own texture index into the loaded texture's; -1 is kept as no texture.
		pxCorona->m_iTextureID = rxRecord.m_iTextureID != -1 ? Kelvo_Texture_Management::ConvertIndex(rxRecord.m_iTextureID) : -1;
		pxCorona->m_xPosition = rxRecord.m_xPosition;
		pxCorona->m_xDirection = rxRecord.m_xDirection;
		pxCorona->m_uFlags = rxRecord.m_uFlags;
		// Called last, once all the fields it may draw on are set.
		pxCorona->UpdateCorona();
	}
	return true;
}
