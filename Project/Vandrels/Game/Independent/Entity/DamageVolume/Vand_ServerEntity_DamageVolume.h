#pragma once
// The game's damage volume (classification 22): the engine's box that, while active, hurts the player
// characters (object type 1) and the non-player characters (object type 2) whose place, 0.1 m higher,
// lies inside it (faces included): damage per second times the frame's game time, of the lowest type
// of its damage types that the actor does not resist (nothing when it resists them all), or an instant
// kill of type 0; the direction points from the actor towards the box's centre. Its own flags detach
// a downed player's camera (0x804D, every frame to every player character whose health is gone,
// inside or not, and before an instant kill), push the actor (knock-back) and switch NPCs off (message
// 4) instead of hurting them. No client twin.
//
// Record: a game version word (stepped over), the engine damage volume's record, the game's flag word.
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_DamageVolume.h"

class Kelvo_Entity_ChunkData;
class Vand_ServerEntity_Actor;

class Vand_ServerEntity_DamageVolume : public Kelvo_ServerEntity_DamageVolume
{
public:
	static constexpr u32 kuGameVersion = 0;
	// m_uAllVandDVFlags, from the top bit; the 29 low bits are spare.
	static constexpr u32 kuStopCamera = 0x80000000u;
	static constexpr u32 kuKnockBack = 0x40000000u;
	static constexpr u32 kuDeactivateActor = 0x20000000u;
	// m_uObjectTypeFlags.
	static constexpr u32 kuPlayers = 1;
	static constexpr u32 kuNPCs = 2;
	static constexpr u16 MSG_STOP_CAMERA = 0x804D;
	// The tested point lies this far above the actor's place (the world's Y points down).
	static constexpr f32 kfTestRaise = 0.1f;

	explicit Vand_ServerEntity_DamageVolume(u32 uGuid);

	// The factory's creator for 22.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// The engine's switch (3 on, 4 off), after which the volume updates only while it is on.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	// A record cut short fails the cursor (the factory then refuses the volume).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// One damage message (0x8040) to the actor, as above; nothing for a volume of no damage that does
	// not kill, or for an actor that resists every type of the volume.
	void ApplyDamageToActor(const Vand_ServerEntity_Actor* pxActor) const;
	bool IsInside(const Vand_ServerEntity_Actor& rxActor) const;

	bool HasVandDVFlag(u32 uMask) const { return (m_uAllVandDVFlags & uMask) != 0; }

	u32 m_uAllVandDVFlags = 0;

private:
	void StopCamera(u32 uPlayer) const;
};
