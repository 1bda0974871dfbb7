#pragma once
// Behaviour type 5: scripted movement through a level's gamescene widgets. The owner, a non-player
// character, stops at gamescene nodes (waiting for their exit rules, playing their animation
// sequences, taking cover), travels the gamescene splines between them ("links", timed paths that
// may run straight into follow-on links) and is pulled to attractor nodes by free navigation. While
// the behaviour steers, the owner's physics object is externally controlled and the behaviour sets
// its position and orientation every frame.
//
// The class is abstract: the owner interface (position, orientation, collisions, senses, sounds and
// the free-navigation child of an attraction) is the game's, through the virtual operations below.
// The state machine, the messages, the node locks and the choice of links live in
// Quor_Behaviour_Gamescene.cpp; the movement along links in ..._Movement.cpp; sequences, exit
// conditions and cover in ..._Sequences.cpp; the saved record in ..._Save.cpp.
//
// It never finishes by itself when a state completes: it sets m_bIsReadyForFreeAI, and from then on
// each frame tries to put the owner at a collision-free spot, finishing once that works.
//
// Node locks: a gamescene node's LockedDueToShare flag reserves it for one character. The behaviour
// locks the node it stops at (m_uCurrentLockedNode) and the target node of the link it is about to
// travel (m_uPendingLockedNode), except in a convoy. Releasing looks the node up again by GUID.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"

class Kelvo_ClientEntity_PhysicalObject;
class Kelvo_Euler_3;
class Kelvo_Gamescene_Node_Base;
class Kelvo_ServerEntity_Node;
class Kelvo_ServerEntity_PhysicalObject;
class Kelvo_ServerNode_GamesceneNode;
class Kelvo_ServerNode_GamesceneSpline;
class Quor_Brain;
class Quor_Gamescene_AnimTemplate;

enum QUOR_GAMESCENE_STATE : s32
{
	QUOR_GAMESCENE_STATE_UNSET = 0,
	QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE = 1,
	QUOR_GAMESCENE_STATE_AT_NODE = 2,
	QUOR_GAMESCENE_STATE_ON_LINK = 3,
	QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION = 4,
	QUOR_GAMESCENE_STATE_RECOVER_POSITION = 5,
	QUOR_GAMESCENE_STATE_FINISHED = 6,
	// Stored between leaving a state and entering the next; no update handles it.
	NUM_QUOR_GAMESCENE_STATE = 7,
};

enum QUOR_ANIM_SEQUENCE_STATE : s32
{
	QUOR_ANIM_SEQUENCE_STATE_NONE = 0,
	QUOR_ANIM_SEQUENCE_STATE_ONLINE_PAUSE = 1,
	QUOR_ANIM_SEQUENCE_STATE_PLAYING = 2,
	QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK = 3,
	QUOR_ANIM_SEQUENCE_STATE_FINISHED = 4,
	QUOR_ANIM_SEQUENCE_STATE_FINISHED_RIGID_LINK = 5,
	NUM_QUOR_ANIM_SEQUENCE_STATE = 6,
};

enum QUOR_COVER_STATE : s32
{
	QUOR_COVER_STATE_NONE = 0,
	QUOR_COVER_STATE_OUT = 1,
	QUOR_COVER_STATE_REST = 2,
	QUOR_COVER_STATE_IN = 3,
	QUOR_COVER_STATE_HIDE = 4,
	NUM_QUOR_COVER_STATE = 5,
};

enum QUOR_COVER_EMERGE_TYPE : s32
{
	QUOR_COVER_EMERGE_LEFT = 0,
	QUOR_COVER_EMERGE_RIGHT = 1,
	QUOR_COVER_EMERGE_UP = 2,
	NUM_QUOR_COVER_EMERGE_TYPE = 3,
};

// The cover animation numbers handed to SetCoverAnimState.
enum QUOR_COVER_ANIMATION : s32
{
	QUOR_COVER_ANIMATION_NONE = 0,
	QUOR_COVER_ANIMATION_EMERGE_LEFT = 1,
	QUOR_COVER_ANIMATION_EMERGE_RIGHT = 2,
	QUOR_COVER_ANIMATION_EMERGE_UP = 3,
	QUOR_COVER_ANIMATION_RETURN_LEFT = 4,
	QUOR_COVER_ANIMATION_RETURN_RIGHT = 5,
	QUOR_COVER_ANIMATION_RETURN_UP = 6,
};

// How strongly the desired orientation was set this frame: a writer writes only when the mode so far
// is at most its own, so the highest mode written in a frame wins.
enum QUOR_ORIENTATION_MODES : s32
{
	QUOR_ORIENTATION_MODE_NONE_SPECIFIED = 0,
	QUOR_ORIENTATION_MODE_USE_ORIENT_Y = 1,
	QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION = 2,
	QUOR_ORIENTATION_MODE_USE_ANIM_TEMPLATE = 3,
	QUOR_ORIENTATION_MODE_USE_MANUAL_OVERRIDE = 4,
	QUOR_ORIENTATION_MODE_IGNORE = 5,
};

class Quor_Behaviour_Gamescene : public Quor_Behaviour
{
public:
	static constexpr u32 kuNoGuid = 999;

	// m_uGamesceneBehaviourFlags, from the most significant bit; the rest are spare. Saved whole.
	static constexpr u32 kuExitConditionsSatisfied = 0x80000000u;
	static constexpr u32 kuNodeDeparturePending = 0x40000000u;
	static constexpr u32 kuIsStopped = 0x20000000u;
	static constexpr u32 kuLeaveNodeDueToMessage = 0x10000000u;
	static constexpr u32 kuFollowGround = 0x08000000u;
	static constexpr u32 kuAlreadyGotGroundHeightForThisNode = 0x04000000u;
	static constexpr u32 kuPausedOnLink = 0x02000000u;
	static constexpr u32 kuPerformedSpecialAction = 0x01000000u;
	static constexpr u32 kuNeedToEnterGamesceneRecovery = 0x00800000u;
	static constexpr u32 kuIsInConvoy = 0x00400000u;
	static constexpr u32 kuIsReadyForFreeAI = 0x00200000u;
	static constexpr u32 kuAlwaysStopAtNodes = 0x00100000u;
	static constexpr u32 kuSpareBits_Gamescene = 0x000FFFFFu;

	// Messages.
	static constexpr u16 MSG_TELEPORTED = 57;
	static constexpr u16 MSG_PATHFIND_TARGET = 58;
	static constexpr u16 MSG_NEVER_STOP_AT_NODES = 59;
	static constexpr u16 MSG_LEAVE_NODE = 60;
	static constexpr u16 MSG_ANIM_SEQUENCE = 61;
	static constexpr u16 MSG_TELEPORT_TO_NODE = 62;
	static constexpr u16 MSG_ATTRACTOR_PULSE = 63;
	static constexpr u16 MSG_ATTRACTOR_CANCEL = 64;
	static constexpr u16 MSG_ATTRACTOR_ARRIVED = 65;
	static constexpr u16 MSG_LEAVE_CURRENT_NODE = 76;
	static constexpr u16 MSG_LEAVE_CURRENT_NODE_STATIC = 78;
	static constexpr u16 MSG_GO_TO_NODE = 79;
	static constexpr u16 MSG_ALWAYS_STOP_AT_NODES = 81;

	// ChooseLink remembers which of a widget's first links are usable; a random draw landing beyond
	// them chooses none.
	static constexpr u32 kuMaxRememberedLinks = 32;
	// A link shorter than this chosen at a stop is skipped: the owner enters its target node.
	static constexpr f32 kfShortLinkLength = 0.1f;
	// Recovery gives up (ready for free AI) when the owner has dropped this far below the spot.
	static constexpr f32 kfRecoveryDropLimit = 0.8f;
	static constexpr f32 kfRecoverySpeed = 4.0f; // m/s
	// Footsteps for the AI's hearing: on links faster than this on average, every this many seconds.
	static constexpr f32 kfFootStepMinLinkSpeed = 1.5f;
	static constexpr f32 kfFootStepInterval = 1.5f;
	// Ground following: the ray starts this far above the owner, runs this far down, and the owner is
	// put this far above the hit.
	static constexpr f32 kfGroundRayLift = 1.0f;
	static constexpr f32 kfGroundRayLength = 10.0f;
	static constexpr f32 kfGroundClearance = 0.01f;
	static constexpr f32 kfNoLastYPosition = 1.0e30f;
	static constexpr u32 kuNumTeleportDisplacements = 28;
	static constexpr u32 kuTeleportTriesPerCall = 3;

	// The record written (version 2, 172 bytes); versions 0 (160) and 1 (168) are read too.
	static constexpr s32 kiRecordVersion = 2;
	static constexpr u32 kuRecordSize = 172;

	// What the behaviour asks the game to reach by free navigation during an attraction.
	struct GetToBehaviourParams
	{
		enum Contents : s32
		{
			NONE = 0,
			NODE_ONLY = 1,
			NODE_AND_LINK = 2,
		};
		Contents m_eContents = NONE;
		Kelvo_ServerNode_GamesceneNode* m_pxNode = nullptr;
		Kelvo_ServerNode_GamesceneSpline* m_pxLink = nullptr;
		f32 m_fSpeed = 0.0f;
	};

	// Looks the owner's server physical object up by the brain's owner GUID.
	explicit Quor_Behaviour_Gamescene(Quor_Brain* pxBrain);
	// Unlinks, deactivates and has the brain destroy each child behaviour.
	~Quor_Behaviour_Gamescene() override;

	// Walking to a node under a get-to child, which the character's animation carries.
	bool IsAttractedToNode() const { return m_eGamesceneState == QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE; }

	// Quor_Behaviour's operations.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	bool Activate() override;
	void Deactivate() override;
	void Pause() override;
	void Unpause() override;
	void PerFrameUpdate(float fTimeslice) override;
	void Update(float) override {}

	// The owner interface and the hooks; the values here are the framework's defaults.
	virtual void SetOwnerPhysicsForGamescene();
	virtual void ResetOwnerPhysicsAfterGamescene();
	virtual bool CanUpdateMovement() const { return true; }
	virtual Quor_Behaviour* CreateGetToBehaviour(const GetToBehaviourParams&) { return nullptr; }
	virtual void DestroyGetToBehaviour(Quor_Behaviour* pxBehaviour) = 0;
	virtual bool HasBeenAlerted() const { return false; }
	virtual bool HasSpottedEnemy() const { return false; }
	virtual bool ShouldFlee() const { return false; }
	virtual bool ShouldKeepWithinRange() const { return false; }
	virtual f32 GetKeepWithinRangeLinkMovementMultiplier() const { return 1.0f; }
	virtual bool ShouldReEnterCover() const { return false; }
	virtual void GetOwnerPosition(Kelvo_Vector_3& rxPosition) const;
	// Whether the owner was moved; with bTest a blocked move leaves it where it is.
	virtual bool SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool bTest);
	virtual void GetOwnerOrientation(Kelvo_Matrix_3x3& rxOrientation) const;
	virtual void SetOwnerOrientation(const Kelvo_Matrix_3x3& rxOrientation, QUOR_ORIENTATION_MODES eMode);
	virtual void CalculateDesiredOrientation() {}
	// The root motion of the owner's client twin's animation; zero without a twin or an animation.
	virtual void GetOwnerAnimationVelocity(Kelvo_Vector_3& rxVelocity) const;
	virtual void SetCrouched(bool bCrouched) = 0;
	virtual void SetCoverAnimState(QUOR_COVER_ANIMATION eAnimation) = 0;
	virtual void MakeFootStepSoundForAI() = 0;
	// False when there is no enemy to take cover from.
	virtual bool GetEnemyPosition(Kelvo_Vector_3& rxPosition) const = 0;
	virtual f32 GetDistanceToActor(u32 uActorGuid) const;
	virtual void DisableNPCCollisions(bool bDisable) = 0;
	virtual void ResetNPCCollisionsAfterGamescene() = 0;
	virtual void UpdateExitConditions();
	virtual void UpdateSpecialActions();
	virtual void TeleportToNode(const Kelvo_ServerNode_GamesceneNode& rxNode);
	// True when the owner's velocity along the link for this step was worked out here.
	virtual bool CalculateCustomLinkMovement(const Kelvo_ServerNode_GamesceneSpline&, f32, Kelvo_Vector_3&) { return false; }

	// The state machine.
	void ExitCurrentState();
	void EnterState_AttractedToNode(Kelvo_ServerNode_GamesceneNode* pxNode, Kelvo_ServerNode_GamesceneSpline* pxLink, f32 fSpeed);
	void UpdateState_AttractedToNode();
	void ExitState_AttractedToNode();
	void EnterState_AtNode(Kelvo_ServerNode_GamesceneNode* pxNode);
	void UpdateState_AtNode();
	void UpdateState_OnLink();
	// A departure link from the current widget, or null: a forced link, the path-find step, or a
	// random usable one.
	Kelvo_ServerNode_GamesceneSpline* ChooseLink();
	void HandleNavWidgetEntry(Kelvo_ServerEntity_Node* pxWidget);
	// The current widget's gamescene data while the widget still stands; none once it is gone.
	const Kelvo_Gamescene_Node_Base* LiveGamesceneBaseData() const;
	bool IsStopped() const;
	bool IsLinkUsable(const Kelvo_ServerNode_GamesceneSpline& rxLink) const;

	// Movement.
	void UpdateMovement();
	void UpdateLinkMovement(f32& rfRemaining);
	void UpdateTransitionMovement(f32& rfRemaining);
	void UpdatePauseStatus();
	// Drops the owner onto the ground below it (or back to the last height when there is none).
	void FollowGround();
	// Tries three spots at and near the owner's position; true when it could be put on one.
	bool TeleportToValidDynamicsPosition();
	static const Kelvo_Vector_3 s_axTeleportDisplacements[kuNumTeleportDisplacements];

	// Sequences, exit conditions and cover.
	void InformActorOfSequenceStart() const;
	void UpdateAnimState_Playing();
	void UpdateCover(const Kelvo_Vector_3& rxNodePosition);
	bool StopUsingCover() const;
	void ChooseNewCoverEmerge();
	void EnterCoverState(QUOR_COVER_STATE eState);

	bool HasGamesceneFlag(u32 uFlag) const { return (m_uGamesceneBehaviourFlags & uFlag) != 0; }
	void SetGamesceneFlag(u32 uFlag, bool bSet)
	{
		m_uGamesceneBehaviourFlags = bSet ? m_uGamesceneBehaviourFlags | uFlag : m_uGamesceneBehaviourFlags & ~uFlag;
	}
	// Writes the desired orientation when eMode is at least the mode written so far this frame.
	void SetDesiredOrientation(const Kelvo_Matrix_3x3& rxOrientation, QUOR_ORIENTATION_MODES eMode);
	// The orientation matrix of a node's angles (R = Ry . Rx . Rz).
	static Kelvo_Matrix_3x3 NodeOrientationMatrix(const Kelvo_Euler_3& rxOrientation);
	// The gamescene part of a widget: a spline's (classification 60) or a node's; null for others.
	static Kelvo_Gamescene_Node_Base* GetGamesceneBaseData(Kelvo_ServerEntity_Node* pxWidget);
	// The next value of the shared generator shifted right by one bit, and that over 2^31.
	static u32 RandomInteger();
	static f32 RandomUnit();

	Quor_Brain* m_pxBrain;
	Kelvo_ServerEntity_PhysicalObject* m_pxOwnerPhyObj;
	QUOR_GAMESCENE_STATE m_eGamesceneState = QUOR_GAMESCENE_STATE_UNSET;
	f32 m_fUpdateTimeSlice = 0.0f;
	// Every member from here on returns to its construction value on deactivation.
	Kelvo_ServerEntity_Node* m_pxCurrentNavWidget = nullptr;
	Kelvo_Gamescene_Node_Base* m_pxCurrentGamesceneBaseData = nullptr;
	u32 m_uCurrentNavWidgetGuid = kuNoGuid; // the current widget's, to tell whether it still stands
	u32 m_uGamesceneBehaviourFlags = 0;
	f32 m_fTimer = 0.0f;						  // exit wait, seconds
	f32 m_fProportionAlongTransitionLink = 0.0f; // metres along the transition curve
	f32 m_fTimeOnLink = 0.0f;
	f32 m_fDistanceAlongLink = 0.0f; // metres, when speed-driven
	f32 m_fTimeOnThisNavWidget = 0.0f;
	f32 m_fTransitionSectionLength = 0.0f;
	f32 m_fLastYPosition = 0.0f;
	Kelvo_Vector_3 m_axTransitionPoints[4] = {};
	Kelvo_Vector_3 m_xOldPosition{0.0f, 0.0f, 0.0f};
	u32 m_uLinkToTake = kuNoGuid;
	u32 m_uCurrentLockedNode = kuNoGuid;
	u32 m_uPendingLockedNode = kuNoGuid;
	u32 m_uMyShareEndLinkGuid = kuNoGuid;
	u32 m_uCurrentPathfindTarget = kuNoGuid;
	QUOR_ANIM_SEQUENCE_STATE m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_NONE;
	Quor_Gamescene_AnimTemplate* m_pxCurrentAnimationTemplate = nullptr;
	f32 m_fAnimSequenceStartTime = 0.0f;
	u32 m_uSpecificDeathAnimation = 0; // name hash; 0 none
	QUOR_COVER_STATE m_eCoverState = QUOR_COVER_STATE_NONE;
	QUOR_COVER_EMERGE_TYPE m_eEmergeType = QUOR_COVER_EMERGE_LEFT;
	f32 m_fCoverEmergeInterpolator = 0.0f; // 0 in cover, 1 fully out
	f32 m_fCoverStateTimer = 0.0f;
	f32 m_fFootStepSoundForAITimer = 0.0f;
	QUOR_GAMESCENE_STATE m_eRecoveryState = QUOR_GAMESCENE_STATE_UNSET;
	Kelvo_Vector_3 m_xRecoveryPosition{0.0f, 0.0f, 0.0f};
	QUOR_ORIENTATION_MODES m_eOrientationMode = QUOR_ORIENTATION_MODE_NONE_SPECIFIED;
	Kelvo_Matrix_3x3 m_xDesiredOrientation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

protected:
	// Node locks; releasing clears the node's flag (when it still exists) and the GUID.
	void ReleaseCurrentLock();
	void ReleasePendingLock();
	static void LockNode(Kelvo_ServerNode_GamesceneNode& rxNode);
	// The failure of an attraction or of a restored widget: stopped, in error, both locks released,
	// FINISHED and finished.
	void Fail();
	// Leaves the current node: its ExitNode, the lock, the attractor's hold on the owner.
	void LeaveNode(Kelvo_ServerNode_GamesceneNode* pxNode);
	// Message 61 with the empty record; the death animation and the sequence state cleared.
	void StopSequence();
	// The departure along a link, decided when it is chosen and carried out when the owner leaves.
	void DecideDeparture(Kelvo_ServerNode_GamesceneSpline& rxLink);
	void CarryOutDeparture(Kelvo_ServerNode_GamesceneSpline& rxLink);
	void DoShareBookkeeping(const Kelvo_ServerNode_GamesceneSpline& rxLink);
	// Recovery: enters RECOVER_POSITION when asked; true when it did.
	bool CheckForRecovery();
	void UpdateState_RecoverPosition();
	void ResetToConstructionValues();
	u32 GetOwnerGuid() const;
	// The root controller group's velocity of a client object's animation, its pose brought up to date
	// at most once a frame; zero without the object or an animation. Owners that find their client twin
	// another way answer GetOwnerAnimationVelocity with it.
	static void GetAnimationVelocity(const Kelvo_ClientEntity_PhysicalObject* pxTwin, Kelvo_Vector_3& rxVelocity);
};
