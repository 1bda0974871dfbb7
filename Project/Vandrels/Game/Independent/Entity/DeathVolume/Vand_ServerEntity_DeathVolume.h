#pragma once
// A death volume (classification 0x8016): oriented boxes placed relative to the volume's position, or
// one capsule-shaped cylinder, where a character drowns, falls, burns or is crushed. While it is
// active (messages 3 and 4), every active actor inside it that is vulnerable to its kind plays the
// death-volume move and is put back at the first usable respawn point of its list (an active respawn
// point, or 2050: the actor's own stored place while that is valid; 2050 when none is usable). Player
// characters, known by their GUIDs 2000 to 2003, only when it applies to players; a dazed actor only
// once its knockdown has begun. It has no client twin. The actors ask whether a position lies in any
// death volume, switched on or not, before they store a respawn place.
//
// The cylinder's test measures from the volume's position towards the actor (q = position - p), the
// opposite sense to the boxes' (p - position).
//
// Record, version 4: the version word, the server entity's head, the flag word, the respawn points
// (count and GUIDs), the position, the boxes (count, then per box its six bounds and a quaternion) and
// the kind, then (from version 4) the cylinder's radius and two ends. Versions 0 and 1 hold exactly
// one respawn point and no count; version 0 holds no kind (drowning); versions 0 to 2 apply to
// players whatever the flags say. Counts are checked against the bytes left and a kind of 4 or more
// refused before anything changes.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Kelvo_Entity_ChunkData;


struct Vand_CylindricalVolume
{
	f32 m_fRadius = 0.0f;
	Kelvo_Vector_3 m_xEnd0{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xEnd1{0.0f, 0.0f, 0.0f};
};

class Vand_ServerEntity_DeathVolume : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 0x8016;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuChunkVersion = 4;
	// Drowning, falling, heat and crushing (VAND_DEATHVOLUMETYPE).
	static constexpr u32 kuNumDeathVolumeTypes = 4;
	// m_uDeathVolumeFlags, from the top bit; the 28 low bits are spare.
	static constexpr u32 kuActive = 0x80000000u;
	static constexpr u32 kuAppliesToPlayers = 0x40000000u;
	static constexpr u32 kuDetachCameraOnDeath = 0x20000000u;
	static constexpr u32 kuUseCylindricalVolumes = 0x10000000u;
	// The respawn "point" that stands for the actor's own stored place.
	static constexpr u32 kuOwnRespawnPosition = 2050;
	static constexpr u32 kuFirstPlayerGuid = 2000;
	static constexpr u32 kuLastPlayerGuid = 2003;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_STOP_CAMERA = 0x804D;

	// Inactive, drowning, no respawn points, the cylinder and position zero; one box of -1 to 1 with
	// bDefaultBox, none without. Never sends client updates.
	Vand_ServerEntity_DeathVolume(u32 uGuid, bool bDefaultBox);
	~Vand_ServerEntity_DeathVolume() override;

	// The factory's creator for 0x8016: no default box, then the record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// The live volume with the GUID, or null (999 included).
	static Vand_ServerEntity_DeathVolume* FindEntity(u32 uGuid);

	// 3 switches it on, 4 off (both handled); others go to the server entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// While active: respawns each active actor inside it that it applies to (see above).
	void Update() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The first usable respawn point of the list for the actor; 2050 when none is.
	u32 ChooseRespawnPoint(const Vand_ServerEntity_Actor* pxActor) const;
	// Sends the actor the death-volume move's start (0x8034) with the place and heading it comes back
	// at: the respawn point's, or for 2050 its own stored ones (valid or not). Nothing for 999 or a
	// point that does not exist.
	void RespawnActor(const Vand_ServerEntity_Actor* pxActor, u32 uRespawnPoint) const;
	// The inside test of the boxes or the cylinder.
	bool Contains(const Kelvo_Vector_3& xPosition) const;
	// Whether any death volume, active or not, contains the position.
	static bool IsPositionInAnyDeathVolume(Kelvo_Vector_3 xPosition);

	bool HasDeathVolumeFlag(u32 uMask) const { return (m_uDeathVolumeFlags & uMask) != 0; }
	void SetDeathVolumeFlag(u32 uMask, bool bSet)
	{
		m_uDeathVolumeFlags = bSet ? m_uDeathVolumeFlags | uMask : m_uDeathVolumeFlags & ~uMask;
	}

	u32 m_uNumVolumes = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr; // owned
	u32 m_uNumRespawnPoints = 0;
	u32* m_pxRespawnPoints = nullptr; // owned
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	u32 m_eType = VAND_DEATHVOLUMETYPE_DROWN;
	Vand_CylindricalVolume m_xCylindricalVolume;
	u32 m_uDeathVolumeFlags = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_DeathVolume> s_xList;

private:
	// Whether a dazed actor's knockdown has begun (or it has no move to tell).
	static bool IsDownForRespawn(const Vand_ServerEntity_Actor& rxActor);
};
