#pragma once
// Writes the seven hierarchy chunks as the engine reads them: skins (HSKN, versions 4 to 9), levels of
// detail (HSKL), marker points (HMPT), section boxes (HSBB), sound definitions (HSND, versions 0 to 4),
// plain animations (HANM: below version 6 with the 264-byte head, and versions 2 to 14) and compressed
// animations (HCAN, versions 0 to 5, either bone table; keys packed in today's layout from version 5
// and in the old layout below it). Each writes exactly the fields its version and flags carry.
//
// Flags follow the data: a skin's are given as they stand (its sections, collision box and mesh, and
// skipped blocks are written when the version and flags ask for them); an animation's come from what
// it holds (delta, movement bone, bone lengths, box, shared deltas), plus the flags of the skipped
// per-bone blocks.
#include <optional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation_Flag_Interval.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_Sound.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"

class Tool_HierarchyWriter
{
public:
	struct Bone
	{
		s32 m_iParent = -1;
		Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
		Kelvo_Quat m_xQuat{0.0f, 0.0f, 0.0f, 1.0f};
		s32 m_iMirror = -1; // -1: the bone itself
		std::optional<Tool_CollisionMeshWriter::Mesh> m_xSectionMesh; // none: a size of 0
	};
	struct Skin
	{
		std::string m_xName;
		s32 m_iVersion = 9;
		u32 m_uFlags = 0; // 0x1 sections, 0x2 collision box, 0x4 collision mesh, 0x10 and 0x20 skipped blocks
		s32 m_iVertices = 0;
		std::vector<Bone> m_axBones;
		Kelvo_Bounding_Box m_xCollisionBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
		Tool_CollisionMeshWriter::Mesh m_xCollisionMesh;
	};
	struct Marker
	{
		Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
		Kelvo_Matrix_3x3 m_xMatrix{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
		s32 m_iBone = -1;
		std::string m_xName;
	};
	struct SectionBox
	{
		Kelvo_Bounding_Box m_xBox;
		u32 m_uFlags; // 0x80000000 valid, 0x40000000 left out of line of sight
	};
	struct Sound
	{
		s32 m_iAnimSoundID = 0;
		f32 m_fVolume = 1.0f;
		f32 m_fInnerRadius = 1.0f;
		f32 m_fOuterRadius = 10.0f;
		f32 m_fPitch = 1.0f;
		u32 m_uSoundEvent = 0;
		std::string m_xName;
	};
	struct Key
	{
		f32 m_fTime;
		Kelvo_Quat m_xQuat;
		Kelvo_Vector_3 m_xPosition; // a constant-offset track uses its first key's
	};
	struct Track
	{
		std::vector<Key> m_axKeys;
		bool m_bConstantOffset = false;
	};
	struct Anim
	{
		std::string m_xName;
		f32 m_fDuration = 1.0f;
		f32 m_fSpeed = 0.0f;
		f32 m_fDirection = 0.0f;
		std::vector<Track> m_axTracks; // the skeleton's bones, then the movement bone when there is one
		bool m_bDelta = false;
		bool m_bMovement = false;
		bool m_bSharedDeltaPos = false;
		bool m_bSharedDeltaOrient = false;
		std::vector<f32> m_afBoneLengths; // empty: none
		std::vector<Kelvo_Animation_Flag_Interval> m_axIntervals;
		std::optional<Kelvo_Bounding_Box> m_xBox;
		f32 m_fLoopPoint = 0.0f;
		std::vector<Kelvo_Animation_Sound> m_axSounds;
		u32 m_uSkippedBlockFlags = 0; // plain chunks: 0x40, 0x80, 0x400, 0x800

		s32 NumberOfBones() const { return s32(m_axTracks.size()) - (m_bMovement ? 1 : 0); }
	};

	static void WriteSkin(Tool_ChunkWriter& rxOut, const Skin& rxSkin);
	static void WriteSkinLOD(Tool_ChunkWriter& rxOut, const char* szRootName, const char* szName, s32 iVertices,
							 f32 fMinDistance);
	static void WriteMarkerPoints(Tool_ChunkWriter& rxOut, const char* szSkin, const std::vector<Marker>& axMarkers);
	static void WriteSectionBBs(Tool_ChunkWriter& rxOut, const char* szSkin, const std::vector<SectionBox>& axBoxes);
	// The owner is an animation (flag 0x1) or a skin.
	static void WriteSounds(Tool_ChunkWriter& rxOut, s32 iVersion, bool bAnimationOwner, const char* szOwner,
							const std::vector<Sound>& axSounds);
	static void WriteAnim(Tool_ChunkWriter& rxOut, s32 iVersion, const Anim& rxAnim);
	// Key times are stored in units of 1/65535, rounded.
	static void WriteCompressedAnim(Tool_ChunkWriter& rxOut, s32 iVersion, bool bOldBoneTable, const Anim& rxAnim);

	// A unit rotation as a key of the layout before version 5 of HCAN: the scalar part (made
	// non-negative) in steps of 1/1024, the direction of the vector part by two angles in steps of
	// pi/512 and three sign bits.
	static u32 EncodeOldKey(const Kelvo_Quat& q);
	// The prefix followed by seven characters from 0x5F to 0x7D, chosen so that the name hashes to
	// uHash (for markers and sounds known only by hash).
	static std::string NameWithHash(const std::string& xPrefix, u32 uHash);
};
