#include "Tools/Lib/Tool_AttractorChunkWriter.h"

namespace
{
void WriteVector(Tool_ChunkWriter& rxOut, const Kelvo_Vector_3& v) { rxOut.F32(v.x).F32(v.y).F32(v.z); }
} // namespace

void Tool_AttractorChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_Attractor>& axAttractors, s32 iVersion,
									  const std::vector<u32>& auLinks)
{
	rxOut.Begin("ATRT", iVersion, 0).U32(u32(auLinks.size()));
	for (u32 u : auLinks)
		rxOut.U32(u);
	rxOut.S32(s32(axAttractors.size()));
	for (const Tool_Attractor& rx : axAttractors)
	{
		rxOut.U32(rx.m_uType).F32(rx.m_fRadius);
		WriteVector(rxOut, rx.m_axNodes[0]);
		WriteVector(rxOut, rx.m_axNodes[1]);
		rxOut.U32(rx.m_uID).U32(rx.m_uNumLinks);
		if (rx.m_uNumLinks != 0)
			rxOut.U32(rx.m_uFirstLink);
		if (iVersion >= 5)
			WriteVector(rxOut, rx.m_xNormal);
		if (iVersion >= 6)
			rxOut.U32(rx.m_uFlags);
	}
	if (iVersion >= 4)
		rxOut.S32(0);
	rxOut.U32(0);
	for (int i = 0; i < 6; ++i)
		rxOut.F32(0.0f);
	rxOut.End();
}
