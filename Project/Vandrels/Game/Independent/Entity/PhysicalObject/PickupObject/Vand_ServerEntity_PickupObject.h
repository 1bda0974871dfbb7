#pragma once
// The server half of a pickup (classification 0x8005): food for Tovik, ammunition for Jorv, each
// character's collectibles, the invulnerability power-up and the power refills. A usable object that
// is always used without the use button: a character who may take it and walks within its radius
// collects it (Use), which hands over its value, marks its collect sound for the next client update
// and switches it off (hidden, off the update list unless it respawns by itself). With auto-respawn
// it keeps updating while collected and comes back after its delay of game time. With a flight it
// arrives, when activated, along a parabola from its spawn point to its end point, collectable only
// once it has landed (the landing sound goes with the next client update).
//
// It has no body: the engine record's place and every later move land in its own position and
// orientation.
//
// Who may collect each kind (CanUse): food 0 by Tovik or a non-player character, 1 and 2 by Tovik;
// ammunition 3 to 14 by Jorv; 15 to 18 and kinds past 25 by nobody; the collectibles 19 to 22 by
// Jorv, Tovik, Wenn, and Halda or Tillow (the hint a refused character gets: 1, 2, 3, 5); 23 to 25
// by any actor but a non-player character, the refills only below full power. Tovik in a rolling or
// gummi form reaches plain and gummi food within 2 m whatever the radius.
//
// Level record, version 7: the version word, the usable object's record, then (from version 5) the
// two sound hashes, the flag word, the radius, the flight's two points and six numbers, the kind and
// the value, then (from version 6) the position and the orientation, row by row; a version 6 record
// places the pickup at its flight's end.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_Pickup_Types.h"

class Vand_ServerEntity_PickupObject : public Vand_ServerEntity_UsableObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8005;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 7;
	// m_uPickupFlags, from the top bit; the 28 spare bits are kept as read.
	static constexpr u32 kuFlight = 0x80000000u;
	static constexpr u32 kuAutoRespawn = 0x40000000u;
	static constexpr u32 kuUseSoundShouldPlay = 0x20000000u;
	static constexpr u32 kuBounceSoundShouldPlay = 0x10000000u;
	static constexpr u32 kuSpareFlags = 0x0FFFFFFFu;

	static constexpr u16 kusEventActivated = 10018;
	static constexpr f32 kfMinFlightLength = 0.01f;
	// Within this distance Tovik in a rolling or gummi form reaches plain and gummi food.
	static constexpr f32 kfBallFormReachSquared = 4.0f;
	static constexpr f32 kfInstantRespawnFlight = 0.99f;

	// Radius 1, flight speed 1, value 100, at the origin unturned, used without the use button. A
	// GUID of 999 takes a new run-time GUID.
	explicit Vand_ServerEntity_PickupObject(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_PickupObject() override;

	// The factory's row for 0x8005: read, updating its clients periodically, shown only when active.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// A run-time pickup (inactive, periodic client updates) for a creator to fill and activate.
	static Vand_ServerEntity_PickupObject* Create();
	// "Dialogue.FoodPickupRange", "Player.SmallPowerGain" and "Player.LargePowerGain", removed at the
	// next reset.
	static void AddConsoleCommands();

	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// Inactive: the respawn timer (only an auto-respawning pickup updates then). Active: the flight,
	// then the game physics object's update.
	void Update() override;
	// Message 90 with the 108-byte update; the sounds it carries are then marked played.
	void MakeClientUpdateMessage() override;

	// Switched off at once, the kind's effect on the actor, the collect sound marked at the actor.
	void Use(Vand_ServerEntity_Actor* pxActor) override;
	bool CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded) override;
	bool IsInUseArea(const Vand_ServerEntity_Actor* pxActor) const override;
	// Event 10018, shown and updating, and the flight started from its spawn point.
	void OnActivation() override;
	// A collected pickup back at once; one with a flight lands at its next update. Nothing for an
	// active pickup.
	void InstantRespawn();

	const Kelvo_Vector_3& GetPosition() const override { return m_xPos; }
	const Kelvo_Matrix_3x3& GetOrientation() const override { return m_xOri; }
	void SetPosition(const Kelvo_Vector_3& xPosition) override { m_xPos = xPosition; }
	void SetOrientation(const Kelvo_Matrix_3x3& xOrientation) override { m_xOri = xOrientation; }
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bInformClients) override;

	bool HasPickupFlag(u32 uFlag) const { return (m_uPickupFlags & uFlag) != 0; }
	void SetPickupFlag(u32 uFlag, bool bSet) { m_uPickupFlags = bSet ? m_uPickupFlags | uFlag : m_uPickupFlags & ~uFlag; }
	bool IsFlying() const { return HasPickupFlag(kuFlight) && m_fFlight < 1.0f; }
	static bool IsEdible(u32 eType) { return eType <= VAND_PU_FOOD_HELIUM; }

	// The live pickup with the GUID, or null (999 included).
	static Vand_ServerEntity_PickupObject* FindEntity(u32 uGuid);

	f32 m_fPickupRadius = 1.0f;
	Kelvo_Vector_3 m_xSpawnPoint = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xEndPoint = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fFlightHeight = 0.0f;
	f32 m_fFlightSpeed = 1.0f;
	f32 m_fFlight = 0.0f;
	f32 m_fFlightLength = 0.0f;
	f32 m_fRespawnDelay = 0.0f;
	f32 m_fRespawnTimer = 0.0f;
	u32 m_uPickupFlags = 0;
	u32 m_eType = VAND_PU_FOOD; // VAND_PICKUPS; any value may come from a level
	s32 m_iValue = 100;
	u32 m_uSoundUseHash = 0;
	Kelvo_Vector_3 m_xSoundUsePosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uSoundBounceHash = 0;
	Kelvo_Vector_3 m_xPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOri = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

	static f32 s_fDialogueFoodPickupRange;
	static f32 s_fSmallPowerPickup;
	static f32 s_fLargePowerPickup;
	static Kelvo_Hashed_List<Vand_ServerEntity_PickupObject> s_xList;

private:
	void StartFlight();
	void UpdateFlight();
	// Whether another active pickup lies within the food line's range of the position.
	static bool IsCrowded(const Kelvo_Vector_3& xPosition);
	void CollectFood(Vand_ServerEntity_Actor& rxActor) const;
	void SendCollectible(const Vand_ServerEntity_Actor& rxActor) const;
};
