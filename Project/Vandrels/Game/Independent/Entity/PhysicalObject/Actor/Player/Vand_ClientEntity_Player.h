#pragma once
// The client half of a playable character (the server half's GUID). It reads the controlling human's
// control data (owner: the local player's GUID, 999 while the AI plays the character), runs the
// character's moves, drives its body and its game camera, which the in-game render pass runs through
// UpdateCamera once per drawn frame, owns its thought bubble, and holds its own copy of the metrics
// and the input, target and jump state its moves read and write. Filed in s_xList (2 buckets, bucket
// = GUID & 1) and on the client update list.
#include <span>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_Metrics.h"

class Kelvo_Animation;
class Vand_GameCamera;
class Vand_Generic_HUD;
class Vand_Move;
class Vand_ThoughtBubble;
struct Vand_Player_ControlData;

class Vand_ClientEntity_Player : public virtual Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 2;
	static constexpr u32 kuTargetListSize = 10;
	// m_uPlayerFlags, from the top bit; the 17 low bits are spare.
	static constexpr u32 kuDoneInitialUpdate = 0x80000000u;
	static constexpr u32 kuAttractorRequested = 0x40000000u;
	static constexpr u32 kuWasFlying = 0x20000000u;
	static constexpr u32 kuAirbourneControlOverride = 0x10000000u;
	static constexpr u32 kuMeleedCurrent = 0x08000000u;
	static constexpr u32 kuLockCameraBehind = 0x04000000u;
	static constexpr u32 kuIsInDanceMode = 0x02000000u;
	static constexpr u32 kuJumpingUpAttractor = 0x01000000u;
	static constexpr u32 kuPlayerPunch1Requested = 0x00800000u;
	static constexpr u32 kuPlayerPunch2Requested = 0x00400000u;
	static constexpr u32 kuPlayerPunch3Requested = 0x00200000u;
	static constexpr u32 kuHardLockCameraBehind = 0x00100000u;
	static constexpr u32 kuRadialAttackRequested = 0x00080000u;
	static constexpr u32 kuBerserkRequested = 0x00040000u;
	static constexpr u32 kuUsingThoughtBubble = 0x00020000u;
	static constexpr u32 kuSpareBits_PlayerFlags = 0x0001FFFFu;

	static const Vand_Player_Metrics s_xDefaultPlayerMetrics;

	// The most derived class names the engine's objects with the GUID. The character type is the
	// character class's own; the client update confirms it.
	Vand_ClientEntity_Player(u32 uGuid, VAND_CHARACTER_TYPE eCharacterType);
	// Camera and thought bubble deleted, the per-player console variables removed, out of s_xList
	// (marked while a walk runs) and off the update list.
	~Vand_ClientEntity_Player() override;

	// Actor operations the player replaces.
	// The thought bubble (placed, then drawn), then the actor.
	void Render() override;
	// The client frame: in dance mode only the dance input; else the character's input, its moves,
	// animation, body, posing, eyes and lips, the developer aids, the command message and the HUD.
	void Update() override;
	bool IsRequestingAttractor() const override { return HasPlayerFlag(kuAttractorRequested); }
	// False while "Player.FlyPlayer", "Player.FlyPlayerWithoutCollisions" or "Player.FlyCamera" is on.
	bool CanCurrentlyUseMoves() const override;
	u32 GetFidgetHashID() const override { return m_uFidgetHash; }
	void ClearFidgetHash() override { m_uFidgetHash = 0; }
	// The server half's messages: impulses, activation, client updates (the first places the body,
	// later ones do not), teleports, the owner, the camera's detach, collectibles, dance mode and the
	// use hint; the rest go to the actor. A payload shorter than its record counts as none.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The first client update: the body set up, the actor's set-up, then the update's heading as the
	// character's and the camera's.
	void InitialiseFromUpdateMsg(const Kelvo_Message* pxMsg) override;
	// The actor and its body moved at once; the orientation's heading becomes both the character's and
	// the input's.
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) override;
	// Unless a move plays its own animation: idle, walk, run or a strafe direction by the movement
	// input, looped, and after a long idle a random fidget; while a move's own animation plays and the
	// character stands nearly still, the move's fidget (Vand_ClientEntity_Player_MotionAnims.cpp).
	void UpdateMotionAnims() override;
	// No posing while a fidget plays; else the actor's rule.
	bool PreventPosing() const override;

	// The player's own operations, in this order.
	virtual Kelvo_Vector_3 GetFeetPos() const { return GetCurrentPosition(); }
	// The height of the character's collision shape above its feet; 0 without a body.
	virtual f32 GetHeightForCamera() const;
	// The animation of the player's shape instance.
	virtual Kelvo_Animation* GetCurrentAnim() const;
	// Bits of VAND_DAMAGETYPE the targeting looks for: VAND_DT_NORMAL.
	virtual u32 GetTargettingDamageTypes() const { return 1u; }
	// A locked target, a melee target during a melee move, or a position-driven move.
	virtual bool IsStrafing() const;
	// Once per drawn frame from the render pass: keeps one fly switch on at most ("Player.FlyCamera"
	// over "Player.FlyPlayer" over "Player.FlyPlayerWithoutCollisions"), switches the debug fly camera
	// to follow "Player.FlyCamera", takes the camera's view from the owning local player once it
	// exists, and runs the camera.
	virtual void UpdateCamera();
	// The targeting's reach in metres.
	virtual f32 GetTargetRange() const { return 10.0f; }
	// The body set-up made when the first client update arrives, and whenever a position-driven move
	// takes the body over or hands it back: an axially aligned actor body without friction that pushes
	// no actors. The player class ignores the flag; characters that need another kind of body use it.
	virtual void UseExternalControlObject(bool bExternal);
	// The current move is a melee move; false without a current move.
	virtual bool IsMeleeing() const;
	// No fly camera, no move other than the melee idle, no hand power.
	virtual bool CanSwitch() const;
	// The drawn pose from the client update's arrival: the position-driven move's place or the body's,
	// the move's orientation or the heading. Without a body the drawn place stays.
	virtual void UpdateRenderingPosition();
	virtual bool IsPlayerPunch1Requested() const { return HasPlayerFlag(kuPlayerPunch1Requested); }
	virtual bool IsPlayerPunch2Requested() const { return HasPlayerFlag(kuPlayerPunch2Requested); }
	virtual bool IsPlayerPunch3Requested() const { return HasPlayerFlag(kuPlayerPunch3Requested); }
	virtual bool IsPlayerRadialAttackRequested() const { return HasPlayerFlag(kuRadialAttackRequested); }
	virtual bool IsBerserkRequested() const { return HasPlayerFlag(kuBerserkRequested); }
	// The bubble's source point on the current camera's screen, in pixels, and the camera's distance
	// from the player; false when it is not on screen.
	virtual bool GetThoughtBubbleSourceScreenPosition(Kelvo_Vector_2& rxOutPosition, f32& rfDistanceFromCamera);
	// Places the bubble on the screen of the player's own camera (made the current camera), scaled by
	// the distance: towards shown while the player has something to show and its point is in view,
	// else towards hidden. Nothing in a mini-game, for a player being destroyed, or for an idle bubble
	// already hidden.
	virtual void UpdateThoughtBubble();
	// Each character reads its own power buttons and calls UpdatePlayerCommandData once; the player
	// class itself reads nothing.
	virtual void UpdateCommandData() {}
	// A jump while the jump button is down, an in-air jump too after exactly one jump.
	virtual void UpdateJumpRequest(const Vand_Player_ControlData* pxControlData);
	// The player command (0x8042) to the server half, when the message layer has a record.
	virtual void MakeCommandMessageForServer();
	// A command message of the given size for the server half, with its payload buffer, or null when
	// the message layer has no record or no room for the payload.
	Kelvo_Message* CreateCommandMessage(u16 usMsgID, u32 uSize);

	// Once a frame after the moves and the motion animation: the body's collision proxy and kind, the
	// heading turned towards the input (while strafing towards the melee target or the target), and
	// the body moved to a position-driven move's place or given the move's velocity or the playing
	// animation's root speed along the input heading; the developer's free flight instead while
	// "Player.FlyPlayer" or "Player.FlyPlayerWithoutCollisions" is on. Without a body only the heading
	// turns (Vand_ClientEntity_Player_Dynamics.cpp).
	void UpdateDynamics();
	// Kinds 1 to 3 (actor, dynamic, externally controlled); any other does nothing. The body keeps its
	// place and, when asked, its velocity; without one a new body is made at the origin.
	void SetPhysicsObjectType(int iType, bool bPreserveVelocity);
	// A Kelvo_Physics_Object::AXIS_CONSTRAINT_ID for the body; nothing without a body.
	void SetPhysicsObjectAxisConstraint(int iConstraint);
	// Once a frame from the input, before this frame's headings and look input are stored: the
	// target, the lock (held while the target button is) and the melee target with their headings
	// and pitch, chosen among the target list's objects (Vand_ClientEntity_Player_Targeting.cpp).
	void UpdateTargetGuid(bool bTargetPressed);
	// The owner's nineteen melee console variables over this character's metrics ("Player1.Melee."
	// for owner 1000, "Player2.Melee." for any other), registered afresh: the ones registered before
	// are removed first, so no name is registered twice.
	virtual void AddActivePlayerCommands(u32 uPlayerGuid);
	// Removes the melee variables registered for the owner, if any.
	void RemoveActivePlayerCommands();
	// The owner's control data as the requests, directions and speeds the moves read (the tilt instead
	// of the movement stick when asked); nothing changes without control data.
	void UpdatePlayerCommandData(bool bUseTiltMovement);
	// The dance mini-game's input: each stick axis crossing 0.5 outwards is reported once to the
	// server's interaction triggers as the local player's move.
	void UpdateDanceCommandData();

	// Under human control.
	bool IsActive() const { return m_uOwnerGUID != NO_GUID; }
	// The local player's control data, or null while the AI plays the character or no such local
	// player exists.
	const Vand_Player_ControlData* GetControlData() const;
	// Holds the camera where it is (it only turns towards its target), or lets it go again.
	void DetachCamera(bool bDetach);
	// The camera's front mode is not the default follow camera (a volume's mode, or none yet).
	bool IsInFixedCamera() const;

	const Kelvo_Vector_3& GetPlayerPosition() const { return GetCurrentPosition(); }
	void GetLookAtPosition(Kelvo_Vector_3& rxOut) const { rxOut = GetCurrentPosition(); }
	const Kelvo_Matrix_3x3& GetPlayerOrientation() const { return GetCurrentOrientation(); }
	f32 GetYOrientation() const { return m_fOrientY; }
	u32 GetLockedGuid() const { return m_uLockedGuid; }
	u32 GetTargetGuid() const { return m_uTargetGuid; }
	u32 GetMeleeGuid() const { return m_uMeleeGuid; }
	f32 GetControlLookHorizontal() const { return m_fControlLookHorizontal; }
	f32 GetControlLookVertical() const { return m_fControlLookVertical; }
	f32 GetCameraPitchBias() const { return m_fCameraPitchBias; }
	bool GetLockCameraBehind() const { return (m_uPlayerFlags & kuLockCameraBehind) != 0; }
	bool GetHardLockCameraBehind() const { return (m_uPlayerFlags & kuHardLockCameraBehind) != 0; }
	bool HasPlayerFlag(u32 uFlag) const { return (m_uPlayerFlags & uFlag) != 0; }
	void SetPlayerFlag(u32 uFlag, bool bSet) { m_uPlayerFlags = bSet ? m_uPlayerFlags | uFlag : m_uPlayerFlags & ~uFlag; }

	const Vand_Player_Metrics& GetMetrics() const { return m_xMetrics; }

	// Moves steer the character in the air along the direction (the attractor exit jump); the flag
	// says the jump goes up to a higher attractor node.
	void SetAirbourneControlOverride(Kelvo_Vector_2 xDirection, bool bJumpingUpAttractor);
	// Whether an override is set; writes its direction when asked.
	bool GetAirbourneControlOverride(Kelvo_Vector_2* pxDirection) const;
	// The movement input: the camera-relative world direction, the stick direction and the push.
	// Each output may be null.
	void GetInputMovement(Kelvo_Vector_3* pxWorldDirection, Kelvo_Vector_2* pxDirection, f32* pfSpeed) const;
	// The world input direction along the character's forward and side axes. Each output may be null.
	void GetActorRelativeInput(f32* pfForwards, f32* pfRight) const;
	// Turns rfEulerY towards fDirection by at most fTurnSpeed (radians per second) times the game
	// step. pfOrientDiff, when given, receives the wrapped difference before the turn. True while
	// the turn is cut short; false once the heading has reached fDirection.
	bool ClampRotationSpeed(f32& rfEulerY, f32 fDirection, f32 fTurnSpeed, f32* pfOrientDiff) const;

	// The live player entity with the GUID, or null.
	static Vand_ClientEntity_Player* FindPlayer(u32 uGuid);
	// Starts the shake on every player's camera; each camera tests its own range.
	static void StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid,
										f32 fMaxDistance);
	static void StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration,
										const Kelvo_Vector_3& xSourcePosition, f32 fMaxDistance);
	// The graph of moves the playable characters share, built on the movement system: every move
	// registered, the initial moves and each move's follow-ups. Nothing without a movement system.
	void SetupDefaultMoves();
	// Brings the active companions, then the mob, to the player on one square spiral one metre apart,
	// and switches "Player.TeleportFriendliesToMe" off.
	void TeleportFriendlies();
	// Turns the spiral's step direction (dx, dz) a quarter turn; any pair but the four axes is kept.
	static void AdjustTeleportDeltas(f32& rfDeltaX, f32& rfDeltaZ);
	// The movement figures from row 12 and the animation blocks as debug text, as the console
	// variables ask.
	void UpdateMetrics();

	// "Player.ShowStats", "Player.ShowAnims", "Player.ShowAttachments", "Player.FlyPlayer",
	// "Player.FlyPlayerWithoutCollisions", "Player.TeleportFriendliesToMe", "Player.FlyCamera",
	// "Player.FlySpeed" and "Player.UseSphereStack", removed at the next reset.
	static void AddConsoleCommands();

	u32 m_uActivePlayerCommandsGuid = NO_GUID; // owner the per-player melee variables are registered for
	u32 m_uOwnerGUID = NO_GUID;				   // mirrored from the server; 999 = AI-driven
	f32 m_fOrientY = 0.0f;					   // the facing heading, radians
	bool m_bNeedToSetCamIdx = true;
	u32 m_uTargetGuid = NO_GUID;
	u32 m_uLockedGuid = NO_GUID;
	u32 m_uLastLockedGuid = NO_GUID;
	// Never read: the targeting keeps its cycle list per call.
	u32 m_auTargetList[kuTargetListSize];
	f32 m_afTargetAngleList[kuTargetListSize] = {};
	f32 m_afTargetPitchList[kuTargetListSize] = {};
	f32 m_fTargetAngle = 0.0f;
	f32 m_fTargetPitch = 0.0f;
	u32 m_uMeleeGuid = NO_GUID;
	f32 m_fMeleeAngle = 0.0f;
	f32 m_fTargetStateTimer = 0.0f;
	f32 m_fLastTargetFlickTime = 0.0f;
	Kelvo_Vector_2 m_xRequestedAirVel = {0.0f, 0.0f}; // wanted air velocity (x, z), a fraction of full speed
	f32 m_fRequestedAirOrientY = 0.0f;
	f32 m_fControlSpeed = 0.0f;	  // the movement stick's push or the move's speed
	f32 m_fControlOrientY = 0.0f; // the heading the input asks for, radians
	Kelvo_Vector_2 m_xControlDirection = {0.0f, 0.0f};			  // stick direction or the move's direction
	Kelvo_Vector_3 m_xWorldspaceControlDir = {0.0f, 0.0f, 0.0f}; // camera-relative unit input, y = 0
	f32 m_fControlLookHorizontal = 0.0f;
	f32 m_fControlLookVertical = 0.0f;
	Kelvo_Vector_2 m_xAirbourneControlOverride = {0.0f, 0.0f};
	u32 m_uJumpCount = 0; // jumps since the last landing
	Kelvo_Vector_2 m_xMovementStickDirection = {0.0f, 0.0f};
	// Jump statistics.
	f32 m_fLastJumpHeight = 0.0f;
	f32 m_fLastInAirJumpHeight = 0.0f;
	Kelvo_Vector_3 m_xStartJumpPosition = {0.0f, 0.0f, 0.0f};
	f32 m_fLastJumpDistance = 0.0f;
	f32 m_fLastInAirJumpDistance = 0.0f;
	Kelvo_Vector_3 m_xStartInAirJumpPosition = {0.0f, 0.0f, 0.0f};
	Vand_GameCamera* m_pxGameCamera; // owned
	f32 m_fCameraPitchBias = 0.0f;	 // 0 for none
	u32 m_uPlayerFlags = 0;
	f32 m_fFidgetTimer = 0.0f;
	u32 m_uFidgetHash = 0;
	Vand_Player_Metrics m_xMetrics;		// a copy of s_xDefaultPlayerMetrics
	Vand_Generic_HUD* m_pxHUD = nullptr; // registered by the character classes that have one
	f32 m_fPower = 0.0f;				// mirrored from the server
	Vand_ThoughtBubble* m_pxThoughtBubble; // owned

	static bool s_bShowStats;
	static bool s_bShowAnims;
	static bool s_bShowAttachments;
	static bool s_bFlyPlayer;
	static bool s_bFlyPlayerWithoutCollisions;
	static bool s_bTeleportFriendliesToMe;
	static bool s_bFlyCamera;
	static f32 s_fFlySpeed; // metres per second
	static bool s_bUseSphereStack;
	static Kelvo_Hashed_List<Vand_ClientEntity_Player> s_xList;

	// A character's sound event on one of the shared graph's moves, by move ID and event hash.
	struct MoveSound
	{
		const char* m_szMove;
		u32 m_uEvent;
	};

protected:
	// Gives the shared graph's take-off, in-air jump and flinch moves the character's sound events.
	void SetMoveSounds(std::span<const MoveSound> axSounds);
	// The rest of a client update once a character has taken its own fields from it: the physical
	// object's part, and at the first update the body placed where it puts the character (the client
	// drives its body itself afterwards). bFirst is read before the fields are taken.
	void ApplyClientUpdate(const Kelvo_Message_PhysicalObject_ClientUpdate* pxData, f32 fServerTime, bool bFirst);

private:
	// The server half's messages (Vand_ClientEntity_Player_Protocol.cpp).
	bool HandleImpulse(const Kelvo_Message* pxMsg);
	bool HandleActivation(const Kelvo_Message* pxMsg);
	void HandleClientUpdate(const Kelvo_Message* pxMsg);
	void TakeOwner(u32 uOwnerGuid);
	void RecordCollectible(u32 ePickupKind, u32 uIndex);
	// The use request, or the use hint, for the use target the server named.
	void UpdateUseRequest(const Vand_Player_ControlData& rxControl);
	const Vand_Move* GetCurrentMove() const;
	// Closes the fraction fRate of the wrapped gap between the heading and fHeading.
	void TurnTowards(f32 fHeading, f32 fRate);
	void TurnWhileStrafing(f32 fTurnRate);
	// The stick through the camera's view, gravity off; the model faces the camera's way.
	void UpdateFlying();
	// Gravity and collisions back in the first frame after flight.
	void LandAfterFlying();
	// The playing animation's root speed, turned to point along the input heading xInputYaw.
	Kelvo_Vector_3 GetAnimationRootVelocity(const Kelvo_Matrix_3x3& xInputYaw) const;
	// The motion animation or idle fidget of the table entry, as the character's primary animation.
	void PlayMotionAnim(u32 uIndex, bool bLoop);
	// Idle: the timer, a fidget drawn past its time or one still playing, else the idle loop.
	void UpdateIdle();
	// The fidget entry drawn (its animation's hash kept in m_uFidgetHash).
	u32 DrawIdleFidget();
	void UpdateMoveFidget(const Vand_Move& rxMove);
	// The table's animation of the entry on the current page; "no animation" without a table.
	u32 GetTableAnimHash(u32 uIndex) const;
	// Whether the fidget's controller exists and has not finished.
	bool IsFidgetPlaying() const;
};
