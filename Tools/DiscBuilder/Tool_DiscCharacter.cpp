#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"

namespace
{
// A box from its two corners, each of min no larger than max's.
Kelvo_Bounding_Box ReadBox(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xSource = rxSource.Object();
	const Kelvo_Vector_3 xMin = xSource.Vector3("min"), xMax = xSource.Vector3("max");
	xSource.Finish();
	if (!(xMin.x <= xMax.x && xMin.y <= xMax.y && xMin.z <= xMax.z))
		rxSource.Fail("expected min no larger than max");
	return Kelvo_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z);
}

// The name of a skin or clip; one the game knows only by its hash gives "hash" in place of the name and
// is written under a name of that hash, the prefix and seven characters.
std::string ReadName(Tool_DiscObject& rxSource, const char* szHashPrefix)
{
	if (!rxSource.Has("hash"))
		return Tool_DiscPlainName(rxSource.Field("name"), false);
	if (rxSource.Has("name"))
		rxSource.Value().Fail("expected either name or hash");
	return Tool_HierarchyWriter::NameWithHash(szHashPrefix, rxSource.U32("hash"));
}

// A whole number from -1 or 0 to one below the count, for indexes into the skeleton.
s32 ReadIndex(Tool_DiscObject& rxSource, const char* szName, s64 iFirst, size_t uCount)
{
	return static_cast<s32>(rxSource.Field(szName).Integer(iFirst, s64(uCount) - 1));
}

// A quaternion turning fDegrees about the axis (made unit length).
Kelvo_Quat AboutAxis(const Tool_DiscValue& rxAxis, f32 fDegrees)
{
	Kelvo_Vector_3 xAxis = rxAxis.Vector3();
	const f32 fLength = xAxis.Magnitude();
	if (!(fLength > 0.0f))
		rxAxis.Fail("expected an axis of some length");
	xAxis *= 1.0f / fLength;
	const f32 fHalf = fDegrees * 3.14159265f / 360.0f;
	const f32 s = std::sin(fHalf);
	return Kelvo_Quat(xAxis.x * s, xAxis.y * s, xAxis.z * s, std::cos(fHalf));
}

// A clip of the character's skeleton: per bone its keys, each turning the bone about an axis at its
// rest offset (a bone without keys keeps its rest pose). The source gives key times in seconds; the
// engine samples keys at fractions of the clip, so each is written as its share of the duration.
// With root motion the clip carries the character that far over each cycle at a steady speed, as
// its movement bone, the track after the skeleton's; the engine reads a clip's root motion only
// while it samples the root bone, so a keyless root bone gets one key at its rest pose.
// "flags": the clip's flag intervals, each {"from": t0, "to": t1, "flags": F}: the flag bits (a whole
// number above 0) the game sees while the clip plays from t0 to t1 seconds (written as shares of the
// clip, as the keys are); a melee attack lands when its clip crosses the attack flag 8.
std::vector<Kelvo_Animation_Flag_Interval> ReadFlagIntervals(Tool_DiscObject& rxClip, f32 fDuration)
{
	std::vector<Kelvo_Animation_Flag_Interval> axIntervals;
	for (const Tool_DiscValue& rxSource : rxClip.Array("flags", 0, 64))
	{
		Tool_DiscObject xInterval = rxSource.Object();
		const f32 fFrom = xInterval.F32("from");
		const Tool_DiscValue xTo = xInterval.Field("to");
		const f32 fTo = xTo.F32();
		if (!(fFrom >= 0.0f && fFrom <= fTo && fTo <= fDuration))
			xTo.Fail("expected 0 <= from <= to <= the duration");
		const s32 iFlags = static_cast<s32>(xInterval.Field("flags").Integer(1, 0x7FFFFFFF));
		xInterval.Finish();
		axIntervals.push_back({iFlags, fFrom / fDuration, fTo / fDuration});
	}
	return axIntervals;
}

Tool_HierarchyWriter::Anim ReadClip(const Tool_DiscValue& rxSource, const Tool_HierarchyWriter::Skin& rxSkin)
{
	Tool_DiscObject xSource = rxSource.Object();
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = ReadName(xSource, "a_");
	xClip.m_fDuration = xSource.F32("duration");
	if (!(xClip.m_fDuration > 0.0f))
		xSource.Field("duration").Fail("expected a duration above 0");
	const std::vector<Tool_DiscValue> axBones = xSource.Array("bones", 0, rxSkin.m_axBones.size());
	xClip.m_axTracks.resize(rxSkin.m_axBones.size());
	for (size_t b = 0; b < axBones.size(); ++b)
	{
		f32 fLast = -1.0f;
		for (const Tool_DiscValue& rxKeySource : axBones[b].Array(0, 1024))
		{
			Tool_DiscObject xKey = rxKeySource.Object();
			const Tool_DiscValue xTime = xKey.Field("time");
			const f32 fTime = xTime.F32();
			if (!(fTime >= 0.0f && fTime <= xClip.m_fDuration && fTime > fLast))
				xTime.Fail("expected a time after the last key's, from 0 to the duration");
			fLast = fTime;
			const Kelvo_Quat xTurn = AboutAxis(xKey.Field("about"), xKey.F32("degrees"));
			xKey.Finish();
			const f32 fShare = std::fmin(fTime / xClip.m_fDuration, 1.0f);
			xClip.m_axTracks[b].m_axKeys.push_back({fShare, xTurn, rxSkin.m_axBones[b].m_xPosition});
		}
	}
	if (xSource.Has("root motion"))
	{
		const Tool_DiscValue xMotion = xSource.Field("root motion");
		const Kelvo_Vector_3 xDistance = xMotion.Vector3();
		const f32 fSpeed = xDistance.Magnitude() / xClip.m_fDuration;
		if (!(xDistance.Magnitude() > 0.0f) || !std::isfinite(fSpeed))
			xMotion.Fail("expected a distance of some length, covered at a speed a 32-bit float holds");
		const Kelvo_Quat xNone(0.0f, 0.0f, 0.0f, 1.0f);
		Tool_HierarchyWriter::Track xMovement;
		xMovement.m_axKeys = {{0.0f, xNone, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)}, {1.0f, xNone, xDistance}};
		xClip.m_axTracks.push_back(xMovement);
		xClip.m_bMovement = true;
		xClip.m_fSpeed = fSpeed;
		if (xClip.m_axTracks[0].m_axKeys.empty())
			xClip.m_axTracks[0].m_axKeys.push_back({0.0f, xNone, rxSkin.m_axBones[0].m_xPosition});
	}
	if (xSource.Has("box"))
		xClip.m_xBox = ReadBox(xSource.Field("box"));
	xClip.m_axIntervals = ReadFlagIntervals(xSource, xClip.m_fDuration);
	xClip.m_axSounds = Tool_ReadDiscClipSounds(xSource);
	xSource.Finish();
	return xClip;
}

typedef Tool_HierarchyWriter H;

// A character as its source gives it, read in its sections' order.
struct Character
{
	H::Skin m_xSkin;
	std::vector<Kelvo_Vector_3> m_axRest; // the bones' model-space rest positions (rest turns are none)
	std::vector<H::Marker> m_axMarkers;
	std::vector<H::SectionBox> m_axBoxes;
	std::vector<H::Anim> m_axClips;
	std::vector<H::Sound> m_axSounds; // what the clips' triggers play
	u32 m_uTableHash = 0;
	Tool_AnimTableWriter::Page m_xTable;
	s32 m_iMaterial = 0;
	u32 m_uSides = 0;
	std::vector<Tool_ModelMeshWriter::TubeShape> m_axTubes;
	f32 m_fBallRadius = 0.0f; // above 0: a ball's skeleton and skin, with no tubes
};


// Its skeleton: each bone after its parent, the first without one.
void ReadSkeleton(Tool_DiscObject& rxEntry, Character& rxCharacter)
{
	rxCharacter.m_xSkin.m_xName = ReadName(rxEntry, "s_");
	const std::vector<Tool_DiscValue> axBones = rxEntry.Field("bones").Array(1, Kelvo_Hierarchy_Skin::kiMaxBones);
	for (size_t b = 0; b < axBones.size(); ++b)
	{
		Tool_DiscObject xBone = axBones[b].Object();
		H::Bone xOut;
		xOut.m_iParent = b == 0 ? static_cast<s32>(xBone.Field("parent").Integer(-1, -1)) : ReadIndex(xBone, "parent", 0, b);
		xOut.m_xPosition = xBone.Vector3("position");
		xBone.Finish();
		const std::vector<Kelvo_Vector_3>& axRest = rxCharacter.m_axRest;
		rxCharacter.m_axRest.push_back(b == 0 ? xOut.m_xPosition : axRest[size_t(xOut.m_iParent)] + xOut.m_xPosition);
		rxCharacter.m_xSkin.m_axBones.push_back(xOut);
	}
}

// A ball's skeleton and skin: the root at the centre and 42 bones on the sphere of the radius at the
// vertices of a once-subdivided icosahedron, the root's children; the skin in one material.
constexpr u32 kuBallBones = 43;
static_assert(kuBallBones <= u32(Kelvo_Hierarchy_Skin::kiMaxBones));

void ReadBall(Tool_DiscObject& rxEntry, Character& rxCharacter)
{
	rxCharacter.m_xSkin.m_xName = ReadName(rxEntry, "s_");
	Tool_DiscObject xBall = rxEntry.Field("ball").Object();
	const Tool_DiscValue xRadius = xBall.Field("radius");
	rxCharacter.m_fBallRadius = xRadius.F32();
	if (!(rxCharacter.m_fBallRadius > 0.0f && rxCharacter.m_fBallRadius <= 16.0f))
		xRadius.Fail("expected a radius above 0 and at most 16");
	rxCharacter.m_iMaterial = static_cast<s32>(xBall.Field("material").Integer(0, TOOL_DISC_MAX_MATERIALS - 1));
	xBall.Finish();
	rxCharacter.m_axRest.assign(1, Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	rxCharacter.m_xSkin.m_axBones.assign(1, H::Bone{});
	for (const Kelvo_Vector_3& rxPoint : Tool_ModelMeshWriter::BallPoints(rxCharacter.m_fBallRadius))
	{
		H::Bone xBone;
		xBone.m_iParent = 0;
		xBone.m_xPosition = rxPoint;
		rxCharacter.m_xSkin.m_axBones.push_back(xBone);
		rxCharacter.m_axRest.push_back(rxPoint);
	}
}

// Its markers, each on a bone or none (-1), named or known by hash, and its bones' boxes (bones
// without one have none).
void ReadMarkersAndBoxes(Tool_DiscObject& rxEntry, Character& rxCharacter)
{
	const size_t uBones = rxCharacter.m_xSkin.m_axBones.size();
	for (const Tool_DiscValue& rxSource : rxEntry.Array("markers", 0, 256))
	{
		Tool_DiscObject xMarker = rxSource.Object();
		H::Marker xOut;
		// A marker known only by its hash gets a name of that hash.
		xOut.m_xName = xMarker.Has("hash") ? H::NameWithHash("m_", xMarker.U32("hash"))
										   : Tool_DiscPlainName(xMarker.Field("name"), false);
		xOut.m_iBone = ReadIndex(xMarker, "bone", -1, uBones);
		xOut.m_xPosition = xMarker.Vector3("position");
		xMarker.Finish();
		rxCharacter.m_axMarkers.push_back(xOut);
	}
	rxCharacter.m_axBoxes.assign(uBones, H::SectionBox{Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0});
	for (const Tool_DiscValue& rxSource : rxEntry.Array("boxes", 0, uBones))
	{
		Tool_DiscObject xBox = rxSource.Object();
		const s32 iBone = ReadIndex(xBox, "bone", 0, uBones);
		rxCharacter.m_axBoxes[size_t(iBone)] = {ReadBox(xBox.Field("box")), 0x80000000u};
		xBox.Finish();
	}
}

// A clip of a built table by name, or none (0) for "".
u32 AnimationHash(const Tool_DiscValue& rxName)
{
	return rxName.String().empty() ? 0u : Kelvo_GetHashID(Tool_DiscPlainName(rxName, false).c_str());
}

// A table's name hash: of its "name", or a table the game knows only by hash gives "hash" in place of
// the name.
u32 TableHash(Tool_DiscObject& rxTable)
{
	if (!rxTable.Has("hash"))
		return Kelvo_GetHashID(Tool_DiscPlainName(rxTable.Field("name"), false).c_str());
	if (rxTable.Has("name"))
		rxTable.Value().Fail("expected either name or hash");
	return rxTable.U32("hash");
}

// Its animation table, when it has one: one page of primary by secondary states, each naming a clip
// ("" for none). Given whole as "animations" (primary state major), or built up: from the entries of
// an earlier table of the file ("base" by name or hash, no larger than this one), then "every row" naming a clip for
// each column's entries still without one, then "rows", each an entry's clips by column. The table is
// kept for later tables to start from.
void ReadTable(Tool_DiscObject& rxEntry, Character& rxCharacter, Tool_DiscChunkContext& rxContext)
{
	if (!rxEntry.Has("table"))
		return;
	Tool_DiscObject xTable = rxEntry.Field("table").Object();
	Tool_AnimTableWriter::Page& rxPage = rxCharacter.m_xTable;
	rxCharacter.m_uTableHash = TableHash(xTable);
	rxPage.m_iPrimaryStates = static_cast<s32>(xTable.Field("primary states").Integer(1, 256));
	rxPage.m_iSecondaryStates = static_cast<s32>(xTable.Field("secondary states").Integer(1, 256));
	const size_t P = size_t(rxPage.m_iPrimaryStates), S = size_t(rxPage.m_iSecondaryStates);
	const bool bBuilt = xTable.Has("base") || xTable.Has("every row") || xTable.Has("rows");
	if (bBuilt == xTable.Has("animations"))
		xTable.Value().Fail("expected either animations or base, every row and rows");
	if (!bBuilt)
		for (const Tool_DiscValue& rxName : xTable.Field("animations").Array(P * S, P * S))
			rxPage.m_auHashes.push_back(Kelvo_GetHashID(Tool_DiscPlainName(rxName, false).c_str()));
	else
	{
		rxPage.m_auHashes.assign(P * S, 0u);
		if (xTable.Has("base"))
		{
			const Tool_DiscValue xBase = xTable.Field("base");
			const u32 uBase = xBase.Json().is_number() ? xBase.U32() : Kelvo_GetHashID(Tool_DiscPlainName(xBase, false).c_str());
			const auto itBase = rxContext.m_xAnimTables.find(uBase);
			if (itBase == rxContext.m_xAnimTables.end())
				xBase.Fail("expected a table given earlier in the file");
			const Tool_AnimTableWriter::Page& rxBase = itBase->second;
			if (size_t(rxBase.m_iPrimaryStates) > P || size_t(rxBase.m_iSecondaryStates) > S)
				xBase.Fail("expected a table no larger than this one");
			for (size_t p = 0; p < size_t(rxBase.m_iPrimaryStates); ++p)
				for (size_t c = 0; c < size_t(rxBase.m_iSecondaryStates); ++c)
					rxPage.m_auHashes[p * S + c] = rxBase.m_auHashes[p * size_t(rxBase.m_iSecondaryStates) + c];
		}
		const std::vector<Tool_DiscValue> axEvery =
			xTable.Has("every row") ? xTable.Field("every row").Array(S, S) : std::vector<Tool_DiscValue>();
		for (size_t c = 0; c < axEvery.size(); ++c)
		{
			const u32 uHash = AnimationHash(axEvery[c]);
			for (size_t p = 0; p < P; ++p)
				if (rxPage.m_auHashes[p * S + c] == 0)
					rxPage.m_auHashes[p * S + c] = uHash;
		}
		for (const Tool_DiscValue& rxSource : xTable.Array("rows", 0, P))
		{
			Tool_DiscObject xRow = rxSource.Object();
			const size_t p = size_t(xRow.Field("row").Integer(0, s64(P) - 1));
			const std::vector<Tool_DiscValue> axNames = xRow.Field("animations").Array(1, S);
			for (size_t c = 0; c < axNames.size(); ++c)
				rxPage.m_auHashes[p * S + c] = AnimationHash(axNames[c]);
			xRow.Finish();
		}
	}
	xTable.Finish();
	rxContext.m_xAnimTables[rxCharacter.m_uTableHash] = rxPage;
}

// The most tubes a mesh has: with the most rings a tube has (a ring at each bone and one past the
// last) and the most sides a ring has, every vertex is within the strip's 16-bit indices.
constexpr size_t kuMaxTubes = 16;
constexpr s64 kiMaxSides = 64;
static_assert(kuMaxTubes * size_t(Kelvo_Hierarchy_Skin::kiMaxBones + 1) * size_t(kiMaxSides) <= size_t(0x10000));

// One tube of its smooth skin: rings at a chain of bones in the rest pose and one past the last, each
// ring between two bones weighed half to each, and the tube's radius.
Tool_ModelMeshWriter::TubeShape ReadTube(Tool_DiscObject& rxTube, const Character& rxCharacter)
{
	const size_t uBones = rxCharacter.m_xSkin.m_axBones.size();
	Tool_ModelMeshWriter::TubeShape xTube;
	const Tool_DiscValue xRadius = rxTube.Field("radius");
	xTube.m_fRadius = xRadius.F32();
	if (!(xTube.m_fRadius > 0.0f))
		xRadius.Fail("expected a radius above 0");
	std::vector<Tool_ModelMeshWriter::TubeRing>& axRings = xTube.m_axRings;
	const std::vector<Tool_DiscValue> axChain = rxTube.Field("chain").Array(1, uBones);
	for (size_t i = 0; i < axChain.size(); ++i)
	{
		const u8 ucBone = static_cast<u8>(axChain[i].Integer(0, s64(uBones) - 1));
		if (i == 0)
			axRings.push_back({rxCharacter.m_axRest[ucBone], {{ucBone, 255}}});
		else
			axRings.push_back({rxCharacter.m_axRest[ucBone], {{axRings.back().m_axBones.back().first, 128}, {ucBone, 127}}});
	}
	const u8 ucLast = axRings.back().m_axBones.back().first;
	axRings.push_back({axRings.back().m_xCentre + rxTube.Vector3("end"), {{ucLast, 255}}});
	return xTube;
}

// Its smooth skin: one tube given by its radius, chain and end, or several as "tubes", each with its
// own; all in one material with as many sides a ring.
void ReadMesh(Tool_DiscObject& rxEntry, Character& rxCharacter)
{
	Tool_DiscObject xMesh = rxEntry.Field("mesh").Object();
	rxCharacter.m_iMaterial = static_cast<s32>(xMesh.Field("material").Integer(0, TOOL_DISC_MAX_MATERIALS - 1));
	rxCharacter.m_uSides = u32(xMesh.Field("sides").Integer(3, kiMaxSides));
	const bool bOne = xMesh.Has("radius") || xMesh.Has("chain") || xMesh.Has("end");
	if (bOne == xMesh.Has("tubes"))
		xMesh.Value().Fail("expected either radius, chain and end or tubes");
	if (bOne)
		rxCharacter.m_axTubes.push_back(ReadTube(xMesh, rxCharacter));
	else
		for (const Tool_DiscValue& rxTube : xMesh.Field("tubes").Array(1, kuMaxTubes))
		{
			Tool_DiscObject xTube = rxTube.Object();
			rxCharacter.m_axTubes.push_back(ReadTube(xTube, rxCharacter));
			xTube.Finish();
		}
	xMesh.Finish();
}

// The chunks: HSKN, HMPT, HSBB, the sound records' HSND (version 4: every field), the clips' HANM, ATEX
// (when there is a table) and the smooth skin's mesh.
void WriteChunks(Character& rxCharacter, Tool_ChunkWriter& rxOut)
{
	H::Skin& rxSkin = rxCharacter.m_xSkin;
	const u32 uHash = Kelvo_GetHashID(rxSkin.m_xName.c_str());
	const Tool_ModelMeshWriter::Skin xTube =
		rxCharacter.m_fBallRadius > 0.0f
			? Tool_ModelMeshWriter::Ball(uHash, rxCharacter.m_iMaterial, rxCharacter.m_fBallRadius, rxCharacter.m_axRest)
			: Tool_ModelMeshWriter::Tubes(uHash, rxCharacter.m_iMaterial, rxCharacter.m_axTubes, rxCharacter.m_uSides);
	rxSkin.m_iVertices = s32(xTube.m_axVertices.size());
	H::WriteSkin(rxOut, rxSkin);
	H::WriteMarkerPoints(rxOut, rxSkin.m_xName.c_str(), rxCharacter.m_axMarkers);
	H::WriteSectionBBs(rxOut, rxSkin.m_xName.c_str(), rxCharacter.m_axBoxes);
	if (!rxCharacter.m_axSounds.empty())
		H::WriteSounds(rxOut, 4, false, rxSkin.m_xName.c_str(), rxCharacter.m_axSounds);
	for (const H::Anim& rxClip : rxCharacter.m_axClips)
		H::WriteAnim(rxOut, 14, rxClip);
	const Tool_AnimTableWriter::Page& rxTable = rxCharacter.m_xTable;
	if (!rxTable.m_auHashes.empty())
		Tool_AnimTableWriter::WriteATEX(rxOut, 1, rxCharacter.m_uTableHash, rxTable.m_iPrimaryStates,
										rxTable.m_iSecondaryStates, {rxTable});
	Tool_ModelMeshWriter::WriteSkin(rxOut, rxSkin.m_xName.c_str(), xTube);
}
} // namespace

// An animated character: its skeleton (HSKN, each bone after its parent), its markers (HMPT), its
// bones' boxes (HSBB), the sound records of its clips' triggers (HSND), its clips (HANM), a table of
// them (ATEX, optional: eyelids and accessories have none) and a smooth skin: tubes around chains of
// its bones in the rest pose, or, for a ball (`ball` in place of `bones` and `mesh`), the ball's own
// skeleton and skin. The source is read whole before anything is written.
void Tool_WriteDiscCharacter(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	Character xCharacter;
	const bool bBall = rxEntry.Has("ball");
	if (bBall && (rxEntry.Has("bones") || rxEntry.Has("mesh")))
		rxEntry.Value().Fail("expected either ball or bones and mesh");
	if (bBall)
		ReadBall(rxEntry, xCharacter);
	else
		ReadSkeleton(rxEntry, xCharacter);
	ReadMarkersAndBoxes(rxEntry, xCharacter);
	for (const Tool_DiscValue& rxSource : rxEntry.Array("clips", 0, 64))
		xCharacter.m_axClips.push_back(ReadClip(rxSource, xCharacter.m_xSkin));
	xCharacter.m_axSounds = Tool_ReadDiscSoundRecords(rxEntry);
	ReadTable(rxEntry, xCharacter, rxContext);
	if (!bBall)
		ReadMesh(rxEntry, xCharacter);
	rxEntry.Finish();
	WriteChunks(xCharacter, rxOut);
}
