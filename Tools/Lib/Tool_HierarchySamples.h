#pragma once
// Hierarchy data made for the tests, the benchmarks and the fuzz seeds: a 12-bone character skin
// with mirrored limbs, a walk clip with a movement bone, clips of any size, and the character file
// that holds them all.
#include "Tools/Lib/Tool_HierarchyWriter.h"

class Tool_HierarchySamples
{
public:
	// Names in the character file.
	static constexpr const char* kszSkin = "hero";
	static constexpr const char* kszLOD1 = "hero_lod1";
	static constexpr const char* kszLOD2 = "hero_lod2";
	static constexpr const char* kszWalkNames[5] = {"walk_v2", "walk_v3", "walk_v14", "walk_c4", "walk_c5"};

	// The 12-bone skin, version 9: pelvis, spine, head, the two legs of three bones each and the two
	// arms mirrored, a jaw below the head; section meshes on the pelvis and the head and a collision box.
	static Tool_HierarchyWriter::Skin HeroSkin();
	// The section boxes of the skin: one per bone, the head's left out of line of sight.
	static std::vector<Tool_HierarchyWriter::SectionBox> HeroSectionBoxes();
	// A 12-bone walk named xName: keys at 0, 0.25, 0.5, 0.75 and 1 turning the legs and arms, the
	// head held at a constant offset, a movement bone going 3 units along z and turning 10 degrees a key, bone
	// lengths, flag intervals, two sound triggers, a box and a loop point of 1.5.
	static Tool_HierarchyWriter::Anim Walk(const std::string& xName);
	// A 5-bone rig with identity rest rotations: a root at (0, -1, 0), a spine and a neck above it, and
	// a mirrored pair of arms on the spine at x = 0.5 and -0.5.
	static Tool_HierarchyWriter::Skin RigSkin(const std::string& xName);
	// A chain of iBones bones, each 0.1 above its parent.
	static Tool_HierarchyWriter::Skin ChainSkin(const std::string& xName, s32 iBones);
	// A closed box of half-size h about the origin, its faces outwards: 8 corners, 6 quads.
	static Tool_CollisionMeshWriter::Mesh BoxMesh(f32 h);
	// A clip of iBones bones with iKeys keys each, turning every bone smoothly (deterministic).
	static Tool_HierarchyWriter::Anim Clip(const std::string& xName, s32 iBones, s32 iKeys);

	// The character file's chunks: the skin and two levels of detail; a cut-short marker chunk, then
	// the markers (one on the model); the section boxes; the sounds (three variants of id 5, one with
	// an event); the walk as HANM versions 2, 3 and 14 and HCAN versions 4 and 5 under the five walk
	// names; a second copy of walk_v14 and of walk_c5.
	static void WriteCharacterFile(Tool_ChunkWriter& rxOut);

	// The markers the actors link their eyelids and accessory to, known only by hash.
	static constexpr u32 kuLeftEyelidMarker = 0x27A109E9, kuRightEyelidMarker = 0x96E81723, kuAccessoryMarker = 0x81EF4F12;
	// Those three markers on the bone (the eyelids at x = 0.05 and -0.05, the accessory on top), each
	// named "m_" and seven characters that give its hash, and the head and the hair (on top).
	static std::vector<Tool_HierarchyWriter::Marker> ActorMarkers(s32 iBone);
	// An actor's character: its skin, a chain of iBones bones 0.1 apart, with the actor's markers on the
	// last bone; one-bone skins for the eyelids and the accessory (none for an empty name); and the clips.
	static void WriteActorCharacter(Tool_ChunkWriter& rxOut, const std::string& xSkin, s32 iBones,
									const std::string& xEyelidSkin, const std::string& xAccessorySkin,
									const std::vector<Tool_HierarchyWriter::Anim>& axClips);

	// A hair model: a chain of three bones 0.1 apart and a clip per pose name, pose i bending the
	// upper two bones sideways by 20 degrees times i; with a material, a smooth skin of a thin tube
	// along the chain.
	static void WriteHairModel(Tool_ChunkWriter& rxOut, const std::string& xSkin, const std::vector<std::string>& axPoseClips,
							   s32 iMaterial = -1);

	// Small whole files, one a chunk type and version, and the character file: seeds for fuzzing the
	// loader.
	static std::vector<std::vector<u8>> SeedFiles();
};
