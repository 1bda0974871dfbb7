#include "Tools/Lib/Tool_CharacterFixture.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_NameForHash.h"

const std::vector<Tool_CharacterFixture::Entry>& Tool_CharacterFixture::Entries()
{
	static const std::vector<Entry> s_axEntries = {
		{0, 1.0f, 0.0f, false},	 {1, 1.0f, 2.0f, false},  {16, 0.75f, 0.0f, false}, {18, 0.3f, 0.0f, false},
		{19, 0.3f, 0.45f, false}, {20, 0.3f, 0.9f, false}, {21, 0.5f, 0.0f, false},	 {22, 0.5f, 0.0f, false},
		{23, 1.0f, 0.0f, false},	 {29, 1.0f, 0.0f, false}, {30, 0.5f, 0.0f, true},	 {31, 0.5f, 0.0f, true},
		{32, 0.5f, 0.0f, true},	 {33, 0.5f, 0.0f, true},  {34, 0.6f, 0.0f, true},	 {59, 0.5f, 0.0f, true},
		{61, 0.8f, 0.0f, true},	 {62, 0.6f, 0.0f, true},  {64, 1.0f, 0.0f, false},
		// The damage reactions, the death volumes' falls and the revive: half a second each, the looping
		// fall (25) and lying dazed (46) a second.
		{25, 1.0f, 0.0f, false},	 {36, 0.5f, 0.0f, false}, {37, 0.5f, 0.0f, false}, {38, 0.5f, 0.0f, false},
		{39, 0.5f, 0.0f, false},	 {41, 0.5f, 0.0f, false}, {45, 0.5f, 0.0f, false}, {46, 1.0f, 0.0f, false},
		{47, 0.5f, 0.0f, false},	 {51, 0.5f, 0.0f, false}, {52, 0.5f, 0.0f, false}, {60, 0.5f, 0.0f, false},
		{63, 0.5f, 0.0f, false},
	};
	// Built once, on the first call, from a copy of the list above, so the reference handed out
	// stays valid for the rest of the program.
	static const std::vector<Entry> s_axAll = [] {
		std::vector<Entry> ax = s_axEntries;
		// The climbing entries: a second each and still, but the climbs, slides, the ways off the top of a
		// ladder and a ledge, and the shimmies.
		ax.push_back({12, 1.0f, 0.0f, false});
		for (u32 uEntry = 73; uEntry <= 113; ++uEntry)
		{
			// An entry that matches none of the cases below keeps zero motion and stays in place
			// for its second.
			Entry xEntry{uEntry, 1.0f, 0.0f, false};
			if (uEntry == 83 || uEntry == 96) // ladder and pole climb loops
				xEntry.m_xMotion = Kelvo_Vector_3(0.0f, -kfClimbLoopRise, 0.0f);
			else if (uEntry == 84 || uEntry == 99) // ladder and pole slides
				xEntry.m_xMotion = Kelvo_Vector_3(0.0f, kfSlideSpeed, 0.0f);
			else if (uEntry == 79) // off the top of a ladder: the grip's height up, onto the top
				xEntry.m_xMotion = Kelvo_Vector_3(0.0f, kfLadderY, kfClimbUpForward);
			else if (uEntry == 108) // ledge climb-up
				xEntry.m_xMotion = Kelvo_Vector_3(0.0f, -kfClimbUpRise, kfClimbUpForward);
			else if (uEntry == 110 || uEntry == 111) // shimmies left and right
				xEntry.m_xMotion = Kelvo_Vector_3(uEntry == 110 ? -kfShimmyStep : kfShimmyStep, 0.0f, 0.0f);
			else if (uEntry == 77) // onto the ladder from the top: half round and down
			{
				// After the half turn the ladder grip lies behind the starting direction, so its z
				// offset is added: the root goes 0.6 + 0.3 = 0.9 m forward, and the grip, 0.3 m
				// back from there, lands at 0.6, the z of the top marker.
				xEntry.m_xMotion = Kelvo_Vector_3(0.0f, kfTopMountDrop, kfLadderTopZ + kfLadderZ);
				xEntry.m_fTurnDegrees = 180.0f;
			}
			else if (uEntry == 112 || uEntry == 113) // round the corners, left and right
			{
				const f32 fSide = uEntry == 112 ? -1.0f : 1.0f;
				xEntry.m_xMotion = Kelvo_Vector_3(fSide * kfCornerSide, 0.0f, kfCornerForward);
				// The turn is opposite to the side step, as the character goes round an outer
				// corner. For 112 the root ends at x -0.55, z 0.7, turned 90 degrees to face +X;
				// its grip, 0.3 m ahead, is then at x -0.25, the reach marker's x, and 0.4 m
				// further along z than at the start.
				xEntry.m_fTurnDegrees = -fSide * 90.0f;
			}
			ax.push_back(xEntry);
		}
		return ax;
	}();
	return s_axAll;
}

// The ledge grip and the reach marker differ only in x, which puts them on one line along a ledge.
std::vector<Tool_HierarchyWriter::Marker> Tool_CharacterFixture::Markers()
{
	const Kelvo_Matrix_3x3 xIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
	return {{Kelvo_Vector_3(0.0f, kfLadderY, kfLadderZ), xIdentity, -1, "ladder"},
			{Kelvo_Vector_3(0.0f, kfLadderTopY, kfLadderTopZ), xIdentity, -1, "ladder_top"},
			{Kelvo_Vector_3(0.0f, kfGrabY, kfGrabZ), xIdentity, -1, "ledgegrab"},
			{Kelvo_Vector_3(kfReachX, kfGrabY, kfGrabZ), xIdentity, -1, Tool_NameForHash::Make("reach", kuReachMarker)},
			{Kelvo_Vector_3(0.0f, kfPoleY, kfPoleZ), xIdentity, -1, "poleclimb"}};
}

std::string Tool_CharacterFixture::ClipName(const std::string& xSkin, u32 uEntry) { return xSkin + "_" + std::to_string(uEntry); }

Tool_HierarchyWriter::Anim Tool_CharacterFixture::Clip(const std::string& xSkin, const Entry& rxEntry)
{
	const Tool_HierarchyWriter::Skin xRig = Tool_HierarchySamples::RigSkin(xSkin);
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = ClipName(xSkin, rxEntry.m_uEntry);
	xClip.m_fDuration = rxEntry.m_fDuration;
	xClip.m_bMovement = true;
	const Kelvo_Quat xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
	for (const Tool_HierarchyWriter::Bone& rxBone : xRig.m_axBones)
	{
		// One key at time 0 holds the bone at its rig position. Tracks follow the rig's bone
		// order, which OnModelClip relies on when it picks the head's track by bone index.
		Tool_HierarchyWriter::Track xTrack;
		xTrack.m_axKeys.push_back({0.0f, xIdentity, rxBone.m_xPosition});
		xClip.m_axTracks.push_back(xTrack);
	}
	Tool_HierarchyWriter::Track xMovement;
	const Kelvo_Vector_3 xMotion = rxEntry.m_xMotion + Kelvo_Vector_3(0.0f, 0.0f, rxEntry.m_fForward);
	// A quaternion takes half the angle, hence 360 and not 180: a turn of 180 degrees gives a half
	// angle of pi / 2 and the quaternion (0, 1, 0, 0).
	const double dHalfTurn = double(rxEntry.m_fTurnDegrees) * 3.14159265358979323846 / 360.0;
	const Kelvo_Quat xTurn(0.0f, f32(std::sin(dHalfTurn)), 0.0f, f32(std::cos(dHalfTurn)));
	// Key times are fractions of the clip, so the last key is at 1 whatever the duration.
	xMovement.m_axKeys = {{0.0f, xIdentity, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)}, {1.0f, xTurn, xMotion}};
	xClip.m_axTracks.push_back(xMovement);
	// The straight distance over the duration, which must not be zero: entry 19 covers 0.45 m in
	// 0.3 s, so 1.5 m/s.
	xClip.m_fSpeed = xMotion.Magnitude() / rxEntry.m_fDuration;
	if (rxEntry.m_bHit)
	{
		// The hit time is in seconds but intervals are in fractions of the clip: 0.2 s into a 0.5
		// s punch is 0.4. Start and end are equal, so the flag marks an instant. An attack shorter
		// than kfHitTime would put it past the clip's end.
		const f32 fAt = kfHitTime / rxEntry.m_fDuration;
		xClip.m_axIntervals.push_back({kiHitFlag, fAt, fAt});
	}
	return xClip;
}

Tool_HierarchyWriter::Anim Tool_CharacterFixture::OnModelClip(const std::string& xSkin)
{
	Tool_HierarchyWriter::Anim xClip = Clip(xSkin, {kuOnModelEntry, 1.0f, 0.0f, false});
	Tool_HierarchyWriter::Track& rxHead = xClip.m_axTracks[kiHeadBone];
	// Copied before the clear, which destroys the key it comes from.
	const Kelvo_Vector_3 xAt = rxHead.m_axKeys[0].m_xPosition;
	rxHead.m_axKeys.clear();
	// The end keys are 180 degrees apart, where neither way round is shorter; the middle key, at 0
	// degrees, fixes the sweep to pass through straight ahead.
	for (f32 fTime : {0.0f, 0.5f, 1.0f})
	{
		const f32 fHalf = 0.5f * (kfOnModelFromDegrees + (kfOnModelToDegrees - kfOnModelFromDegrees) * fTime) * 3.14159265f / 180.0f;
		rxHead.m_axKeys.push_back({fTime, Kelvo_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf)), xAt});
	}
	return xClip;
}

std::string Tool_CharacterFixture::EyelidSkin(const std::string& xSkin) { return xSkin + "_lid"; }

std::string Tool_CharacterFixture::ForcedEyeSkin(const std::string& xSkin, s32 iIndex) { return xSkin + "_eye" + std::to_string(iIndex); }

Tool_BlueprintChunkWriter::ActorSettings Tool_CharacterFixture::Actor(const std::string& xName, const std::string& xSkin,
																	  const std::string& xTable)
{
	Tool_BlueprintChunkWriter::ActorSettings xActor;
	xActor.m_xName = xName;
	xActor.m_xSkin = xSkin;
	xActor.m_xAnimTable = xTable;
	// Both eyes share one eyelid skin.
	xActor.m_xLeftEyelidSkin = xActor.m_xRightEyelidSkin = EyelidSkin(xSkin);
	for (s32 i = 0; i < 6; ++i)
		xActor.m_axForcedEyeSkins[i] = ForcedEyeSkin(xSkin, i);
	return xActor;
}

void Tool_CharacterFixture::Write(Tool_ChunkWriter& rxOut, const std::string& xSkin, const std::string& xTable)
{
	Tool_HierarchyWriter::WriteSkin(rxOut, Tool_HierarchySamples::RigSkin(xSkin));
	// The climbing and the actor markers are joined first, so that one call writes them all under
	// the skin's name.
	std::vector<Tool_HierarchyWriter::Marker> axMarkers = Markers();
	for (const Tool_HierarchyWriter::Marker& rxMarker : Tool_HierarchySamples::ActorMarkers(kiHeadBone))
		axMarkers.push_back(rxMarker);
	Tool_HierarchyWriter::WriteMarkerPoints(rxOut, xSkin.c_str(), axMarkers);
	Tool_HierarchyWriter::WriteSkin(rxOut, Tool_HierarchySamples::ChainSkin(EyelidSkin(xSkin), 1));
	for (s32 i = 0; i < 6; ++i)
		Tool_HierarchyWriter::WriteSkin(rxOut, Tool_HierarchySamples::ChainSkin(ForcedEyeSkin(xSkin, i), 1));
	std::vector<Tool_AnimTableWriter::ActorEntry> axTable;
	for (const Entry& rxEntry : Entries())
	{
		Tool_HierarchyWriter::WriteAnim(rxOut, 14, Clip(xSkin, rxEntry));
		axTable.push_back({rxEntry.m_uEntry, Kelvo_GetHashID(ClipName(xSkin, rxEntry.m_uEntry).c_str())});
	}
	Tool_HierarchyWriter::WriteAnim(rxOut, 14, OnModelClip(xSkin));
	axTable.push_back({kuOnModelEntry, Kelvo_GetHashID(ClipName(xSkin, kuOnModelEntry).c_str())});
	Tool_AnimTableWriter::WriteATBL(rxOut, 5, Kelvo_GetHashID(xTable.c_str()), std::nullopt, 0,
									Tool_AnimTableWriter::ActorPage(axTable));
}
