/*
 * Builds the stream records by nesting: a node's bytes go into an oriented node's and those into a
 * lift node's, while a spline holds a node and a lift spline holds a spline. Every record starts
 * with its own version word, so the versions of the layers vary independently. Each layer is
 * filled in a fresh chunk writer and passed through Body, which makes it ready to be appended to
 * the next one out.
 */
#include "Tools/Lib/Tool_NodeWriter.h"

namespace
{
typedef Tool_NodeWriter::Bytes Bytes;

// Leaves out the first eight bytes of the writer's data, so that a nested record brings only its
// own fields. The local copy makes both iterators come from one vector.
Bytes Body(const Tool_ChunkWriter& rxOut)
{
	const Bytes aucFile = rxOut.Data();
	return Bytes(aucFile.begin() + 8, aucFile.end());
}
void Put(Tool_ChunkWriter& rxOut, const Bytes& aucBytes) { rxOut.Bytes(aucBytes.data(), u32(aucBytes.size())); }
void Floats(Tool_ChunkWriter& rxOut, const std::vector<f32>& afValues)
{
	for (f32 f : afValues)
		rxOut.F32(f);
}
} // namespace

Bytes Tool_NodeWriter::NodeRecord(const Node& rxNode)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxNode.m_iVersion);
	// A version above 1 ends after this head, and a negative one after its version word.
	if (rxNode.m_iVersion > 0)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxNode.m_axEvents);
	if (rxNode.m_iVersion == 0 || rxNode.m_iVersion == 1)
	{
		// Bits 20 to 27 are replaced by the spline count: three splines turn 0x80040000 into
		// 0x80340000. The field holds eight bits, so the count agrees with the GUIDs below for up
		// to 255 splines.
		xOut.U32((rxNode.m_uFlags & ~0x0FF00000u) | (u32(rxNode.m_auSplines.size() & 0xFF) << 20));
		xOut.F32(rxNode.m_afPosition[0]).F32(rxNode.m_afPosition[1]).F32(rxNode.m_afPosition[2]);
		for (u32 uGuid : rxNode.m_auSplines)
			xOut.U32(uGuid);
	}
	return Body(xOut);
}

Bytes Tool_NodeWriter::OrientedNodeRecord(s32 iVersion, const Node& rxNode, const f32 (&afAngles)[3])
{
	Tool_ChunkWriter xOut;
	xOut.S32(iVersion);
	Put(xOut, NodeRecord(rxNode));
	if (iVersion == 0)
		xOut.F32(afAngles[0]).F32(afAngles[1]).F32(afAngles[2]);
	return Body(xOut);
}

Bytes Tool_NodeWriter::LiftNodeRecord(s32 iVersion, const Node& rxNode, const f32 (&afAngles)[3], u32 uLiftNodeFlags)
{
	Tool_ChunkWriter xOut;
	xOut.S32(iVersion);
	if (iVersion <= 0)
	{
		// The inner oriented node is fixed at version 0, so the angles are present whatever
		// version the node itself has.
		Put(xOut, OrientedNodeRecord(0, rxNode, afAngles));
		xOut.U32(uLiftNodeFlags);
	}
	return Body(xOut);
}

Tool_NodeWriter::Spline Tool_NodeWriter::StraightSpline(f32 fX0, u32 uSource, u32 uTarget)
{
	Spline xSpline;
	xSpline.m_uSourceNode = uSource;
	xSpline.m_uTargetNode = uTarget;
	xSpline.m_iCount = 4;
	xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, 0, 1};
	// With fX0 = 5 the x values are 4, 5, 6 and 7. Four points go with two orientations and three
	// distances.
	for (int i = 0; i < 4; ++i)
		xSpline.m_afPoints.insert(xSpline.m_afPoints.end(), {fX0 - 1.0f + f32(i), 0.0f, 0.0f});
	xSpline.m_afDistances = {0.0f, 1.0f, 2.0f};
	return xSpline;
}

Bytes Tool_NodeWriter::SplineRecord(const Spline& rxSpline)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxSpline.m_iVersion);
	if (rxSpline.m_iVersion == 0)
	{
		Put(xOut, NodeRecord(rxSpline.m_xNode));
		xOut.U32(rxSpline.m_uFlags).U32(rxSpline.m_uShareEndLink).U32(rxSpline.m_uSourceNode).U32(rxSpline.m_uTargetNode);
		xOut.F32(rxSpline.m_fInverseTotalDistance).S32(rxSpline.m_iCount);
		Floats(xOut, rxSpline.m_afOrientations);
		Floats(xOut, rxSpline.m_afPoints);
		Floats(xOut, rxSpline.m_afDistances);
	}
	return Body(xOut);
}

Bytes Tool_NodeWriter::GraphBlock(u32 uLead, const std::vector<f32>& afSamples, u32 uPoints)
{
	Tool_ChunkWriter xOut;
	xOut.U32(uLead);
	if (uLead >= 10002)
		xOut.U32(1);
	else
	{
		// Below 10000 the lead is itself the point count and uPoints is ignored. A lead of 10001
		// with two points puts 4 + 4 + 16 + 12 = 36 bytes before the sample count.
		const u32 uCount = uLead < 10000 ? uLead : uPoints;
		if (uLead >= 10000)
			xOut.U32(uCount);
		xOut.Fill(uCount * 8, 0x5A);
		if (uLead == 10001)
			xOut.Fill(12, 0xA5);
	}
	xOut.U32(u32(afSamples.size()));
	Floats(xOut, afSamples);
	return Body(xOut);
}

Bytes Tool_NodeWriter::LiftSplineRecord(const LiftSpline& rxLiftSpline)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxLiftSpline.m_iVersion);
	Put(xOut, SplineRecord(rxLiftSpline.m_xSpline));
	if (rxLiftSpline.m_iVersion <= 1)
	{
		xOut.U32(rxLiftSpline.m_uFlags);
		Put(xOut, rxLiftSpline.m_aucGraph);
		xOut.F32(rxLiftSpline.m_fTotalTime);
		if (rxLiftSpline.m_iVersion == 1)
			xOut.F32(rxLiftSpline.m_fDurationOverride);
		else
		{
			// Counts pairs, so six floats are stored as 3; the table's length must be even for the
			// count to cover it.
			xOut.U32(u32(rxLiftSpline.m_afOldTable.size() / 2));
			Floats(xOut, rxLiftSpline.m_afOldTable);
		}
	}
	return Body(xOut);
}

Bytes Tool_NodeWriter::LiftBlockRecord(const LiftBlock& rxBlock)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxBlock.m_uVersion).U32(rxBlock.m_uFlags).F32(rxBlock.m_fProgress).U32(rxBlock.m_uSpline);
	if (rxBlock.m_uVersion >= 1)
		xOut.U32(rxBlock.m_uGotoNode);
	if (rxBlock.m_uVersion >= 2)
		xOut.S32(rxBlock.m_iProxy);
	return Body(xOut);
}
