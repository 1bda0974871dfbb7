#pragma once
// The client half of every physical object: the presentation twin of a server physical object with
// the same GUID. It owns the model (a shape instance: a shape, or a skin with an animation), applies
// the client updates (message 90) its server twin sends, follows the server's animation, texture
// animation, visibility, cutscene and teleport messages, hangs itself on a parent's animation when
// the server links it, draws the model, answers line of sight against it and asks for the destroyed
// sound when its health drops to zero. Every client actor and client game object derives from it.
//
// Each part of an update is applied only when it is not older than the last applied of its kind
// (health, model, link), by the server time of the message.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

class Kelvo_AnimationAttachment;
class Kelvo_BE_Cursor;
struct Kelvo_Message_PhysicalObject_ClientUpdate;

class Kelvo_ClientEntity_PhysicalObject : public Kelvo_Entity_Renderable
{
public:
	static constexpr u32 kuHashSize = 32;
	// The level data the client reads: the version word, then at version 16 the record.
	static constexpr u32 kuChunkVersion = 16;
	// The server time with which the level record's place is applied.
	static constexpr f32 kfLevelRecordServerTime = 0.01f;
	// The server time with which the destructor unlinks: later than any.
	static constexpr f32 kfAlwaysLater = 1.0e30f;

	// Takes the pending client GUID; an empty model, unlinked.
	Kelvo_ClientEntity_PhysicalObject();
	// The same with the GUID given.
	explicit Kelvo_ClientEntity_PhysicalObject(u32 uGuid);
	// Unlinks from a parent that still exists; leaves s_xList.
	~Kelvo_ClientEntity_PhysicalObject() override;

	Kelvo_Shape_Instance& GetShapeInstance() { return m_xShapeInstance; }
	const Kelvo_Shape_Instance& GetShapeInstance() const { return m_xShapeInstance; }

	// The physical-object part of a client update at the server time; bProcessPosAndOri hands a
	// moving, unlinked object's place to the renderable.
	// Message 90 applied through ProcessClientUpdate at the message's server time (a payload shorter
	// than the update counts as none); answers whether the message was 90.
	bool HandleClientUpdateMessage(const Kelvo_Message* pxMsg);
	void ProcessClientUpdate(const Kelvo_Message_PhysicalObject_ClientUpdate* pxData, f32 fServerTime,
							 bool bProcessPosAndOri);
	// Binds the shape unless the time is older than the last model change.
	void SetShapeID(u32 uShapeHash, f32 fServerTime);
	// The model at the current place; the module list of a shape.
	void InitialiseShapePositionAndOrientation();
	// Tells the server twin (message 102) and sets the cutscene's invisible mark.
	void HideForCutscene(bool bHide);

	void OnVisibilityChanged() override;
	void RenderShadow() override;
	void Render() override;
	bool LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) override;
	void SetEntityCurrentlyMoving(bool bMoving) override;

	// The client's level record (version 16): health, model and place.
	virtual void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Asks for the model's destroyed sound at the current place.
	virtual void MakeDead();
	// Links at the server time: each answers true, changing nothing, for a time older than the last
	// link's. A link needs the object unlinked, the parent live in s_xList and an animation on both.
	virtual bool LinkToParent(u32 uParentGuid, u32 uMarkerHash, f32 fServerTime, bool bWithPhysics);
	virtual bool LinkToParent(u32 uParentGuid, const Kelvo_Vector_3& xOffset, const Kelvo_Quat& xRotation, u32 uBoneID,
							  f32 fServerTime);
	virtual bool LinkToParent(u32 uParentGuid, u32 uMarkerHash, u32 uBoneID, const Kelvo_Vector_3& xPosition,
							  f32 fServerTime);
	// Places the object where its animation shows it. An unlink whose parent is gone marks the
	// object unlinked and answers false.
	virtual bool UnlinkFromParent(f32 fServerTime);
	// Derived classes react to a change of health that is no death.
	virtual void HealthChanged(f32) {}

	// The live object with the GUID: none for 999, an unknown GUID or an object ready to be destroyed.
	static Kelvo_ClientEntity_PhysicalObject* FindEntity(u32 uGuid);

	f32 m_fHealth = 0.0f;
	f32 m_fLastHealthServerTimestamp = 0.0f;
	Kelvo_Shape_Instance m_xShapeInstance;
	f32 m_fLastShapeIDServerTimestamp = 0.0f;
	bool m_bStaticDoneUpdate = false;
	bool m_bAnimChanged = false;
	bool m_bClientControlsShapeSkinAndAnim = false;
	bool m_bIgnoreForLOS = false;
	bool m_bAttachedWithPhysics = false;
	u32 m_uParentGuid = NO_GUID;
	Kelvo_AnimationAttachment* m_pxParentAttachment = nullptr; // the marker link's, owned by the parent
	f32 m_fParentLinkServerTime = 0.0f;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_PhysicalObject> s_xList;

private:
	void ApplyHealth(f32 fHealth, f32 fServerTime);
	void ApplyModel(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData, f32 fServerTime);
	void ApplyAnimatedModel(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData, bool bInTime);
	void ApplyPlace(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData, f32 fServerTime, bool bProcessPosAndOri);
	void ApplyParent(const Kelvo_Message_PhysicalObject_ClientUpdate& rxData, f32 fServerTime);
	void HandleChangeAnimation(const Kelvo_Message* pxMsg);
	void HandleTextureAnimation(const Kelvo_Message* pxMsg);
	bool HandleLinkMessage(const Kelvo_Message* pxMsg);
	// The marker and sticky links: the attachment hung on the parent's animation, or discarded.
	bool LinkWithAttachment(u32 uParentGuid, Kelvo_AnimationAttachment* pxAttachment, u32 uMarkerHash,
							f32 fServerTime);
	// The parent's animation and this object's for a link; null when either, or the parent, is
	// missing or the object is linked.
	Kelvo_Animation* ParentAnimationForLink(u32 uParentGuid) const;
	// The marker link's attachment while this object's animation still hangs on its parent (the
	// parent's model may have gone, and its attachments with it).
	Kelvo_AnimationAttachment* LiveParentAttachment();
	bool IsHiddenShape() const;
};
