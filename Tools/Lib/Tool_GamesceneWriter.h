#pragma once
// Writes the stream records of the engine's gamescene nodes, gamescene attractors, gamescene splines,
// cover points and guard zones as the entity framework reads them, each in any of its versions, as
// bytes for Tool_EntityChunkWriter::WriteEntity, and the gamescene behaviour's saved record as a brain
// stores it in its behaviour stack. Counts are written as given, so that a count that
// disagrees with the data after it can be written.
#include <vector>

#include "Tools/Lib/Tool_NodeWriter.h"

class Tool_GamesceneWriter
{
public:
	typedef std::vector<u8> Bytes;
	typedef Tool_NodeWriter::Node Node;

	// The gamescene data in version 2.
	struct Base
	{
		u32 m_uFlags = 0xC4000000u;
		f32 m_fMinExitWait = 0.0f, m_fMaxExitWait = 0.0f, m_fSpecialActionChance = 1.0f, m_fRangeFromActor = 0.0f;
		u32 m_uRangeActorGuid = 999, m_uAnimationSequenceID = 0xFFFFFFFFu, m_uExitConditions = 0, m_uSpecialAction = 0;
	};
	static Bytes BaseRecord(const Base& rxBase);

	struct GamesceneNode
	{
		s32 m_iVersion = 0; // another version: the oriented node and the gamescene data only
		Node m_xNode;
		f32 m_afAngles[3] = {0.0f, 0.0f, 0.0f};
		Base m_xBase;
		u32 m_uFlags = 0;
		f32 m_fCoverClockwise = 0.39269909f, m_fCoverAnticlockwise = 0.39269909f;
		f32 m_fShoveX = 0.0f, m_fShoveY = 0.0f;
		u32 m_uShoveType = 0, m_uCurrentActor = 999;
		u16 m_usArrivalBlock = 0xFFFF, m_usDepartureBlock = 0xFFFF;
	};
	static Bytes GamesceneNodeRecord(const GamesceneNode& rxNode);

	struct Attractor
	{
		s32 m_iVersion = 2; // 0 and 1 leave out the speed (and 0 the flags); others only the word
		GamesceneNode m_xNode;
		u32 m_uTargetType = 0, m_uTargetGuid = 999, m_uTargetCondition = 0;
		f32 m_fTargetRange = 0.0f, m_fAttractionSpeed = 1.0f;
		u32 m_uAttractorFlags = 0;
	};
	static Bytes AttractorRecord(const Attractor& rxAttractor);

	struct GamesceneSpline
	{
		s32 m_iVersion = 1; // 0 has no gamescene data; others only the word
		Tool_NodeWriter::Spline m_xSpline;
		Base m_xBase;
		u32 m_uFlags = 0, m_uPauseCondition = 0, m_uPauseActor = 999;
		f32 m_fPauseRange = 0.0f;
		Bytes m_aucGraph = Tool_NodeWriter::GraphBlock(10003, {1.75f});
		f32 m_fTotalTime = 0.0f;
		s32 m_iCount = 0;
		std::vector<f32> m_afTable; // (proportion, time) pairs
	};
	static Bytes GamesceneSplineRecord(const GamesceneSpline& rxSpline);

	struct EmergePoint
	{
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrientation[3] = {0.0f, 0.0f, 0.0f}; // version 7
	};
	struct Coverpoint
	{
		s32 m_iVersion = 7; // 5 and 6 as read; others only the oriented node
		Node m_xNode;
		f32 m_afAngles[3] = {0.0f, 0.0f, 0.0f};
		f32 m_fCoverAngle = 90.0f, m_fMinRange = 0.0f, m_fMaxRange = 40.0f;
		u32 m_uBitfield = 0x0000FFFFu; // the emerge count in bits 30-29 as given
		std::vector<u8> m_aucFlags;	   // one per emerge point; padding follows to a multiple of 4
		std::vector<EmergePoint> m_axEmergePoints;
	};
	static Bytes CoverpointRecord(const Coverpoint& rxCoverpoint);

	struct GuardZone
	{
		s32 m_iVersion = 2; // 1: the flag as a byte; 0: no flag and no volumes; others only the word
		Node m_xNode;
		s32 m_iGuardPoints = 0;
		std::vector<u32> m_auGuardPoints;
		f32 m_fRadius = 5.0f;
		u32 m_uAdvanced = 0;
		s32 m_iVolumes = 0;
		std::vector<f32> m_afVolumes; // 10 floats each: the box, then the quaternion
	};
	static Bytes GuardZoneRecord(const GuardZone& rxZone);

	// The gamescene behaviour's saved record. Version 2 (172 bytes): the version, the behaviour base part
	// (its version 1 and the flag word), then the fields in order. Version 1 (168 bytes) leaves out the
	// distance along the link and puts the base part last; version 0 (160 bytes) has no base part. Any
	// other version is its word alone, followed by the base part from version 3 up.
	struct SavedBehaviour
	{
		s32 m_iVersion = 2;
		u32 m_uBehaviourFlags = 0;
		s32 m_iState = 0;
		u32 m_uWidget = 999, m_uFlags = 0;
		f32 m_fTimer = 0.0f, m_fProportionAlongTransition = 0.0f, m_fTimeOnLink = 0.0f, m_fDistanceAlongLink = 0.0f;
		f32 m_fTransitionSectionLength = 0.0f, m_fLastYPosition = 0.0f, m_fTimeOnThisWidget = 0.0f;
		f32 m_afTransitionPoints[12] = {}; // four points, x, y, z each
		f32 m_afOldPosition[3] = {};
		u32 m_uLinkToTake = 999, m_uCurrentLockedNode = 999, m_uPendingLockedNode = 999, m_uShareEndLink = 999;
		u32 m_uPathfindTarget = 999;
		s32 m_iSequenceState = 0;
		u32 m_uTemplateID = 0xFFFFFFFFu;
		f32 m_fSequenceStart = 0.0f; // relative to the sequence clock when written
		u32 m_uDeathAnimation = 0;
		s32 m_iCoverState = 0, m_iEmergeType = 0, m_iRecoveryState = 0;
		f32 m_afRecoveryPosition[3] = {};
	};
	static Bytes SavedBehaviourRecord(const SavedBehaviour& rxSaved);
};
