/*
 * Turns gamescene objects into stream bytes. Each method fills a local Tool_ChunkWriter, and
 * nested records, built first as byte vectors here or in Tool_NodeWriter, are copied in by Put.
 * Where a record takes a version, it decides which fields appear, and one outside the handled
 * range cuts the record short. Vectors are written at their real size while their counts come from
 * separate members, so the caller must keep the two in step for a well-formed record.
 */
#include "Tools/Lib/Tool_GamesceneWriter.h"

namespace
{
typedef Tool_GamesceneWriter::Bytes Bytes;

// data() of an empty vector may be null, so an empty record adds nothing and makes no call.
void Put(Tool_ChunkWriter& rxOut, const Bytes& aucBytes)
{
	if (!aucBytes.empty())
		rxOut.Bytes(aucBytes.data(), u32(aucBytes.size()));
}
// Takes fixed arrays and vectors alike; the length comes from the argument, and no count is
// written.
template <class Floats> void PutFloats(Tool_ChunkWriter& rxOut, const Floats& afValues)
{
	for (f32 f : afValues)
		rxOut.F32(f);
}
} // namespace

// Fixed at version 2: ten words, 40 bytes.
Bytes Tool_GamesceneWriter::BaseRecord(const Base& rxBase)
{
	Tool_ChunkWriter xOut;
	xOut.S32(2).U32(rxBase.m_uFlags).F32(rxBase.m_fMinExitWait).F32(rxBase.m_fMaxExitWait);
	xOut.F32(rxBase.m_fSpecialActionChance).F32(rxBase.m_fRangeFromActor).U32(rxBase.m_uRangeActorGuid);
	xOut.U32(rxBase.m_uAnimationSequenceID).U32(rxBase.m_uExitConditions).U32(rxBase.m_uSpecialAction);
	return xOut.Body();
}

Bytes Tool_GamesceneWriter::GamesceneNodeRecord(const GamesceneNode& rxNode)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxNode.m_iVersion);
	Put(xOut, Tool_NodeWriter::OrientedNodeRecord(0, rxNode.m_xNode, rxNode.m_afAngles));
	Put(xOut, BaseRecord(rxNode.m_xBase));
	// This part is 32 bytes: seven words, then two 16-bit blocks that share the last word.
	if (rxNode.m_iVersion == 0)
	{
		xOut.U32(rxNode.m_uFlags).F32(rxNode.m_fCoverClockwise).F32(rxNode.m_fCoverAnticlockwise);
		xOut.F32(rxNode.m_fShoveX).F32(rxNode.m_fShoveY).U32(rxNode.m_uShoveType).U32(rxNode.m_uCurrentActor);
		xOut.U16(rxNode.m_usArrivalBlock).U16(rxNode.m_usDepartureBlock);
	}
	return xOut.Body();
}

Bytes Tool_GamesceneWriter::AttractorRecord(const Attractor& rxAttractor)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxAttractor.m_iVersion);
	if (rxAttractor.m_iVersion >= 0 && rxAttractor.m_iVersion <= 2)
	{
		Put(xOut, GamesceneNodeRecord(rxAttractor.m_xNode));
		xOut.U32(rxAttractor.m_uTargetType).U32(rxAttractor.m_uTargetGuid).U32(rxAttractor.m_uTargetCondition);
		xOut.F32(rxAttractor.m_fTargetRange);
		// The speed goes before the flags, although the flags came in an earlier version. After
		// the nested node this gives 16 bytes in version 0, 20 in version 1 and 24 in version 2.
		if (rxAttractor.m_iVersion == 2)
			xOut.F32(rxAttractor.m_fAttractionSpeed);
		if (rxAttractor.m_iVersion >= 1)
			xOut.U32(rxAttractor.m_uAttractorFlags);
	}
	return xOut.Body();
}

Bytes Tool_GamesceneWriter::GamesceneSplineRecord(const GamesceneSpline& rxSpline)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxSpline.m_iVersion);
	if (rxSpline.m_iVersion == 0 || rxSpline.m_iVersion == 1)
	{
		Put(xOut, Tool_NodeWriter::SplineRecord(rxSpline.m_xSpline));
		if (rxSpline.m_iVersion == 1)
			Put(xOut, BaseRecord(rxSpline.m_xBase));
		xOut.U32(rxSpline.m_uFlags).U32(rxSpline.m_uPauseCondition);
		// A zero condition leaves out both fields, so all that follows moves up by 8 bytes.
		if (rxSpline.m_uPauseCondition != 0)
			xOut.U32(rxSpline.m_uPauseActor).F32(rxSpline.m_fPauseRange);
		Put(xOut, rxSpline.m_aucGraph);
		xOut.F32(rxSpline.m_fTotalTime).S32(rxSpline.m_iCount);
		PutFloats(xOut, rxSpline.m_afTable);
	}
	return xOut.Body();
}

Bytes Tool_GamesceneWriter::CoverpointRecord(const Coverpoint& rxCoverpoint)
{
	Tool_ChunkWriter xOut;
	const s32 iVersion = rxCoverpoint.m_iVersion;
	xOut.S32(iVersion);
	Put(xOut, Tool_NodeWriter::OrientedNodeRecord(0, rxCoverpoint.m_xNode, rxCoverpoint.m_afAngles));
	if (iVersion < 5 || iVersion > 7)
		return xOut.Body();
	xOut.F32(rxCoverpoint.m_fCoverAngle);
	if (iVersion >= 6)
		xOut.F32(rxCoverpoint.m_fMinRange);
	xOut.F32(rxCoverpoint.m_fMaxRange).U32(rxCoverpoint.m_uBitfield);
	for (u8 ucFlags : rxCoverpoint.m_aucFlags)
		xOut.U8(ucFlags);
	// Pads the flag bytes to a whole word: 3 flags need 1 byte, 4 need none, and for 5 the
	// unsigned subtraction wraps and the mask still gives 3.
	xOut.Fill((4 - u32(rxCoverpoint.m_aucFlags.size())) & 3);
	// No count is written here. The one in m_uBitfield is not updated from the vector, so two
	// points need 0x40000000 set there by the caller.
	for (const EmergePoint& rxPoint : rxCoverpoint.m_axEmergePoints)
	{
		PutFloats(xOut, rxPoint.m_afPosition);
		if (iVersion == 7)
			PutFloats(xOut, rxPoint.m_afOrientation);
	}
	return xOut.Body();
}

Bytes Tool_GamesceneWriter::GuardZoneRecord(const GuardZone& rxZone)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxZone.m_iVersion);
	if (rxZone.m_iVersion < 0 || rxZone.m_iVersion > 2)
		return xOut.Body();
	Put(xOut, Tool_NodeWriter::NodeRecord(rxZone.m_xNode));
	xOut.S32(rxZone.m_iGuardPoints);
	for (u32 uGuid : rxZone.m_auGuardPoints)
		xOut.U32(uGuid);
	xOut.F32(rxZone.m_fRadius);
	if (rxZone.m_iVersion == 0)
		return xOut.Body();
	// The cast keeps the low eight bits, so 0x100 would be written as 0. No padding follows the
	// byte, which leaves the volume count off a word boundary.
	if (rxZone.m_iVersion == 1)
		xOut.U8(u8(rxZone.m_uAdvanced));
	else
		xOut.U32(rxZone.m_uAdvanced);
	xOut.S32(rxZone.m_iVolumes);
	PutFloats(xOut, rxZone.m_afVolumes);
	return xOut.Body();
}

Bytes Tool_GamesceneWriter::SavedBehaviourRecord(const SavedBehaviour& rxSaved)
{
	Tool_ChunkWriter xOut;
	const s32 iVersion = rxSaved.m_iVersion;
	xOut.S32(iVersion);
	// Tested before the range check so that version 3 and up still get these two words after their
	// version, 12 bytes in all.
	if (iVersion >= 2)
		xOut.S32(1).U32(rxSaved.m_uBehaviourFlags);
	if (iVersion < 0 || iVersion > 2)
		return xOut.Body();
	xOut.S32(rxSaved.m_iState).U32(rxSaved.m_uWidget).U32(rxSaved.m_uFlags);
	xOut.F32(rxSaved.m_fTimer).F32(rxSaved.m_fProportionAlongTransition).F32(rxSaved.m_fTimeOnLink);
	if (iVersion == 2)
		xOut.F32(rxSaved.m_fDistanceAlongLink);
	xOut.F32(rxSaved.m_fTransitionSectionLength).F32(rxSaved.m_fLastYPosition).F32(rxSaved.m_fTimeOnThisWidget);
	PutFloats(xOut, rxSaved.m_afTransitionPoints);
	PutFloats(xOut, rxSaved.m_afOldPosition);
	xOut.U32(rxSaved.m_uLinkToTake).U32(rxSaved.m_uCurrentLockedNode).U32(rxSaved.m_uPendingLockedNode);
	xOut.U32(rxSaved.m_uShareEndLink).U32(rxSaved.m_uPathfindTarget);
	xOut.S32(rxSaved.m_iSequenceState).U32(rxSaved.m_uTemplateID).F32(rxSaved.m_fSequenceStart).U32(rxSaved.m_uDeathAnimation);
	xOut.S32(rxSaved.m_iCoverState).S32(rxSaved.m_iEmergeType).S32(rxSaved.m_iRecoveryState);
	PutFloats(xOut, rxSaved.m_afRecoveryPosition);
	// The same two words that version 2 puts at the front; here they take the 160 bytes of version
	// 0 to 168.
	if (iVersion == 1)
		xOut.S32(1).U32(rxSaved.m_uBehaviourFlags);
	return xOut.Body();
}
