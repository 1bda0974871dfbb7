#pragma once
// The client half of a camera volume (classification 51): a region of oriented boxes in which the
// game camera films the player its own way. It keeps the boxes, a priority and an optional owner,
// answers whether a point lies in it, and FindVolume finds the volume that governs a point: among
// the active volumes that hold the point and belong to no entity or to the one asking, the one of
// highest priority, where a tie keeps the volume already governing and a priority below 0 never
// wins. The camera settings are the game's class's.
//
// This holds what the game camera uses; reading the volume from its chunk buffer, activation by
// messages and the server twin come with the camera-volume entities (the active flag stands in for
// the activatable's until then).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_CameraMultiVolume.h"

class Kelvo_ClientEntity_CameraVolume : public Kelvo_Entity_Client
{
public:
	static constexpr u16 CLASSIFICATION = 51;
	static constexpr u32 kuHashSize = 4;

	// No boxes, priority 50, owned by no entity, inactive; filed in s_xList.
	explicit Kelvo_ClientEntity_CameraVolume(u32 uGuid);
	~Kelvo_ClientEntity_CameraVolume() override;

	virtual void SetOwnerGuid(u32 uGuid) { m_uOwnerGuid = uGuid; }
	virtual u32 GetOwnerGuid() const { return m_uOwnerGuid; }
	// True, raising riPriority to the volume's, when the volume is active, its priority is above
	// riPriority, it belongs to no entity or to uGuidRequesting, and it holds the point.
	virtual bool CheckVolume(const Kelvo_Vector_3& xPosition, s32& riPriority, u32 uGuidRequesting) const;

	// The volume governing the point for the entity asking, or null. uPreviousVolume (tested first)
	// is the volume governing until now: 999 or a GUID no volume bears when there is none.
	static Kelvo_ClientEntity_CameraVolume* FindVolume(const Kelvo_Vector_3& xPosition, const u32 uPreviousVolume,
													   const u32 uGuidRequesting);

	bool m_bActive = false;
	Kelvo_CameraMultiVolume m_xVolume;
	u32 m_uOwnerGuid = NO_GUID;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_CameraVolume> s_xList;
};
