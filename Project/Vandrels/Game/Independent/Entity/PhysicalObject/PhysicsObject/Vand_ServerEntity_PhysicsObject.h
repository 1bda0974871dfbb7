#pragma once
// The game's physics objects on the server: crates, barrels and every other loose object of a level.
// This holds their registry, which the game's line of sight walks, and their part in the hand power:
// an object that allows it (the physical object's flag) can be picked up by a hand, is carried where
// the hand is while held, and once let go looks every frame for a snap-to point that takes it; it
// then moves into the point and stays there, for good or until the hand takes it again. The rest of
// the objects (their chunk data, damage) comes with the game objects.
//
// Events fired on the object: 10013 snapped into a permanent point, 10014 into a temporary one, 10015
// taken out of a temporary point, 10016 picked up by a hand, 10017 let go by one.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Vand_ServerEntity_HandOfZantor_SnapToPoint;

class Vand_ServerEntity_PhysicsObject : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;

	static constexpr u16 kusEventSnappedPermanently = 10013;
	static constexpr u16 kusEventSnappedTemporarily = 10014;
	static constexpr u16 kusEventUnsnapped = 10015;
	static constexpr u16 kusEventPickedUp = 10016;
	static constexpr u16 kusEventDropped = 10017;

	explicit Vand_ServerEntity_PhysicsObject(int iBBIndex);
	~Vand_ServerEntity_PhysicsObject() override;

	// Registers "HandOfZantor.ObjectSnapSpeed", removed at the next reset.
	static void AddConsoleCommands();

	// The physical object's update; then, after a drop, the search for a snap point and the move into
	// the point found.
	void Update() override;
	// While a hand holds the object, where the hand carries it.
	const Kelvo_Vector_3& GetPosition() const override;

	bool CanBePickedUpByHandOfZantor() const { return (m_uAllVandPhysicalObjectFlags & kuCanBePickedUpByHandOfZantor) != 0; }
	void SetCanBePickedUpByHandOfZantor(bool bSet)
	{
		m_uAllVandPhysicalObjectFlags = bSet ? m_uAllVandPhysicalObjectFlags | kuCanBePickedUpByHandOfZantor
											 : m_uAllVandPhysicalObjectFlags & ~kuCanBePickedUpByHandOfZantor;
	}
	// A hand let go of the object: it starts looking for a snap point.
	void OnHoZDropped();
	// A hand took the object.
	void OnHoZPickedUp(u32 uHandGuid);
	// The hand took the object out of a temporary snap point.
	void OnHoZTemporaryUnsnap();
	bool IsMovingIntoSnapPoint() const { return m_pxNearestSnapPoint != nullptr; }

	// The live object with the GUID, or null (999 included).
	static Vand_ServerEntity_PhysicsObject* FindObject(u32 uGuid);

	bool m_bCheckingForHoZSnapPoints = false;
	bool m_bHasBeenPickedUpByHandOfZantor = false;
	bool m_bIsSnappedToHoZSnapPoint = false;
	u32 m_uHandAttachedTo = NO_GUID;
	// The point the object is moving into; not owned.
	Vand_ServerEntity_HandOfZantor_SnapToPoint* m_pxNearestSnapPoint = nullptr;

	static f32 s_fHoZSnapSpeed;
	static Kelvo_Hashed_List<Vand_ServerEntity_PhysicsObject> s_xList;

private:
	void LookForSnapPoint();
	void MoveIntoSnapPoint();

	Kelvo_Vector_3 m_xSnapFromPosition;
	Kelvo_Matrix_3x3 m_xSnapFromOrientation;
	f32 m_fSnapTime = 0.0f;
	f32 m_fSnapDuration = 0.0f;
};
