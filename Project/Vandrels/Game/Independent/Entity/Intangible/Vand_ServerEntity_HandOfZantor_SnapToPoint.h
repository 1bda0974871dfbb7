#pragma once
// A snap-to point: a place in a level where an object let go by the hand power settles. An object
// that a hand dropped asks, every frame until one answers, for the point that catches it
// (GetDistanceSquaredAndNearestSnapToPosition), moves into it and then takes the point's position and
// orientation. A permanent point keeps the object for good; a temporary one until a hand picks it up
// again (OnUnsnap). A point catches the objects of its GUID list (any object when the list is empty)
// within its snap distance, or, with advanced volumes, inside one of its volumes; it must be free and
// active. Server only: it never updates and has no client twin.
//
// Events fired on the point: 10013 an object snapped permanently, 10014 temporarily, 10015 the object
// left the point.
//
// Record (level chunk and save stream), big-endian: version (s32); position (3 f32); orientation (9
// f32, row by row); from version 1 the GUID count (s32) and the GUIDs; from 2 the snap distance; from 3
// the server entity's common head with its event table; from 4 the flag word (versions 4 and 5 are
// always active); from 5 the volume count (s32) and the volumes, each a box (MinX, MaxX, MinY, MaxY,
// MinZ, MaxZ) and a quaternion (x, y, z, w). A count below 0 or beyond the record's end refuses the
// point. Written as version 6, with no volumes unless the point uses them.
#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_HandOfZantor_SnapToPoint : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 0x8019;
	static constexpr s32 kiVersion = 6;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;

	static constexpr u16 kusEventSnappedPermanently = 10013;
	static constexpr u16 kusEventSnappedTemporarily = 10014;
	static constexpr u16 kusEventUnsnapped = 10015;

	// m_uSnapToFlags, from the top bit; the rest are 0.
	static constexpr u32 kuEnabled = 0x80000000u; // free: no object is in it
	static constexpr u32 kuIsSnappingPermanent = 0x40000000u;
	static constexpr u32 kuUseAdvancedVolumes = 0x20000000u;
	static constexpr u32 kuActive = 0x10000000u;
	static constexpr u32 kuInitialFlags = kuEnabled | kuActive;

	static constexpr f32 kfDefaultSnapDistance = 1.0f;
	static constexpr u32 kuVolumeSize = 40;

	// Free and active, at the origin, unturned, accepting any object within 1 m.
	explicit Vand_ServerEntity_HandOfZantor_SnapToPoint(u32 uGuid);
	~Vand_ServerEntity_HandOfZantor_SnapToPoint() override;

	// Makes a point from its record; a bad record fails the cursor (the factory then refuses it).
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 3 activates, 4 deactivates (both handled); any other message, or none, is not handled.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	// The record; a count below 0 or beyond the buffer fails the cursor and changes nothing.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The point that catches an object of the GUID at the position, first in walking order on a tie;
	// rfSmallestDistance takes its squared distance, or -1 when none catches it.
	static Vand_ServerEntity_HandOfZantor_SnapToPoint* GetDistanceSquaredAndNearestSnapToPosition(
		const Kelvo_Vector_3& xPos, f32& rfSmallestDistance, u32 uGuidToSnapTo);
	// Frees the point holding the object; true when one did.
	static bool OnUnsnap(u32 uUnsnappedGuid);

	bool DoObjectsSnapPermanently() const { return (m_uSnapToFlags & kuIsSnappingPermanent) != 0; }
	void OnPermanentSnap(u32 uGuid) { Occupy(uGuid, kusEventSnappedPermanently); }
	void OnTemporarySnap(u32 uGuid) { Occupy(uGuid, kusEventSnappedTemporarily); }

	bool IsEnabled() const { return (m_uSnapToFlags & kuEnabled) != 0; }
	bool IsActive() const { return (m_uSnapToFlags & kuActive) != 0; }
	bool UsesAdvancedVolumes() const { return (m_uSnapToFlags & kuUseAdvancedVolumes) != 0; }
	// Whether the point takes an object of the GUID: its list is empty or names it.
	bool Accepts(u32 uGuid) const;

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOrientation;
	u32* m_pxAssignedSnapObjectList = nullptr; // owned
	s32 m_iGuidCount = 0;
	f32 m_fSnapDistance = kfDefaultSnapDistance;
	s32 m_iNumVolumes = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr; // owned
	u32 m_uSnapToFlags = kuInitialFlags;
	u32 m_uSnappedToGuid = NO_GUID;

	static Kelvo_Classified_List<Vand_ServerEntity_HandOfZantor_SnapToPoint> s_xZantorSnapToList;

private:
	void SetSnapToFlag(u32 uFlag, bool bSet) { m_uSnapToFlags = bSet ? m_uSnapToFlags | uFlag : m_uSnapToFlags & ~uFlag; }
	void Occupy(u32 uGuid, u16 usEvent);
	// Whether the position lies in the catch area: inside a volume, or within the snap distance.
	bool Catches(const Kelvo_Vector_3& xPos, f32 fSqdDistance) const;
};
