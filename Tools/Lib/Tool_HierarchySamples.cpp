/*
 * Builds small skeletons, clips and markers in memory and hands them to Tool_HierarchyWriter and
 * Tool_ModelMeshWriter, which append them to a Tool_ChunkWriter as chunks. One static bone table
 * drives both the hero's skin and the walk, so bone numbers, offsets and rest turns agree between
 * them. SeedFiles gives every file a fresh writer and returns the finished bytes. Up is negative
 * y.
 */
#include "Tools/Lib/Tool_HierarchySamples.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;

Kelvo_Quat AboutAxis(const Kelvo_Vector_3& xAxis, f32 fAngle)
{
	Kelvo_Quat q;
	q.FromRotation(fAngle, xAxis);
	return q;
}

// The position is relative to the parent, the rest turn is in radians, and a parent or mirror of
// -1 means none.
struct HeroBone
{
	s32 m_iParent;
	Kelvo_Vector_3 m_xPosition;
	f32 m_fRestTurnZ;
	s32 m_iMirror;
	f32 m_fSwing; // how far the walk swings the bone about X
};
// A row's index is its bone number, and a parent stands before its children. Mirrors must name
// each other (3 and 6, 4 and 7, 5 and 8, 9 and 10); their swings have opposite signs, so the two
// sides move against each other. Inserting a row shifts these numbers, kiHeroBones, kiHead and the
// marker bone 9 in WriteCharacterFile.
const HeroBone s_axHero[12] = {
	{-1, {0.0f, -1.0f, 0.0f}, 0.0f, -1, 0.0f},	 {0, {0.0f, -0.3f, 0.0f}, 0.0f, -1, 0.05f},
	{1, {0.0f, -0.4f, 0.0f}, 0.0f, -1, 0.0f},	 {0, {0.15f, 0.05f, 0.0f}, 0.0f, 6, 0.5f},
	{3, {0.0f, 0.45f, 0.0f}, 0.0f, 7, 0.3f},	 {4, {0.0f, 0.45f, 0.1f}, 0.0f, 8, 0.2f},
	{0, {-0.15f, 0.05f, 0.0f}, 0.0f, 3, -0.5f}, {6, {0.0f, 0.45f, 0.0f}, 0.0f, 4, -0.3f},
	{7, {0.0f, 0.45f, 0.1f}, 0.0f, 5, -0.2f},	 {1, {0.2f, -0.25f, 0.0f}, 0.2f, 10, -0.4f},
	{1, {-0.2f, -0.25f, 0.0f}, -0.2f, 9, 0.4f}, {2, {0.0f, -0.05f, 0.08f}, 0.0f, -1, 0.1f},
};
constexpr s32 kiHeroBones = 12;
constexpr s32 kiHead = 2;
} // namespace

Tool_CollisionMeshWriter::Mesh Tool_HierarchySamples::BoxMesh(f32 h)
{
	Tool_CollisionMeshWriter::Mesh xMesh;
	// The bits of i pick the signs: 4 for x, 2 for y, 1 for z. Corner 5 is (h, -h, h).
	for (int i = 0; i < 8; ++i)
		xMesh.m_axVertices.push_back(Kelvo_Vector_3((i & 4) ? h : -h, (i & 2) ? h : -h, (i & 1) ? h : -h));
	// Faces -x, +x, -y, +y, -z, +z, wound so that the right-hand rule gives an outward normal: 0,
	// 1, 3 runs along +z, then +y, whose cross product is -x.
	const u16 ausFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
	for (const u16(&ausFace)[4] : ausFaces)
		xMesh.m_axPolys.push_back({{ausFace[0], ausFace[1], ausFace[2], ausFace[3]}});
	xMesh.m_xBox = Kelvo_Bounding_Box(-h, h, -h, h, -h, h);
	// The distance to a corner, h times the square root of 3, so the sphere encloses the box.
	xMesh.m_fRadius = h * 1.7320508f;
	return xMesh;
}

Tool_HierarchyWriter::Skin Tool_HierarchySamples::HeroSkin()
{
	Tool_HierarchyWriter::Skin xSkin;
	xSkin.m_xName = kszSkin;
	// The bits choose the writer's optional blocks: 0x1 the section names and meshes, 0x2 the
	// collision box, 0x10 and 0x20 per-bone filler. Without 0x1 the section meshes set below would
	// not be written.
	xSkin.m_uFlags = 0x1 | 0x2 | 0x10 | 0x20;
	for (const HeroBone& rxHero : s_axHero)
	{
		Tool_HierarchyWriter::Bone xBone;
		xBone.m_iParent = rxHero.m_iParent;
		xBone.m_xPosition = rxHero.m_xPosition;
		xBone.m_xQuat = AboutAxis(Kelvo_Vector_3(0.0f, 0.0f, 1.0f), rxHero.m_fRestTurnZ);
		xBone.m_iMirror = rxHero.m_iMirror;
		xSkin.m_axBones.push_back(xBone);
	}
	xSkin.m_axBones[0].m_xSectionMesh = BoxMesh(0.2f);
	xSkin.m_axBones[kiHead].m_xSectionMesh = BoxMesh(0.12f);
	xSkin.m_xCollisionBox = Kelvo_Bounding_Box(-0.4f, 0.4f, -1.9f, 0.0f, -0.3f, 0.3f);
	return xSkin;
}

std::vector<Tool_HierarchyWriter::SectionBox> Tool_HierarchySamples::HeroSectionBoxes()
{
	std::vector<Tool_HierarchyWriter::SectionBox> axBoxes;
	for (s32 b = 0; b < kiHeroBones; ++b)
		axBoxes.push_back({Kelvo_Bounding_Box(-0.1f, 0.1f, -0.05f, 0.4f, -0.1f, 0.1f),
						   0x80000000u | (b == kiHead ? 0x40000000u : 0u)});
	return axBoxes;
}

Tool_HierarchyWriter::Anim Tool_HierarchySamples::Walk(const std::string& xName)
{
	Tool_HierarchyWriter::Anim xWalk;
	xWalk.m_xName = xName;
	xWalk.m_fDuration = 1.2f;
	xWalk.m_fSpeed = 2.5f;
	xWalk.m_bMovement = true;
	const Kelvo_Vector_3 xAxisX(1.0f, 0.0f, 0.0f), xAxisY(0.0f, 1.0f, 0.0f), xAxisZ(0.0f, 0.0f, 1.0f);
	for (const HeroBone& rxHero : s_axHero)
	{
		Tool_HierarchyWriter::Track xTrack;
		// One stored offset is enough for a bone that neither swings nor bobs, which is the head
		// alone. The root does not swing either, but it bobs, so the parent test excludes it.
		xTrack.m_bConstantOffset = rxHero.m_iParent >= 0 && rxHero.m_fSwing == 0.0f;
		const Kelvo_Quat xRest = AboutAxis(xAxisZ, rxHero.m_fRestTurnZ);
		for (int k = 0; k <= 4; ++k)
		{
			const f32 t = f32(k) * 0.25f;
			// One sine wave over the clip: a swing of 0.5 gives 0, 0.5, 0, -0.5 and 0 at the five
			// keys, so the last pose matches the first.
			const Kelvo_Quat xSwing = AboutAxis(xAxisX, rxHero.m_fSwing * std::sin(2.0f * kfPi * t));
			// The root bobs twice a cycle: the cosine is 1, -1, 1, -1, 1 at the keys, moving y by
			// 0.02 either way.
			const Kelvo_Vector_3 xBob(0.0f, rxHero.m_iParent < 0 ? 0.02f * std::cos(4.0f * kfPi * t) : 0.0f, 0.0f);
			xTrack.m_axKeys.push_back({t, xRest * xSwing, rxHero.m_xPosition + xBob});
		}
		xWalk.m_axTracks.push_back(xTrack);
		xWalk.m_afBoneLengths.push_back(rxHero.m_xPosition.Magnitude());
	}
	// The movement track goes after the twelve bone tracks, without a bone length; SeedFiles
	// relies on it being last.
	Tool_HierarchyWriter::Track xMovement;
	for (int k = 0; k <= 4; ++k)
	{
		const f32 t = f32(k) * 0.25f;
		xMovement.m_axKeys.push_back({t, AboutAxis(xAxisY, 0.17453293f * f32(k)), Kelvo_Vector_3(0.0f, 0.0f, 3.0f * t)});
	}
	xWalk.m_axTracks.push_back(xMovement);
	xWalk.m_axIntervals = {{1, 0.1f, 0.2f}, {2, 0.6f, 0.7f}, {4, 1.0f, 1.0f}};
	xWalk.m_xBox = Kelvo_Bounding_Box(-0.5f, 0.5f, -2.0f, 0.0f, -0.5f, 0.5f);
	xWalk.m_fLoopPoint = 1.5f;
	xWalk.m_axSounds = {{0.25f, 5}, {0.75f, 7}};
	return xWalk;
}

Tool_HierarchyWriter::Skin Tool_HierarchySamples::RigSkin(const std::string& xName)
{
	Tool_HierarchyWriter::Skin xSkin;
	xSkin.m_xName = xName;
	const Kelvo_Quat xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
	xSkin.m_axBones = {{-1, Kelvo_Vector_3(0.0f, -1.0f, 0.0f), xIdentity, -1, {}},
					   {0, Kelvo_Vector_3(0.0f, -0.5f, 0.0f), xIdentity, -1, {}},
					   {1, Kelvo_Vector_3(0.0f, -0.5f, 0.0f), xIdentity, -1, {}},
					   {1, Kelvo_Vector_3(0.5f, 0.0f, 0.0f), xIdentity, 4, {}},
					   {1, Kelvo_Vector_3(-0.5f, 0.0f, 0.0f), xIdentity, 3, {}}};
	return xSkin;
}

Tool_HierarchyWriter::Skin Tool_HierarchySamples::ChainSkin(const std::string& xName, s32 iBones)
{
	Tool_HierarchyWriter::Skin xSkin;
	xSkin.m_xName = xName;
	// b - 1 gives bone 0 the parent -1 and hangs each later bone on the one before. Offsets add
	// up, so bone b sits at y = -0.1 (b + 1).
	for (s32 b = 0; b < iBones; ++b)
		xSkin.m_axBones.push_back({b - 1, Kelvo_Vector_3(0.0f, -0.1f, 0.0f), Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f), -1, {}});
	return xSkin;
}

Tool_HierarchyWriter::Anim Tool_HierarchySamples::Clip(const std::string& xName, s32 iBones, s32 iKeys)
{
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = xName;
	xClip.m_fDuration = 1.0f;
	for (s32 b = 0; b < iBones; ++b)
	{
		Tool_HierarchyWriter::Track xTrack;
		Kelvo_Vector_3 xAxis(f32(b % 3 == 0), f32(b % 3 == 1), f32(b % 3 == 2));
		for (s32 k = 0; k < iKeys; ++k)
		{
			// A single key would divide by zero, so it is put at time 0. Four keys stand at 0,
			// 1/3, 2/3 and 1.
			const f32 t = iKeys > 1 ? f32(k) / f32(iKeys - 1) : 0.0f;
			const f32 fAngle = 0.8f * std::sin(2.0f * kfPi * t + f32(b));
			xTrack.m_axKeys.push_back({t, AboutAxis(xAxis, fAngle), Kelvo_Vector_3(0.01f * f32(b), -0.1f, 0.02f * t)});
		}
		xClip.m_axTracks.push_back(xTrack);
	}
	return xClip;
}

std::vector<Tool_HierarchyWriter::Marker> Tool_HierarchySamples::ActorMarkers(s32 iBone)
{
	const struct
	{
		u32 m_uHash;
		Kelvo_Vector_3 m_xPosition;
	} axPlaces[] = {{kuLeftEyelidMarker, {0.05f, 0.0f, 0.1f}},
					{kuRightEyelidMarker, {-0.05f, 0.0f, 0.1f}},
					{kuAccessoryMarker, {0.0f, -0.1f, 0.0f}}};
	std::vector<Tool_HierarchyWriter::Marker> axMarkers;
	for (const auto& rxPlace : axPlaces)
	{
		Tool_HierarchyWriter::Marker xMarker;
		xMarker.m_xPosition = rxPlace.m_xPosition;
		xMarker.m_iBone = iBone;
		// The marker chunk stores names, not hashes, so a name that hashes to the wanted value is
		// made up.
		xMarker.m_xName = Tool_HierarchyWriter::NameWithHash("m_", rxPlace.m_uHash);
		axMarkers.push_back(xMarker);
	}
	// The head (its orientation the bone's) and the hair on top of it.
	for (const char* szName : {"head", "hair"})
	{
		Tool_HierarchyWriter::Marker xMarker;
		// The second letter tells "head" from "hair": the head sits at the bone, the hair 0.1
		// above it.
		xMarker.m_xPosition = Kelvo_Vector_3(0.0f, szName[1] == 'e' ? 0.0f : -0.1f, 0.0f);
		xMarker.m_iBone = iBone;
		xMarker.m_xName = szName;
		axMarkers.push_back(xMarker);
	}
	return axMarkers;
}

void Tool_HierarchySamples::WriteActorCharacter(Tool_ChunkWriter& rxOut, const std::string& xSkin, s32 iBones,
											   const std::string& xEyelidSkin, const std::string& xAccessorySkin,
											   const std::vector<Tool_HierarchyWriter::Anim>& axClips)
{
	Tool_HierarchyWriter::WriteSkin(rxOut, ChainSkin(xSkin, iBones));
	// The markers go on the chain's last bone, so iBones must be at least 1.
	Tool_HierarchyWriter::WriteMarkerPoints(rxOut, xSkin.c_str(), ActorMarkers(iBones - 1));
	if (!xEyelidSkin.empty())
		Tool_HierarchyWriter::WriteSkin(rxOut, ChainSkin(xEyelidSkin, 1));
	if (!xAccessorySkin.empty())
		Tool_HierarchyWriter::WriteSkin(rxOut, ChainSkin(xAccessorySkin, 1));
	for (const Tool_HierarchyWriter::Anim& rxClip : axClips)
		Tool_HierarchyWriter::WriteAnim(rxOut, 14, rxClip);
}

void Tool_HierarchySamples::WriteHairModel(Tool_ChunkWriter& rxOut, const std::string& xSkin,
										   const std::vector<std::string>& axPoseClips, s32 iMaterial)
{
	Tool_HierarchyWriter::Skin xChain = ChainSkin(xSkin, 3);
	Tool_ModelMeshWriter::Skin xTube;
	if (iMaterial >= 0)
	{
		std::vector<Tool_ModelMeshWriter::TubeRing> axRings;
		// Rings sit at the bones' heights, y = -0.1, -0.2 and -0.3. After the first, a ring is
		// shared almost evenly with the parent bone so that the tube bends smoothly; the weights
		// add up to 255.
		for (u8 b = 0; b < 3; ++b)
		{
			const Kelvo_Vector_3 xCentre(0.0f, -0.1f * f32(b + 1), 0.0f);
			if (b == 0)
				axRings.push_back({xCentre, {{b, 255}}});
			else
				axRings.push_back({xCentre, {{u8(b - 1), 128}, {b, 127}}});
		}
		axRings.push_back({Kelvo_Vector_3(0.0f, -0.45f, 0.0f), {{2, 255}}});
		xTube = Tool_ModelMeshWriter::Tube(Kelvo_GetHashID(xSkin.c_str()), iMaterial, axRings, 0.04f, 6);
		// WriteSkin sizes the vertex block by this count, so it must be set before that call.
		xChain.m_iVertices = s32(xTube.m_axVertices.size());
	}
	Tool_HierarchyWriter::WriteSkin(rxOut, xChain);
	for (size_t i = 0; i < axPoseClips.size(); ++i)
	{
		// Pose i bends the two upper bones sideways by 20 degrees a pose.
		const Kelvo_Quat xBend = AboutAxis(Kelvo_Vector_3(0.0f, 0.0f, 1.0f), -0.349066f * f32(i));
		Tool_HierarchyWriter::Anim xClip;
		xClip.m_xName = axPoseClips[i];
		for (s32 b = 0; b < 3; ++b)
		{
			Tool_HierarchyWriter::Track xTrack;
			const Kelvo_Vector_3 xOffset(0.0f, -0.1f, 0.0f);
			// A single key at time 0 makes a still pose. The root stays straight, and in pose 0
			// the other two bones do as well.
			xTrack.m_axKeys.push_back({0.0f, b == 0 ? Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f) : xBend, xOffset});
			xClip.m_axTracks.push_back(xTrack);
		}
		Tool_HierarchyWriter::WriteAnim(rxOut, 14, xClip);
	}
	if (iMaterial >= 0)
		Tool_ModelMeshWriter::WriteSkin(rxOut, xSkin.c_str(), xTube);
}

void Tool_HierarchySamples::WriteCharacterFile(Tool_ChunkWriter& rxOut)
{
	Tool_HierarchyWriter::WriteSkin(rxOut, HeroSkin());
	Tool_HierarchyWriter::WriteSkinLOD(rxOut, kszSkin, kszLOD1, 0, 10.0f);
	Tool_HierarchyWriter::WriteSkinLOD(rxOut, kszSkin, kszLOD2, 0, 25.0f);

	std::vector<Tool_HierarchyWriter::Marker> axMarkers(2);
	axMarkers[0].m_xPosition = Kelvo_Vector_3(0.05f, 0.3f, 0.0f);
	axMarkers[0].m_iBone = 9;
	axMarkers[0].m_xName = "hand_grip";
	axMarkers[1].m_xPosition = Kelvo_Vector_3(0.0f, -2.0f, 0.0f);
	axMarkers[1].m_xName = "overhead";
	// A marker chunk whose count promises one marker more than it holds comes first.
	const u32 uCutStart = rxOut.Position();
	Tool_HierarchyWriter::WriteMarkerPoints(rxOut, kszSkin, axMarkers);
	// The count is the first value after the chunk's header, 16 bytes past its start. If the
	// header or the field order changed, this would overwrite something else.
	rxOut.PatchU32(uCutStart + 16, 3);
	Tool_HierarchyWriter::WriteMarkerPoints(rxOut, kszSkin, axMarkers);

	Tool_HierarchyWriter::WriteSectionBBs(rxOut, kszSkin, HeroSectionBoxes());
	std::vector<Tool_HierarchyWriter::Sound> axSounds = {
		{5, 1.0f, 1.0f, 10.0f, 1.0f, 0, "step_a"},	{5, 0.9f, 1.0f, 10.0f, 1.1f, 0, "step_b"},
		{5, 0.8f, 1.0f, 10.0f, 0.9f, 0, "step_c"},	{7, 1.0f, 2.0f, 20.0f, 1.0f, 0x1234, "grunt"},
	};
	// Version 4 is the first to store the sound event; a lower one would drop the 0x1234 of
	// "grunt".
	Tool_HierarchyWriter::WriteSounds(rxOut, 4, false, kszSkin, axSounds);

	// Versions 2 and 3 leave out the walk's intervals, box, loop point and sounds; version 14 and
	// both compressed versions carry them.
	Tool_HierarchyWriter::WriteAnim(rxOut, 2, Walk(kszWalkNames[0]));
	Tool_HierarchyWriter::WriteAnim(rxOut, 3, Walk(kszWalkNames[1]));
	Tool_HierarchyWriter::WriteAnim(rxOut, 14, Walk(kszWalkNames[2]));
	Tool_HierarchyWriter::WriteCompressedAnim(rxOut, 4, true, Walk(kszWalkNames[3]));
	Tool_HierarchyWriter::WriteCompressedAnim(rxOut, 5, false, Walk(kszWalkNames[4]));
	Tool_HierarchyWriter::Anim xSecond = Walk(kszWalkNames[2]);
	// The duration tells this copy from the first clip of the same name, which has 1.2.
	xSecond.m_fDuration = 9.0f;
	Tool_HierarchyWriter::WriteAnim(rxOut, 14, xSecond);
	xSecond.m_xName = kszWalkNames[4];
	Tool_HierarchyWriter::WriteCompressedAnim(rxOut, 5, false, xSecond);
}

std::vector<std::vector<u8>> Tool_HierarchySamples::SeedFiles()
{
	std::vector<std::vector<u8>> axFiles;
	// fnWrite runs before fnAdd returns, so the lambdas below can capture loop variables by
	// reference.
	const auto fnAdd = [&axFiles](const auto& fnWrite)
	{
		Tool_ChunkWriter xFile;
		fnWrite(xFile);
		axFiles.push_back(xFile.EndID().Data());
	};
	fnAdd([](Tool_ChunkWriter& rxOut) { WriteCharacterFile(rxOut); });
	Tool_HierarchyWriter::Skin xSkin = HeroSkin();
	xSkin.m_uFlags |= 0x4;
	xSkin.m_xCollisionMesh = BoxMesh(0.5f);
	for (s32 v = 4; v <= 9; ++v)
	{
		xSkin.m_iVersion = v;
		fnAdd(
			[&](Tool_ChunkWriter& rxOut)
			{
				Tool_HierarchyWriter::WriteSkin(rxOut, xSkin);
				Tool_HierarchyWriter::WriteSkinLOD(rxOut, kszSkin, kszLOD1, 2, 5.0f);
				Tool_HierarchyWriter::WriteMarkerPoints(rxOut, kszSkin, {Tool_HierarchyWriter::Marker()});
				Tool_HierarchyWriter::WriteSectionBBs(rxOut, kszSkin, HeroSectionBoxes());
				Tool_HierarchyWriter::WriteSounds(rxOut, v - 5, false, kszSkin, {Tool_HierarchyWriter::Sound()});
			});
	}
	Tool_HierarchyWriter::Anim xAnim = Clip("clip", 3, 4);
	xAnim.m_bMovement = true;
	xAnim.m_bSharedDeltaPos = xAnim.m_bSharedDeltaOrient = true;
	xAnim.m_afBoneLengths = {0.05f, 0.3f};
	// Replaces the third bone's track with the walk's movement track, which leaves two bones to
	// match the two bone lengths.
	xAnim.m_axTracks.pop_back();
	xAnim.m_axTracks.push_back(Walk("walk").m_axTracks.back());
	xAnim.m_axIntervals = {{1, 0.0f, 0.5f}};
	xAnim.m_xBox = Kelvo_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
	xAnim.m_axSounds = {{0.5f, 2}};
	// Asks for the four filler blocks, which WriteAnim emits from versions 11, 12, 13 and 14 in
	// turn, so below only version 14 has them all.
	xAnim.m_uSkippedBlockFlags = 0x40 | 0x80 | 0x400 | 0x800;
	for (s32 v : {1, 2, 3, 5, 8, 11, 14})
		fnAdd([&](Tool_ChunkWriter& rxOut) { Tool_HierarchyWriter::WriteAnim(rxOut, v, xAnim); });
	for (s32 v = 0; v <= 5; ++v)
		fnAdd([&](Tool_ChunkWriter& rxOut) { Tool_HierarchyWriter::WriteCompressedAnim(rxOut, v, v % 2 == 0, xAnim); });
	return axFiles;
}
