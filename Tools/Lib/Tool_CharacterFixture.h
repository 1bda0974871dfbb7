#pragma once
// A playable character for tests of the player's moves: the 5-bone rig skin with the climbing markers,
// one clip per move entry (still bones and a movement bone carrying the clip's root motion: forward, +Z,
// and for the climbs up (-Y), down or sideways, with a turn about +Y for the ladder mount from the top
// and the ledge corners), the attacks crossing animation flag 0x8 at a set time,
// the on-model clip (entry 127: the head turning over the clip's parametric time), and an actor table
// (ATBL) mapping each entry to its clip. Clips are named "<skin>_<entry>". The skin also carries the
// actor's markers on its head bone (the eyelids', the accessory's, the head and the hair); one-bone skins
// stand for its eyelid and forced eye models, named in its actor blueprint. A table named Tovik, Jorv,
// Wenn or Halda gives the actor its on-model clip.
#include <string>
#include <vector>

#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

class Tool_CharacterFixture
{
public:
	static constexpr const char* kszSkin = "fixture_player";
	static constexpr const char* kszTable = "fixture_player";
	// The flag the attacks cross at their hit time.
	static constexpr s32 kiHitFlag = 0x8;
	static constexpr f32 kfHitTime = 0.2f; // seconds into an attack
	// The on-model entry, and the head's turn about +Y at the clip's start and end (degrees).
	static constexpr u32 kuOnModelEntry = 127;
	static constexpr f32 kfOnModelFromDegrees = -90.0f, kfOnModelToDegrees = 90.0f;
	static constexpr s32 kiHeadBone = 2;

	struct Entry
	{
		u32 m_uEntry;
		f32 m_fDuration; // seconds
		f32 m_fForward;	 // root motion over the clip, metres
		bool m_bHit;	 // crosses kiHitFlag at kfHitTime
		Kelvo_Vector_3 m_xMotion{0.0f, 0.0f, 0.0f}; // root motion besides the forward push, metres
		// The root's turn about +Y over the clip, degrees; a positive turn takes +Z towards +X (to
		// the right). The motion is in the clip's starting frame.
		f32 m_fTurnDegrees = 0.0f;
	};
	// The climbing markers, fixed to the model (facing +Z, Y down, the feet at the origin): the ladder
	// grip at the chest, the top of the ladder ahead at the feet, the ledge grip at the hands over the
	// head, the reach marker (known by its hash) left of the grip, the pole grip at the chest.
	static constexpr u32 kuReachMarker = 0x4F5C0487u;
	static constexpr f32 kfLadderY = -1.5f, kfLadderZ = 0.3f;
	static constexpr f32 kfLadderTopY = -0.05f, kfLadderTopZ = 0.6f;
	static constexpr f32 kfGrabY = -2.0f, kfGrabZ = 0.3f;
	static constexpr f32 kfReachX = -0.25f;
	static constexpr f32 kfPoleY = -1.2f, kfPoleZ = 0.4f;
	// The climbing clips' root motion: the ladder and pole climb loops rise this much a loop, the
	// slides fall kfSlideSpeed a second, the ledge climb-up rises and steps forward (as the way off the
	// top of a ladder does, by the ladder grip's height), the shimmies step sideways.
	static constexpr f32 kfClimbLoopRise = 0.5f, kfSlideSpeed = 2.0f;
	static constexpr f32 kfClimbUpRise = 2.0f, kfClimbUpForward = 0.8f, kfShimmyStep = 0.5f;
	// The ladder mount from the top turns half round and drops this far, stepping forward from the top
	// marker's place to the ladder grip's; the corner turns (112 left, 113 right) a quarter round,
	// from the grip at the first ledge's reach margin to the grip 0.4 m along the next ledge.
	static constexpr f32 kfTopMountDrop = 2.0f;
	static constexpr f32 kfCornerSide = kfGrabZ - kfReachX, kfCornerForward = kfGrabZ + 0.4f;
	static std::vector<Tool_HierarchyWriter::Marker> Markers();
	// Idle (0) and walk (1, 2 m/s); the take-off (16), the landings still, moving and full (18 to 20),
	// the in-air jump (21), 22, the fall loop (23); the melee idle (29), the punches and run exits (30
	// to 34), the jump attack (59), the radial attack (61), the combo jump (62) and going berserk (64);
	// the ledge mount from the top (12) and the ladder, pole and ledge moves (73 to 113); the death
	// volumes' fall loop (25), drowning (52), burning (51) and crushing (63), the flinches (36 to 39, 41),
	// the knockdown's landing (45), lying dazed (46) and getting up (47), and the revive (60).
	static const std::vector<Entry>& Entries();
	static std::string ClipName(const std::string& xSkin, u32 uEntry);
	static Tool_HierarchyWriter::Anim Clip(const std::string& xSkin, const Entry& rxEntry);
	static Tool_HierarchyWriter::Anim OnModelClip(const std::string& xSkin);
	// The eyelid skin ("<skin>_lid") and the six forced eye skins ("<skin>_eye0" to "<skin>_eye5").
	static std::string EyelidSkin(const std::string& xSkin);
	static std::string ForcedEyeSkin(const std::string& xSkin, s32 iIndex);
	// An actor blueprint wearing the skin, the table and those eye skins.
	static Tool_BlueprintChunkWriter::ActorSettings Actor(const std::string& xName, const std::string& xSkin = kszSkin,
														   const std::string& xTable = kszTable);

	// The skin, its markers, the eye skins, the clips (HANM 14) and the table (ATBL 5, hashed table
	// name) into the file.
	static void Write(Tool_ChunkWriter& rxOut, const std::string& xSkin = kszSkin, const std::string& xTable = kszTable);
};
