#pragma once
// The game's physics objects on the server (classification 7): crates, barrels and every other loose
// object of a level, and the base of the game's usable, interactive, destructible and light objects.
// It is the game's physical object (health, resistance, damage) and the engine's physics object (the
// body and its settings) at once, over one engine physical object; its presentation adds an opacity
// and a flag word. Its client twin is Vand_ClientEntity_PhysicsObject, made from the first client
// update, whose payload (Vand_MsgData_PhysicsObject_ClientUpdate) every subclass extends.
//
// The hand power: an object that allows it (the physical object's flag) can be picked up by a hand,
// is carried where the hand is while held, and once let go falls as a dynamic body looking every
// frame for a snap-to point that takes it; it then slides into the point over its squared distance
// divided by the snap speed, in seconds, and stays there, for good or until the hand takes it again.
// A dropped body that an actor touches is woken; one that comes to rest (or ends a snap) freezes as an
// externally controlled body and blocks again the navigation links it covers.
//
// Events fired on the object: 10013 snapped into a permanent point, 10014 into a temporary one, 10015
// taken out of a temporary point, 10016 picked up by a hand, 10017 let go by one.
//
// Level record, version 3: the version word, the engine's physics block, the game's physical-object
// record, the opacity (from version 2; 1.0 before) and the flag word (from version 3; 0 before). A
// pickable object of version 0 is made externally controlled and blocks waypoint links; a pickable
// object that is not destructible drops polygon flag 0x2000 from the polygons its body ignores.
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Kelvo_Entity_ChunkData;
class Vand_ServerEntity_HandOfZantor_SnapToPoint;

class Vand_ServerEntity_PhysicsObject : public Vand_ServerEntity_PhysicalObject, public virtual Kelvo_ServerEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 7;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 3;

	// m_uAllVandPhysicsObjectFlags, from the top bit; the rest are kept as read.
	static constexpr u32 kuDisableLinesIfTranslucent = 0x80000000u;
	static constexpr u32 kuCheckingForHoZSnapPoints = 0x40000000u;
	static constexpr u32 kuHasBeenPickedUpByHandOfZantor = 0x20000000u;
	static constexpr u32 kuIsSnappedToHoZSnapPoint = 0x10000000u;
	static constexpr u32 kuUnusedVandPhysicsObjectFlags = 0x0FFFFFFFu;

	// The world polygons a pickable object's body stops ignoring (unless it is destructible).
	static constexpr u16 kusPickablePolyFlag = 0x2000;
	static constexpr f32 kfDefaultSnapSpeed = 30.0f;
	static constexpr f32 kfMinSnapSpeed = 1.0f;
	static constexpr f32 kfMaxSnapSpeed = 500.0f;

	static constexpr u16 kusEventSnappedPermanently = 10013;
	static constexpr u16 kusEventSnappedTemporarily = 10014;
	static constexpr u16 kusEventUnsnapped = 10015;
	static constexpr u16 kusEventPickedUp = 10016;
	static constexpr u16 kusEventDropped = 10017;

	// Without a body. A GUID of 999 takes a new run-time GUID (the GUID builds the entity only where
	// this class is the most derived); the flag is handed to nobody and kept for the callers' form.
	explicit Vand_ServerEntity_PhysicsObject(u32 uGuid = NO_GUID, bool bUnused = false);
	~Vand_ServerEntity_PhysicsObject() override;

	// The factory's row for classification 7.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// A run-time object with a dynamic body, its first client update sent.
	static Vand_ServerEntity_PhysicsObject* Create();
	// Registers "HandOfZantor.ObjectSnapSpeed" (1 to 500), removed at the next reset.
	static void AddConsoleCommands();

	// The game physical object's handling.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The game physical object's death, then a client update at once.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	// The physical object's update; then, for a pickable object, the snap search and move, the waking
	// by actors, the freeze at rest and the re-blocking of the links.
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	// Message 90 with the 80-byte update to the twins; a static body is then taken off client
	// updating, so that it sends one update only.
	void MakeClientUpdateMessage() override;
	// While a hand holds the object, where the hand carries it.
	const Kelvo_Vector_3& GetPosition() const override;

	// The hand's hooks: each forgets the snap point and fires its event before the hand GUID changes.
	void OnHoZPickedUp(u32 uHandGuid);
	void OnHoZDropped();
	void OnHoZTemporaryUnsnap();

	bool CanBePickedUpByHandOfZantor() const { return (m_uAllVandPhysicalObjectFlags & kuCanBePickedUpByHandOfZantor) != 0; }
	void SetCanBePickedUpByHandOfZantor(bool bSet) { SetFlag(m_uAllVandPhysicalObjectFlags, kuCanBePickedUpByHandOfZantor, bSet); }
	bool IsCheckingForHoZSnapPoints() const { return (m_uAllVandPhysicsObjectFlags & kuCheckingForHoZSnapPoints) != 0; }
	bool HasBeenPickedUpByHandOfZantor() const { return (m_uAllVandPhysicsObjectFlags & kuHasBeenPickedUpByHandOfZantor) != 0; }
	void SetHasBeenPickedUpByHandOfZantor(bool bSet) { SetFlag(m_uAllVandPhysicsObjectFlags, kuHasBeenPickedUpByHandOfZantor, bSet); }
	bool IsSnappedToHoZSnapPoint() const { return (m_uAllVandPhysicsObjectFlags & kuIsSnappedToHoZSnapPoint) != 0; }
	void SetIsSnappedToHoZSnapPoint(bool bSet) { SetFlag(m_uAllVandPhysicsObjectFlags, kuIsSnappedToHoZSnapPoint, bSet); }
	bool IsMovingIntoSnapPoint() const { return m_pxNearestSnapPoint != nullptr; }

	// The live object with the GUID, or null (999 included).
	static Vand_ServerEntity_PhysicsObject* FindObject(u32 uGuid);

	f32 m_fAlpha = 1.0f;
	u32 m_uAllVandPhysicsObjectFlags = 0;
	u32 m_uHandAttachedTo = NO_GUID;
	// The point the object is moving into; not owned.
	Vand_ServerEntity_HandOfZantor_SnapToPoint* m_pxNearestSnapPoint = nullptr;
	Kelvo_Vector_3 m_xSnapDisplacement = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fHoZSnapStartTime = 0.0f;
	// The squared distance to the point found, then the snap's duration in seconds.
	f32 m_fHoZSnapDistance = 0.0f;
	Kelvo_Quat m_xHoZSnapRotation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);

	static f32 s_fHoZSnapSpeed;
	static Kelvo_Hashed_List<Vand_ServerEntity_PhysicsObject> s_xList;

private:
	static void SetFlag(u32& ruWord, u32 uFlag, bool bSet) { ruWord = bSet ? ruWord | uFlag : ruWord & ~uFlag; }
	void ApplyPickableRecordSteps(u32 uVersion);
	void BeginSnapIfAPointTakesUs();
	// True when the snap ended this frame.
	bool MoveIntoSnapPoint();
	void EndSnap();
	// True when the body froze this frame.
	bool WakeByActorsOrFreeze();
	void RedoWaypointLinkBlocks();
};
