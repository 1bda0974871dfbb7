#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Attractors.h"

#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Attractors, KELVO_CHUNK_ATTRACTORS);

namespace
{
// Type, radius, two nodes, ID and link count; then the normal and the flag word by version.
constexpr u32 kuLeastRecordBytes = 40;

u32 LeastRecordBytes(s32 iVersion) { return kuLeastRecordBytes + (iVersion >= 5 ? 12 : 0) + (iVersion >= 6 ? 4 : 0); }

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	const f32 x = rxCursor.ReadF32(), y = rxCursor.ReadF32();
	return Kelvo_Vector_3(x, y, rxCursor.ReadF32());
}
} // namespace

bool Kelvo_Chunk_Attractors::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "ATRT");
	if (!xBody.IsValid())
		return false;
	const s32 iVersion = Version;
	if (iVersion < kiOldestVersion)
		return xBody.Refuse("version %d is older than %d", iVersion, kiOldestVersion);
	Kelvo_Attractor_System* pxSystem = Kelvo_Attractor_System::s_pxInstance;
	if (!pxSystem)
		return xBody.Refuse("no attractor system is running");

	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	const u32 uNumLinks = rxCursor.ReadU32();
	const u8* pucLinks = rxCursor.TakeArray(uNumLinks, sizeof(u32));
	if (!pucLinks)
		return xBody.Refuse("its %u links do not fit its %u bytes", uNumLinks, xBody.GetSize());
	std::vector<u32> auLinks(uNumLinks);
	Kelvo_BE_Cursor xLinks(pucLinks, size_t(uNumLinks) * sizeof(u32));
	for (u32& ruLink : auLinks)
		ruLink = xLinks.ReadU32();

	const s32 iCount = rxCursor.ReadS32();
	if (rxCursor.Failed() || iCount < 0 || u64(iCount) * LeastRecordBytes(iVersion) > rxCursor.Remaining())
		return xBody.Refuse("its %d attractors do not fit its %u bytes", iCount, xBody.GetSize());

	// Every record is read and checked before the system takes any.
	std::vector<Kelvo_Attractor_Compiled> axAttractors(static_cast<size_t>(iCount));
	for (s32 i = 0; i < iCount; ++i)
	{
		Kelvo_Attractor_Compiled& rx = axAttractors[size_t(i)];
		rx.m_xType = rxCursor.ReadU32();
		rx.m_fRadius = rxCursor.ReadF32();
		rx.m_axNodes[0].m_xPosition = ReadVector(rxCursor);
		rx.m_axNodes[1].m_xPosition = ReadVector(rxCursor);
		rx.m_uID = rxCursor.ReadU32();
		rx.m_uNumLinks = rxCursor.ReadU32();
		if (rx.m_uNumLinks != 0)
		{
			const u32 uFirst = rxCursor.ReadU32();
			if (rxCursor.Ok() && u64(uFirst) + rx.m_uNumLinks > uNumLinks)
				return xBody.Refuse("attractor %d's %u links from %u run past its %u-entry link table", i, rx.m_uNumLinks, uFirst,
									uNumLinks);
			// The links' buffer moves to the system with its entries in place.
			rx.m_puLinks = auLinks.data() + uFirst;
		}
		if (iVersion >= 5)
			rx.m_xNormal = ReadVector(rxCursor);
		rx.m_uFlags = iVersion >= 6 ? rxCursor.ReadU32() : Kelvo_Attractor_Data::kuFlagEnabled;
		if (rxCursor.Failed())
			return xBody.Refuse("attractor %d of %d is cut short", i, iCount);
	}
	pxSystem->TakeLevelAttractors(std::move(auLinks), std::move(axAttractors));
	return true;
}
