#include "Tools/Lib/Tool_GameObjectWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
std::vector<u8> Joined(std::vector<u8> aucFirst, const std::vector<u8>& aucSecond)
{
	aucFirst.insert(aucFirst.end(), aucSecond.begin(), aucSecond.end());
	return aucFirst;
}
} // namespace

std::vector<u8> Tool_GameObjectWriter::WritePhysicsObject(u32 uVersion, const PhysicsObject& rxObject, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	if (uVersion >= 2)
		xOwn.F32(rxObject.m_fAlpha);
	if (uVersion >= 3)
		xOwn.U32(rxObject.m_uFlags);
	const std::vector<u8> aucBases = Tool_PhysicalObjectWriter::WriteGamePhysicsObject(
		rxBases.m_xBlock, rxBases.m_uGameVersion, rxBases.m_xGame, rxBases.m_uRecordVersion, rxBases.m_xRecord);
	return Joined(Joined(xVersion.Body(), aucBases), xOwn.Body());
}

std::vector<u8> Tool_GameObjectWriter::WriteUsableObject(u32 uVersion, const UsableObject& rxObject, const Bases& rxBases)
{
	Tool_ChunkWriter xVersion, xOwn;
	xVersion.U32(uVersion);
	if (uVersion >= 3)
		xOwn.U32(rxObject.m_uFlags).U32(rxObject.m_uPriority);
	if (uVersion >= 5)
		xOwn.U32(u32(rxObject.m_iType));
	return Joined(Joined(xVersion.Body(), WritePhysicsObject(rxObject.m_uPhysicsVersion, rxObject.m_xPhysics, rxBases)),
				  xOwn.Body());
}
