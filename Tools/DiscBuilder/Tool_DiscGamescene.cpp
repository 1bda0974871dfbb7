#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <cmath>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"

namespace
{
typedef Tool_GamesceneWriter G_DiscGamescene;

constexpr u16 kusNodeClassification = 55, kusAttractorClassification = 58, kusSplineClassification = 60;
// The node flags of an active and of an inactive node (both valid).
constexpr u32 kuNodeActive = 0x80040000u, kuNodeInactive = 0x00040000u;
// The gamescene data's flags, by entry field, with their defaults.
const struct
{
	const char* m_szField;
	u32 m_uBit;
	bool m_bDefault;
} s_axBaseFlags[] = {
	{"crouch", 0x80000000u, true},
	{"stand", 0x40000000u, true},
	{"complete on departure", 0x20000000u, false},
	{"no actor collisions", 0x10000000u, false},
	{"no position test", 0x08000000u, false},
	{"follow ground", 0x04000000u, true},
	{"ignore combat", 0x02000000u, false},
};
constexpr u32 kuStopHere = 0x01000000u, kuNeverStopHere = 0x02000000u;
constexpr u32 kuRemainActiveAfterArrival = 0x80000000u;
const struct
{
	const char* m_szField;
	u32 m_uBit;
} s_axSplineFlags[] = {
	{"convoy", 0x80000000u},
	{"flee", 0x40000000u},
	{"backwards", 0x20000000u},
	{"orient from points", 0x10000000u},
	{"speed from animation", 0x04000000u},
	{"path finding", 0x02000000u},
};
// The last pause condition a link knows.
constexpr s64 kiLastPauseCondition = 3;

u32 Guid(const Tool_DiscValue& rxValue)
{
	const u32 uGuid = rxValue.U32();
	if (uGuid == 999)
		rxValue.Fail("999 stands for no entity");
	return uGuid;
}
u32 OptionalGuid(Tool_DiscObject& rxEntry, const char* szField)
{
	return rxEntry.Has(szField) ? Guid(rxEntry.Field(szField)) : 999u;
}

void SetVector(f32 (&rafOut)[3], const Kelvo_Vector_3& rv)
{
	rafOut[0] = rv.x;
	rafOut[1] = rv.y;
	rafOut[2] = rv.z;
}

// The gamescene data every node and link carries: its flags, the exit wait, the animation sequence,
// the exit conditions and the range from an actor that they may test.
G_DiscGamescene::Base ReadBase(Tool_DiscObject& rxEntry)
{
	G_DiscGamescene::Base xBase;
	xBase.m_uFlags = 0;
	for (const auto& rxFlag : s_axBaseFlags)
		if (rxEntry.Bool(rxFlag.m_szField, rxFlag.m_bDefault))
			xBase.m_uFlags |= rxFlag.m_uBit;
	xBase.m_fMinExitWait = rxEntry.F32("min wait", 0.0f);
	xBase.m_fMaxExitWait = rxEntry.F32("max wait", xBase.m_fMinExitWait);
	if (!(xBase.m_fMinExitWait >= 0.0f))
		rxEntry.Field("min wait").Fail("expected a wait of 0 s or more");
	if (!(xBase.m_fMaxExitWait >= xBase.m_fMinExitWait))
		rxEntry.Field("max wait").Fail("expected a wait no shorter than the min wait");
	xBase.m_uAnimationSequenceID = rxEntry.U32("sequence", 0xFFFFFFFFu);
	xBase.m_uExitConditions = rxEntry.U32("exit condition", 0);
	xBase.m_uRangeActorGuid = OptionalGuid(rxEntry, "range actor");
	xBase.m_fRangeFromActor = rxEntry.F32("range", 0.0f);
	return xBase;
}

// The fields of a node (an attractor's too): position, angles, the links leaving it, stop flags and
// message blocks, and the gamescene data.
G_DiscGamescene::GamesceneNode ReadNode(Tool_DiscObject& rxEntry)
{
	G_DiscGamescene::GamesceneNode xNode;
	SetVector(xNode.m_xNode.m_afPosition, rxEntry.Vector3("position"));
	if (rxEntry.Has("angles"))
		SetVector(xNode.m_afAngles, rxEntry.Vector3("angles"));
	for (const Tool_DiscValue& rxLink : rxEntry.Array("links"))
		xNode.m_xNode.m_auSplines.push_back(Guid(rxLink));
	if (rxEntry.Bool("stop", false))
		xNode.m_uFlags |= kuStopHere;
	if (rxEntry.Bool("never stop", false))
		xNode.m_uFlags |= kuNeverStopHere;
	xNode.m_usArrivalBlock = rxEntry.Has("arrival block") ? u16(rxEntry.Field("arrival block").Integer(0, 0xFFFE)) : 0xFFFF;
	xNode.m_usDepartureBlock =
		rxEntry.Has("departure block") ? u16(rxEntry.Field("departure block").Integer(0, 0xFFFE)) : 0xFFFF;
	xNode.m_xBase = ReadBase(rxEntry);
	return xNode;
}
} // namespace

// A gamescene node (classification 55, no client entity, version 0): see Disc/README.md.
void Tool_WriteDiscGamesceneNode(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	const G_DiscGamescene::GamesceneNode xNode = ReadNode(rxEntry);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusNodeClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscGamescene::GamesceneNodeRecord(xNode));
}

// A gamescene attractor (classification 58, no client entity, version 2 around the node's version 0).
void Tool_WriteDiscGamesceneAttractor(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	G_DiscGamescene::Attractor xAttractor;
	xAttractor.m_xNode = ReadNode(rxEntry);
	xAttractor.m_xNode.m_xNode.m_uFlags = rxEntry.Bool("active", true) ? kuNodeActive : kuNodeInactive;
	xAttractor.m_uTargetType = rxEntry.U32("target type", 0);
	xAttractor.m_uTargetGuid = OptionalGuid(rxEntry, "target");
	xAttractor.m_uTargetCondition = rxEntry.U32("target condition", 0);
	xAttractor.m_fTargetRange = rxEntry.F32("target range", 0.0f);
	xAttractor.m_fAttractionSpeed = rxEntry.F32("speed", 1.0f);
	if (!(xAttractor.m_fAttractionSpeed > 0.0f))
		rxEntry.Field("speed").Fail("expected a speed above 0");
	xAttractor.m_uAttractorFlags = rxEntry.Bool("stay active", false) ? kuRemainActiveAfterArrival : 0u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusAttractorClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscGamescene::AttractorRecord(xAttractor));
}

// A gamescene link (classification 60, no client entity, version 1): a spline through the "path"
// points from the node "from" to the node "to", walked at an even pace in "time" seconds. The curve's
// two extra control points continue the first and the last step; each point's distance along the
// link is the sum of the straight steps to it, and the speed graph holds the average speed.
void Tool_WriteDiscGamesceneSpline(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	G_DiscGamescene::GamesceneSpline xSpline;
	Tool_NodeWriter::Spline& rxPath = xSpline.m_xSpline;
	rxPath.m_uSourceNode = Guid(rxEntry.Field("from"));
	const Tool_DiscValue xTo = rxEntry.Field("to");
	rxPath.m_uTargetNode = Guid(xTo);
	if (rxPath.m_uTargetNode == rxPath.m_uSourceNode)
		xTo.Fail("expected a node other than \"from\"");

	std::vector<Kelvo_Vector_3> axPoints;
	for (const Tool_DiscValue& rxPoint : rxEntry.Field("path").Array(2, 1000))
		axPoints.push_back(rxPoint.Vector3());
	std::vector<f32> afDistances = {0.0f};
	for (size_t i = 1; i < axPoints.size(); ++i)
		afDistances.push_back(afDistances.back() + (axPoints[i] - axPoints[i - 1]).Magnitude());
	const f32 fLength = afDistances.back();
	if (!(fLength > 1e-3f))
		rxEntry.Field("path").Fail("expected a path of some length");
	const size_t uLast = axPoints.size() - 1;
	axPoints.insert(axPoints.begin(), axPoints[0] * 2.0f - axPoints[1]);
	axPoints.push_back(axPoints.back() * 2.0f - axPoints[uLast]);
	afDistances.push_back(fLength + (axPoints.back() - axPoints[axPoints.size() - 2]).Magnitude());

	rxPath.m_iCount = s32(axPoints.size());
	for (const Kelvo_Vector_3& rxPoint : axPoints)
		rxPath.m_afPoints.insert(rxPath.m_afPoints.end(), {rxPoint.x, rxPoint.y, rxPoint.z});
	for (size_t i = 2; i < axPoints.size(); ++i)
		rxPath.m_afOrientations.insert(rxPath.m_afOrientations.end(), {0.0f, 0.0f, 0.0f, 1.0f});
	rxPath.m_afDistances = afDistances;
	rxPath.m_fInverseTotalDistance = 1.0f / fLength;

	const f32 fTime = rxEntry.F32("time");
	if (!(fTime > 0.0f))
		rxEntry.Field("time").Fail("expected a time above 0");
	xSpline.m_fTotalTime = fTime;
	xSpline.m_iCount = 2;
	xSpline.m_afTable = {0.0f, 0.0f, 1.0f, fTime};
	xSpline.m_aucGraph = Tool_NodeWriter::GraphBlock(10003, {fLength / fTime});
	for (const auto& rxFlag : s_axSplineFlags)
		if (rxEntry.Bool(rxFlag.m_szField, false))
			xSpline.m_uFlags |= rxFlag.m_uBit;
	xSpline.m_uPauseCondition = rxEntry.Has("pause condition") ? u32(rxEntry.Field("pause condition").Integer(0, kiLastPauseCondition)) : 0u;
	xSpline.m_uPauseActor = OptionalGuid(rxEntry, "pause actor");
	xSpline.m_fPauseRange = rxEntry.F32("pause range", 0.0f);
	xSpline.m_xBase = ReadBase(rxEntry);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusSplineClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscGamescene::GamesceneSplineRecord(xSpline));
}
