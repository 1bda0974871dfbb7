#pragma once
// The client half of every character: the playable characters, the companions, the non-player
// characters. Its server twin's client updates (message 90) set its skin, blueprint, allegiance and
// request flags; it owns the character's movement system (null for actors without moves), plays the
// character's animations on its model through PlayAnim (an animation-table entry or an actual
// hash), reacts to the animation flags its controllers cross (footsteps, falls, shakes) and to the
// server's code animation flags, and runs the dialogue lip animation. Classification 0x8001; filed by
// GUID in s_xList (32 buckets).
//
// The flag word m_uFlags holds one bit each from the most significant: dazed, flinching, jump, in-air
// jump, punch, player switch, use requested, reached use position, grapple, can die, ranged fire, in
// mob, can switch, using an actual hash, on-model animation initialised, eyes closed, has eyelids,
// mobable; the 14 low bits are spare.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Quor/Gamescene/Quor_Gamescene_AnimSequenceData.h"

class Kelvo_Animation;
class Kelvo_Euler_3;
class Kelvo_Matrix_3x3;
class Quor_Gamescene_AnimTemplate_Entry;
class Quor_Gamescene_FidgetAnimTemplate;
class Kelvo_AnimationController_Animation;
class Kelvo_AnimTable;
struct Vand_Message_Actor_ClientUpdate;

class Vand_ClientEntity_Actor : public Vand_ClientEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u16 CLASSIFICATION = 0x8001;
	// The name hash of "Movement": the controller group primary animations play under.
	static constexpr u32 kuMovementAnimationGroup = 0xF9D200AF;
	static constexpr u32 kuBlueprintType = 0x3471FB4B;
	// The movement group's flags (looping, active) and priority.
	static constexpr u32 kuMovementGroupFlags = 0x10001;
	static constexpr u32 kuMovementGroupPriority = 256;
	// The render flag of a model drawn whatever the visibility tests say.
	static constexpr u32 kuRenderFlagIgnoreVisibility = 0x20000000u;
	// Messages.
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_CHANGE_ANIMATION = 8;
	static constexpr u16 MSG_GAMESCENE_ANIM_SEQUENCE = 61;
	static constexpr u16 MSG_CLIENT_UPDATE = 90;
	static constexpr u16 MSG_DIALOGUE = 0x8023;
	static constexpr u16 MSG_REGISTER_SOUND = 0x803C;
	static constexpr u16 MSG_ANIM_FLAG_TRIGGERED = 0x803D;
	static constexpr u16 MSG_RESPAWNED = 0x804C;
	static constexpr u16 MSG_DAZED = 0x8051;
	// Animation-table entries the actor plays itself.
	static constexpr u32 kuEntryDefault = 0;
	static constexpr u32 kuEntryDialogue = 65;
	static constexpr u32 kuEntryOnModel = 127;

	// m_uFlags, from the top bit.
	static constexpr u32 kuIsDazed = 0x80000000u;
	static constexpr u32 kuIsFlinching = 0x40000000u;
	static constexpr u32 kuJumpRequested = 0x20000000u;
	static constexpr u32 kuInAirJumpRequested = 0x10000000u;
	static constexpr u32 kuPunchRequested = 0x08000000u;
	static constexpr u32 kuPlayerSwitchRequested = 0x04000000u;
	static constexpr u32 kuUseRequested = 0x02000000u;
	static constexpr u32 kuReachedUsePosition = 0x01000000u;
	static constexpr u32 kuGrappleRequested = 0x00800000u;
	static constexpr u32 kuCanDie = 0x00400000u;
	static constexpr u32 kuRangedFireRequested = 0x00200000u;
	static constexpr u32 kuIsInMob = 0x00100000u;
	static constexpr u32 kuCanSwitch = 0x00080000u;
	static constexpr u32 kuUsingActualHashID = 0x00040000u;
	static constexpr u32 kuOnModelAnimInitialised = 0x00020000u;
	static constexpr u32 kuEyesClosed = 0x00010000u;
	static constexpr u32 kuHasEyelids = 0x00008000u;
	static constexpr u32 kuIsMobable = 0x00004000u;

	// The engine's client object is virtual: a deriving class names it with the GUID.
	explicit Vand_ClientEntity_Actor(u32 uGuid);
	// For a class deriving from a class that holds the actor as a virtual base (the players): the
	// most derived class names the engine's object with the GUID.
	Vand_ClientEntity_Actor();
	// Leaves s_xList, deletes the movement system and the second camera's model, destroys the shadow
	// effect.
	~Vand_ClientEntity_Actor() override;
	// The twin of a plain actor (classification 0x8001), made from its server twin's first client
	// update: it keeps the model its skin gives it, joins the updateable list and applies the update.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// The first client update: applied, the model placed, and the actor taken off the updateable list
	// when its server twin is inactive. An update too short to read leaves the actor as constructed.
	virtual void InitialiseFromUpdateMsg(const Kelvo_Message* pxMsg);
	// The actor blueprint's client parameters: animation table, accessory, eyelids, texture.
	void InitialiseFromBlueprint(u32 uBlueprintHash);
	void Update() override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Render() override;
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) override;
	const Kelvo_Vector_3& GetCurrentPosition() const override;
	const Kelvo_Matrix_3x3& GetCurrentOrientation() const override;
	// The body's linear velocity per second, or the rendered velocity without a body.
	void GetCurrentVelocity(Kelvo_Vector_3& rxOut) const override;

	virtual bool IsPunchRequested() const { return HasActorFlag(kuPunchRequested); }
	virtual void RequestPunch(bool bRequest) { SetActorFlag(kuPunchRequested, bRequest); }
	virtual bool IsRequestingAttractor() const { return false; }
	// Starts an animation-table entry (or, with bUsingActualHashID, the animation of that hash) on the
	// model; the running controller when the same animation already plays, null when nothing plays.
	virtual Kelvo_AnimationController_Animation* PlayAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, bool bUsingActualHashID,
														  u32 uPriority, bool bForceStart, bool bPrimary, f32 fTweenOutTime,
														  bool bAnimatedTween, f32 fStartTime, f32 fEndTime, f32 fAnimDuration,
														  bool bAllowMultipleInstances);
	virtual u32 GetDefaultAnim() const { return 0; }
	virtual bool IsUsingActualHashID() const { return HasActorFlag(kuUsingActualHashID); }
	virtual u32 GetCurrentAnimTablePage() const { return m_uCurrentAnimTablePage; }
	virtual u32 GetMovementAnimationGroup() const { return kuMovementAnimationGroup; }
	virtual f32 GetHeight() const { return 1.0f; }
	virtual bool CanCurrentlyUseMoves() const { return true; }
	virtual u32 GetFidgetHashID() const { return 0; }
	virtual void ClearFidgetHash() {}
	virtual void UpdateAnimFlagEvents();
	virtual void UpdateCodeAnimFlagEvents();
	// The blob shadow: an effect on the ground below the actor, scaled by its height above it and by
	// its size; none when dead, invisible, far from every active camera or out of the view of the last
	// of them (which stays current).
	virtual void UpdateShadowPFX();
	// The shadow's size; negative: from the body's or the skin's box.
	virtual f32 GetShadowPFXScale() const { return -1.0f; }
	// Once per model: the on-model clip (entry 127) as a secondary animation and the second camera's
	// model.
	virtual void InitOnModelAnim();
	virtual void UpdateMotionAnims() {}
	// Sets the on-model clip of each camera's model from where that camera sees the head.
	virtual void UpdateOnModelAnim();
	// The on-model clip's place from the camera's heading round the head, its weight from the pitch.
	virtual void SetOnModelAnimPosition(const Kelvo_Euler_3& xCameraEulerInActorSpace, u32 uCamera);
	virtual Kelvo_Animation* AllocateAnim(u32 uSkinHashID) const;
	// Eases the hips towards the aim and the head towards the look, relative to the aim.
	virtual void UpdatePosing();
	// While a move plays its own primary animation the pose returns to rest, twice as fast.
	virtual bool PreventPosing() const;
	virtual bool GetAimEuler(Kelvo_Vector_3&) const { return false; }
	virtual bool GetHeadEuler(Kelvo_Vector_3&) const { return false; }

	// The controller of the primary animation PlayAnim last started, while it exists.
	Kelvo_AnimationController_Animation* GetCurrentAnimationController() const;
	// Aborts and resets the moves, destroys every controller, drops the second camera's model.
	void RemoveAllAnimations();
	// The move set of an AI-driven companion, in a movement system made for it when it has none: the
	// three punches on the actor's punch request (the first the only move that starts from idle, each
	// followed by the next), the flinches and knock-down chain and the death volume, and the walk's
	// moves its AI starts by message: the jump with the landing after it, and the ladder mount with
	// the climb up or down after it and the exit after either climb.
	void SetupBuddyMoves();
	// The flinches every character takes, the heavy one followed by the knock-down's landing, daze and
	// getting up, and the death-volume move. Nothing without a movement system.
	void AddFlinchAndKnockdownMoves();
	// The three flinch moves give the sound event of the hash, when all three are in the move set;
	// otherwise nothing changes.
	void SetFlinchSoundEventHashID(u32 uSoundHash);
	// RemoveAllAnimations, then the movement group and the on-model animation again; the idles too
	// when bStartIdles.
	void ResetAnimations(bool bStartIdles);
	// The model of the skin, made once while the shape has no animation.
	void SetSkin(u32 uSkinID);
	void SetBBType(u32 eType);
	void SetCollisionObject(int iIndex);
	// Message 0x8051 to the server twin.
	void SendDazedMessage(bool bSet) const;
	// Stops the lip animation once the actor's line is over.
	void UpdateDialogue();
	// The halo effect at the head (bone 9) or at the actor.
	void PlayHaloPFX() const;

	// The client update's actor part.
	void Extract_Actor(const Vand_Message_Actor_ClientUpdate& rxData, f32 fSentTime);

	// Blinks: closed 0.1 s, open 2 to 5 s; held while a forced eye set shows.
	void UpdateEyelids();
	// Gamescene sequences: data waits until its start time; a stop ends the sequence's animation.
	void HandleGamesceneAnimSequenceData(const Quor_Gamescene_AnimSequenceData& rxData);
	// Starts pending data that is due and runs the fidgets of a static entry.
	void UpdateGamesceneAnimSequence();
	// Plays the current sequence's entry for the sequence clock; marks the sequence ended past its end.
	void RenderGamesceneAnimSequence();
	bool PlayingGamesceneAnimSequence() const
	{
		return u32(m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID) != Quor_Gamescene_AnimSequenceData::kuNoSequence;
	}
	// The eye set the last frame's animation flags ask for: a forced pair, the closed eyelids, or none.
	void UpdateForcedEyeAttachments(u32 uFlags);

	Kelvo_Animation* GetModelAnimation() const { return m_xShapeInstance.m_pxAnimation; }
	const Vand_Movement_System* GetMovementSystem() const { return m_pxMovementSystem; }
	u32 GetUseGuid() const { return m_uUseGuid; }
	bool IsFlinching() const { return HasActorFlag(kuIsFlinching); }
	bool HasActorFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	void SetActorFlag(u32 uFlag, bool bSet) { m_uFlags = bSet ? m_uFlags | uFlag : m_uFlags & ~uFlag; }
	bool IsOnUpdateableList() const;

	// Tovik, Jorv, Wenn, Halda and Tillow (a VAND_CHARACTER_TYPE).
	static bool IsPlayerCharacter(u32 eCharacterType);
	// The live client actor with the GUID; none for 999.
	static Vand_ClientEntity_Actor* FindEntity(u32 uGuid);
	// The six blob-shadow variables, range 0 to 100, removed at the next reset.
	static void AddConsoleCommands();

	Kelvo_AnimationController_Animation* m_pxCurrAnim = nullptr;
	Vand_Movement_System* m_pxMovementSystem = nullptr; // owned
	Quor_Gamescene_AnimSequenceData m_xPendingAnimSequenceData;
	Quor_Gamescene_AnimSequenceData m_xCurrentAnimSequenceData;
	const Quor_Gamescene_AnimTemplate_Entry* m_pxCurrentAnimationTemplateEntry = nullptr;
	const Quor_Gamescene_FidgetAnimTemplate* m_pxCurrentFidgetAnimationTemplate = nullptr;
	f32 m_fGamesceneAnimSequenceFidgetTimer = 0.0f;
	f32 m_fGamesceneAnimSequenceFidgetDurationTimer = 0.0f;
	u32 m_uCurrentGamesceneAnimControllerHash = 0;
	u32 m_uFlags = 0;
	const Kelvo_AnimTable* m_pxAnimTable = nullptr;
	u32 m_uCurrentAnimControllerHash = 0;
	u32 m_uCurrentAnimTablePage = 0;
	Kelvo_Animation* m_pxAnimForOtherCamera = nullptr; // owned
	u32 m_uShadowPFXID = 0;
	u32 m_uCodeAnimFlags = 0;
	f32 m_fInitialHealth = 100.0f;
	VAND_ALLEGIANCE m_eAllegiance = VAND_ALLEGIANCE_CIVILIAN;
	VAND_CHARACTER_TYPE m_eCharacterType = VAND_CHARACTER_TYPE_GENERIC_ACTOR;
	VAND_BB_TYPE m_eBoundingBoxType = VAND_BB_TYPE_FAT_ADULT;
	Kelvo_Vector_3 m_xLastActorLinVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uOnModelAnimHash = 0;
	u32 m_uActorBlueprintHashID = 0;
	u32 m_uUseGuid = NO_GUID;
	f32 m_fStunTimer = 0.0f;
	f32 m_fEyelidTimer = 0.0f;
	f32 m_fDelayBeforeBlink = 0.0f;
	u32 m_uCurrentForcedLeftEyeAttachID = 0;
	u32 m_uCurrentForcedRightEyeAttachID = 0;
	s32 m_iCurrentDialogueNameIndex = -1;
	u32 m_uDialogueAnimHash = 0;

	static f32 s_fMaxBlobShadowScale;
	static f32 s_fMinBlobShadowScale;
	static f32 s_fMaxBlobShadowDistance;
	static f32 s_fMinBlobShadowDistance;
	static f32 s_fBlobShadowBBSizeFactor;
	static f32 s_fBlobShadowCameraDistanceThreshold;

	static Kelvo_Hashed_List<Vand_ClientEntity_Actor> s_xList;

	// Attachment IDs of the eye models.
	static constexpr int kiLeftEyelidAttachID = 50000;
	static constexpr int kiRightEyelidAttachID = 50001;
	static constexpr u32 kuLeftEyelidMarker = 0x27A109E9;
	static constexpr u32 kuRightEyelidMarker = 0x96E81723;
	// The carried and hair models.
	static constexpr int kiWennHairAttachID = 50014;
	static constexpr int kiTillowAttachID = 50018;
	static constexpr int kiTillowHairAttachID = 50019;
	static constexpr u32 kuHeadMarker = 0x30CDE0; // "head"
	static constexpr u32 kuHairMarker = 0x30BFE2; // "hair"
	static constexpr u32 kuShadowTemplate = 0xD2EABD06;

protected:
	// A message to the server twin (To and From the actor's GUID); none when the pool is empty.
	void SendToServerTwin(u16 usMsgID, u32 uSize, const void* pvData) const;
	// PlayAnim's start of a clip on a model, the body or a model it carries that follows it: the clip of
	// the hash with the entry's mirror and reverse flags already in uFlags. Unless several may run, the
	// same clip running with the same mirror and reverse is kept (and returned) or, when forced, made
	// again; a tween blend when either tween is given (a negative tween-out: none for a primary clip,
	// else the tween-in); a primary clip joins the movement group and becomes ruPrimaryController's.
	Kelvo_AnimationController_Animation* PlayClipOnModel(Kelvo_Animation* pxModel, u32& ruPrimaryController,
														 u32 uAnimHashID, u32 uFlags, f32 fTweenTime, u32 uPriority,
														 bool bForceStart, bool bPrimary, f32 fTweenOutTime,
														 bool bAnimatedTween, f32 fStartTime, f32 fEndTime,
														 f32 fAnimDuration, bool bAllowMultipleInstances);
	// The hair of Wenn and the carried Tillow, for the character classes.
	void InitWennOnModelAnim();
	void SetWennOnModelAnimPosition(const Kelvo_Euler_3& xCameraEulerInActorSpace, u32 uCamera);
	// The heading as a fraction of a turn and the weights of the face and hair poses.
	static void CalculateWennHairProportions(const Kelvo_Euler_3& xCameraEulerInActorSpace, f32& fAnimPos, f32& fFace,
											 f32& fFace45, f32& fTop, f32& fU45, f32& fD45, f32& fBottom);
	// The carried Tillow with her hair on the model; null when it cannot be made or linked.
	Kelvo_Animation* HaldaAttachTillow();
	void HaldaPlayTillowAnim(Kelvo_Animation* pxTillowAnim, u32 uAnimHash);
	void HaldaUpdateTillowOnModelAnim(Kelvo_Animation* pxTillowAnim);

	// The construction every AI-driven companion's client half shares: the classification, page 0 of
	// the animation table, the skin and animations its own, the companion move set with the
	// character's flinch and jump take-off sounds, and the updateable list.
	void SetupBuddy(u16 usClassification, u32 uFlinchSound, u32 uJumpSound);

	// The model of the camera: the actor's for camera 0, the second model for any other.
	Kelvo_Animation* GetModelForCamera(u32 uCamera) const;

private:
	// A hair model on the parent's hair marker with the five pose controllers; null when the link fails.
	static Kelvo_Animation* MakeHairModel(Kelvo_Animation& rxParent, u32 uSkinHash, int iAttachID, const u32* puAnims);
	// Shows or hides the ordinary eyelids, copying the model's texture to them when shown.
	void ShowEyelids(bool bShow);
	// The camera's Euler angles in the frame the transposed head orientation gives, for the current
	// camera.
	static void CameraEulerInHeadFrame(const Kelvo_Matrix_3x3& xHeadTranspose, Kelvo_Euler_3& rxOut);
	// A size for the shadow from the body's box, else the skin's collision box, else 1.
	f32 GetShadowBoxSize() const;
	void StopDialogueAnimation();
};
