#pragma once
// The client half of a camera volume (classification 51): a region of oriented boxes in which the
// game camera films the player its own way. It keeps the boxes, a priority and an optional owner,
// answers whether a point lies in it, and FindVolume finds the volume that governs a point: among
// the active volumes that hold the point and belong to no entity or to the one asking, the one of
// highest priority, where a tie keeps the volume already governing, then the first met in the
// registry's order (bucket GUID & 3, newest first), and a priority below 0 never wins. The camera
// settings are the game's class's, which reads them after the engine's data.
//
// Its chunk data: the activatable head, then the multi-volume block (Kelvo_CameraMultiVolume). Its
// active flag follows messages 3 and 4 from its server twin (Kelvo_ServerEntity_CameraVolume), which
// writes this volume's block when the level or a save is written.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_CameraMultiVolume.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Activatable.h"

class Kelvo_ClientEntity_CameraVolume : public Kelvo_ClientEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 51;
	static constexpr u32 kuHashSize = 4;

	// No boxes, priority 50, owned by no entity, inactive; filed in s_xList.
	explicit Kelvo_ClientEntity_CameraVolume(u32 uGuid);
	// The same, then the activatable head and the multi-volume block read.
	Kelvo_ClientEntity_CameraVolume(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ClientEntity_CameraVolume() override;

	// 3 activates an inactive volume, 4 deactivates an active one (both handled); every other message,
	// 2 included, is not handled. A volume marked destroyed swallows every message.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override {}
	virtual void SetOwnerGuid(u32 uGuid) { m_uOwnerGuid = uGuid; }
	virtual u32 GetOwnerGuid() const { return m_uOwnerGuid; }
	// True, raising riPriority to the volume's, when the volume is active, its priority is above
	// riPriority, it belongs to no entity or to uGuidRequesting, and it holds the point.
	virtual bool CheckVolume(const Kelvo_Vector_3& xPosition, s32& riPriority, u32 uGuidRequesting) const;

	// The volume governing the point for the entity asking, or null. uPreviousVolume (tested first)
	// is the volume governing until now: 999 or a GUID no volume bears when there is none.
	static Kelvo_ClientEntity_CameraVolume* FindVolume(const Kelvo_Vector_3& xPosition, const u32 uPreviousVolume,
													   const u32 uGuidRequesting);
	// The live volume of the GUID, or null.
	static Kelvo_ClientEntity_CameraVolume* FindLive(u32 uGuid);

	Kelvo_CameraMultiVolume m_xVolume;
	u32 m_uOwnerGuid = NO_GUID;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_CameraVolume> s_xList;
};
