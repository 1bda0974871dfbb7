#pragma once
// The server half of the third character's hand power: a level entity with a place where a giant hand
// can be steered. Message 0x8008 starts it (a port names the character that used it); while it runs
// it keeps a display hand (Vand_ServerEntity_HandOfZantor_Hand) hovering at a fixed height above the
// ground, moves it by the velocity its client twin reports in message 0x8044, picks up and carries the
// objects that allow it, lets them go when the client says so and letting go is allowed (message
// 0x800b), and tells its client twins every frame which animation to play and which object under the
// hand may be picked up (message 90). The client hand reporting itself inactive ends the power.
//
// While any hand runs, no player may switch characters (m_uHoZActiveCount).
//
// Level record, after the activatable-with-position part: version (s32); from version 1 the hover
// height (f32); in version 2 only one byte whose lowest bit is the fixed camera rotation; from version
// 3 the whole save-flag word. Written as version 3.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ActivatableWithPosition.h"

class Kelvo_Entity_ChunkData;
class Vand_ServerEntity_HandOfZantor_Hand;
class Vand_ServerEntity_PhysicsObject;

class Vand_ServerEntity_HandOfZantor : public Kelvo_ServerEntity_ActivatableWithPosition
{
public:
	static constexpr u16 CLASSIFICATION = 0x8014;
	static constexpr u32 kuHashSize = 4;
	static constexpr s32 kiVersion = 3;

	static constexpr u16 MSG_CLIENT_UPDATE = 90;
	static constexpr u16 MSG_CLIENT_STATE = 0x8044;
	static constexpr u16 MSG_START = 0x8008;
	static constexpr u16 MSG_ALLOW_DROP = 0x800b;
	// Routing code of a message to the client twins of its sender.
	static constexpr u32 kuToClients = 2;

	// m_uZantorFlags, from the top bit.
	static constexpr u32 kuHoZActive = 0x80000000u;
	static constexpr u32 kuObjectDropEnabled = 0x40000000u;
	static constexpr u32 kuDeactivating = 0x20000000u;
	// m_uSaveFlags, from the top bit; the other 30 bits are spare.
	static constexpr u32 kuFixedCameraRotation = 0x80000000u;
	static constexpr u32 kuNoObjectRotation = 0x40000000u;

	// The display hand's animations, which the clients play.
	static constexpr u32 kuAnimIdle = 0x1795f9a7;
	static constexpr u32 kuAnimReady = 0x7c4d1019;
	static constexpr u32 kuAnimPickUp = 0x96329b8f;
	static constexpr u32 kuAnimDrop = 0x1793e8c2;
	// The display hand's model and the marker whose height the hover height is measured to.
	static constexpr u32 kuDisplayHandSkin = 0x4f2e3687;
	static constexpr u32 kuHoverMarker = 0x17dbb;

	static constexpr f32 kfDefaultHoverHeight = 10.0f;
	// Ground tests: rays straight down (+Y), this long.
	static constexpr f32 kfGroundRayLength = 50.0f;
	// A candidate must rise this far, to within the squared distance, to be offered.
	static constexpr f32 kfLiftHeight = 1.0f;
	static constexpr f32 kfLiftTolerance = 0.1f;
	// Pickable objects whose boxes come within this squared distance of an object picked up again are
	// let fall.
	static constexpr f32 kfNeighbourSqdDistance = 1.0f;

	// Inactive power, hover height 10, letting go allowed.
	explicit Vand_ServerEntity_HandOfZantor(u32 uGuid = NO_GUID);
	// Leaves s_xList. The running count is set to 0, not decreased.
	~Vand_ServerEntity_HandOfZantor() override;

	// Makes a hand from its level record; a record too short for its version fails the cursor, and the
	// factory refuses the entity.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// The part of the record after the activatable-with-position part.
	void ReadRecord(Kelvo_BE_Cursor& rxCursor);

	// 0x8044, 0x8008 and 0x800b are handled (true); every other message, or none, is not, and the
	// base classes do not see it.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The frame's client update: the candidate search and message 90, not guaranteed.
	void MakeClientUpdateMessage() override { MakeClientUpdateMessage(false); }
	void MakeClientUpdateMessage(bool bGuaranteed);
	// Runs Start.
	void OnTrigger() override { Start(); }

	// Starts the power: the display hand is made and placed, the character linked.
	void Start();
	// The display hand's horizontal velocity (x and z; y is the hover's).
	void SetHandDirection(const Kelvo_Vector_3& xDirection);
	// The display hand faces the yaw turned by pi.
	void SetYRotation(f32 fYaw);
	u32 GetDisplayHandGuid() const;
	u32 GetObjectPickupGuid() const { return m_uObjectToPickUpGuid; }
	// Where a held object is: the display hand's position, else the entity's own.
	const Kelvo_Vector_3& GetHeldObjectPosition() const;

	bool IsHoZActive() const { return (m_uZantorFlags & kuHoZActive) != 0; }
	bool IsObjectDropEnabled() const { return (m_uZantorFlags & kuObjectDropEnabled) != 0; }
	bool IsDeactivating() const { return (m_uZantorFlags & kuDeactivating) != 0; }
	void SetDeactivating(bool bSet) { SetZantorFlag(kuDeactivating, bSet); }
	bool HasFixedCameraRotation() const { return (m_uSaveFlags & kuFixedCameraRotation) != 0; }
	bool HasNoObjectRotation() const { return (m_uSaveFlags & kuNoObjectRotation) != 0; }

	// The live hand with the GUID, or null (999 included).
	static Vand_ServerEntity_HandOfZantor* FindEntity(u32 uGuid);

	Vand_ServerEntity_HandOfZantor_Hand* m_pxTheHand = nullptr; // not owned
	f32 m_fMarkerYOffset = 0.0f;
	f32 m_fHandHoverHeight = kfDefaultHoverHeight;
	f32 m_fHandYPosition = 0.0f; // not used
	u32 m_uWennGuid = 0;
	u32 m_uHoldingObjectGuid = NO_GUID;
	u32 m_uObjectToPickUpGuid = NO_GUID;
	Vand_ServerEntity_PhysicsObject* m_pxObjectHolding = nullptr; // not owned
	u32 m_uCurrentAnimHash = 0;
	u32 m_uLastClientAnimPlayed = 0;
	Kelvo_Vector_3 m_xHandVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uZantorFlags = kuObjectDropEnabled;
	u32 m_uSaveFlags = 0;

	// The powers running now; never below 0.
	static inline u32 m_uHoZActiveCount = 0;
	// The actor that last used a hand port, taken (and cleared) by the next start; 0 none.
	static inline u32 s_uPlayerLastUsedAPortGuid = 0;
	static Kelvo_Hashed_List<Vand_ServerEntity_HandOfZantor> s_xList;

private:
	void SetZantorFlag(u32 uFlag, bool bSet) { m_uZantorFlags = bSet ? m_uZantorFlags | uFlag : m_uZantorFlags & ~uFlag; }
	void HandleClientState(const Kelvo_Message* pxMsg);
	void HandleStart(const Kelvo_Message* pxMsg);
	void HandleAllowDrop(const Kelvo_Message* pxMsg);
	// The end of the power, as the client reported it.
	void End();
	// The held object let go: dynamic, woken, looking for a snap point.
	void DropObject();
	void PickupObject();
	// The pickable object under the display hand that can rise clear, or null.
	Vand_ServerEntity_PhysicsObject* FindCandidate() const;
	static void ReleaseNeighbours(const Vand_ServerEntity_PhysicsObject& rxTaken);
	// The distance to the ground straight below the point, or a negative value when it is beyond the
	// ray.
	static f32 GroundDistance(const Kelvo_Vector_3& xFrom);
	static f32 MarkerHeightOfDisplayHandModel();
};
