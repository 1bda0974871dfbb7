#pragma once
// The client half of the first playable character. It follows the form its server half decides (the
// form, the resources and the ball-control modes arrive in every client update), sets its body up
// for the form, steers it, and asks the server for forms through the request bits of its command.
// Filed in s_xList (4 buckets, bucket = GUID & 3) besides the player's list.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Kelvo_AnimTable;
class Kelvo_Sound_Event;
class Vand_Tovik_Tovikball;
class Kelvo_Cutscene_Track;
class Kelvo_AnimationController_Animation;

class Vand_ClientEntity_Tovik : public Vand_ClientEntity_Player
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuNumHeliumBallAttaches = 6;
	// The animation tables of the helium and gummi forms, by name hash.
	static constexpr u32 kuHeliumAnimTableHash = 0xCC89959E;
	static constexpr u32 kuGummiAnimTableHash = 0xBC3FB34F;
	// The roll loop's sound event.
	static constexpr u32 kuRollSoundLoopHash = 0xE9FEB7C7;
	// Gained calories or gummi in a ball form.
	static constexpr u32 kuResourceGainSound = 0xACA30062;
	// Rows of the form tables.
	static constexpr u32 kuHeliumLeaveRow = 11;
	static constexpr u32 kuHeliumEnterRow = 12;
	static constexpr u32 kuGummiLeaveRow = 28;
	static constexpr u32 kuGummiEnterRow = 31;
	// The rolling ball's centre sits this far above the feet.
	static constexpr f32 kfBallFeetOffset = 0.4f;

	// m_uTovikFlags, from the top bit.
	static constexpr u32 kuTovikballRequested = 0x80000000u;
	static constexpr u32 kuHeliumRequested = 0x40000000u;
	static constexpr u32 kuGummiRequested = 0x20000000u;
	static constexpr u32 kuChargeRequested = 0x10000000u;
	static constexpr u32 kuSlamming = 0x08000000u;
	static constexpr u32 kuGummiShoot = 0x04000000u;
	static constexpr u32 kuGummiBlast = 0x02000000u;
	static constexpr u32 kuRequestGummiBlast = 0x01000000u;
	static constexpr u32 kuGummiWasOnFloor = 0x00800000u;
	static constexpr u32 kuLeavingBallState = 0x00400000u;
	static constexpr u32 kuGummiFlinching = 0x00200000u;
	static constexpr u32 kuTovikballStationary = 0x00100000u;
	static constexpr u32 kuCharging = 0x00080000u;
	static constexpr u32 kuTovikUnusedBits = 0x0007FFFFu;

	// The speed table, a row per speed-control mode.
	static TovikballSpeedSettings s_axSpeedSettings[4]; // row 2's limit is "TovikBall.MaxSpeed"

	// Named with its server twin's GUID: the move sounds, the roll loop, the form tables and the HUD.
	explicit Vand_ClientEntity_Tovik(u32 uGuid);
	// Out of s_xList, the roll loop stopped, the form model, its attachments and the ball deleted, the
	// HUD unregistered, then the player's destruction.
	~Vand_ClientEntity_Tovik() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// Player and actor operations the character replaces.
	// The client update through Extract_Tovik, the gummi hit and deactivation, which ends any form at
	// once; the rest go to the player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// On foot the player's; in the ball forms the form's model at the render pose between two shadow
	// updates.
	void Render() override;
	// A ball-bodied form puts the ball's centre one bounding radius above the point.
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) override;
	// The client frame: input, moves, the form's dynamics, the command and the HUD.
	void Update() override;
	f32 GetHeight() const override { return 1.5f; }
	bool CanCurrentlyUseMoves() const override;
	f32 GetShadowPFXScale() const override;
	void UpdateMotionAnims() override;
	Kelvo_Vector_3 GetFeetPos() const override;
	f32 GetHeightForCamera() const override;
	Kelvo_Animation* GetCurrentAnim() const override;
	u32 GetTargettingDamageTypes() const override;
	f32 GetTargetRange() const override;
	// The body set up for the current form; on foot and with bUse the player's set-up. Inverse mass 0.3
	// in every case.
	void UseExternalControlObject(bool bUse) override;
	bool CanSwitch() const override { return Vand_ClientEntity_Player::CanSwitch(); }
	void UpdateRenderingPosition() override;
	// The ball, helium and gummi requests (outside the melee idle cleared), the shot, blast and charge
	// buttons, then the player's input; no punch in a ball form, no jump in the gummi.
	void UpdateCommandData() override;
	void UpdateJumpRequest(const Vand_Player_ControlData* pxControlData) override;
	// The 36-byte command to the server half.
	void MakeCommandMessageForServer() override;

	// The character's own operations, in this order.
	// Where the form is drawn: the smoothed pose in the ball-bodied forms, else the current pose.
	virtual Kelvo_Vector_3 GetRenderPosition() const;
	virtual Kelvo_Matrix_3x3 GetRenderOrientation() const;
	// A gain in a ball form plays the gain sound; then the value is stored.
	virtual void SetCalories(f32 fCalories);
	virtual f32 GetCalories() { return m_fTovikCalories; }
	virtual s32 GetTovikballToggleControl() { return m_iTovikballToggleControl; }
	virtual void SetTovikballToggleControl(s32 iMode) { m_iTovikballToggleControl = iMode; }
	// A mode outside 0 to 3 names no row of the speed table and is ignored.
	virtual void SetTovikballSpeedControl(s32 iMode);
	virtual void SetTovikballCalorieControl(s32 iMode) { m_iTovikballCalorieControl = iMode; }

	// As SetCalories, for the gummi.
	void SetGummi(f32 fGummi);
	// Follows the server's form: the body, models, sounds and interactions of the change. Without
	// bImmediate, leaving the helium or gummi form waits for its leaving animation.
	void ChangeBallState(VAND_TOVIK_STATE eBallState, bool bImmediate);
	// The row of the current form's table on the form model and its three attachments; the model's
	// controller, or null.
	Kelvo_AnimationController_Animation* PlayHeliumAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, bool bForceStart,
														 u32* puHashStore, u32 uGroupHash);
	// Contact damage of the rolling ball: 100 of VAND_DT_TOVIKBALL, pushing, to every client physical
	// object with a skin whose box is nearer than the radius, but itself and the characters.
	void DealTovikballDamage(f32 fRadius);

	bool HasTovikFlag(u32 uMask) const { return (m_uTovikFlags & uMask) != 0; }
	void SetTovikFlag(u32 uMask, bool bSet) { m_uTovikFlags = bSet ? m_uTovikFlags | uMask : m_uTovikFlags & ~uMask; }
	// The rolling ball's frame (Vand_ClientEntity_Tovik_Rolling.cpp): the stick's push, the jump, then
	// the speed limit, the drawn ball's turn and the rolling sounds.
	void UpdateTovikballDynamics();
	// The power button in the ball (Vand_ClientEntity_Tovik_Charge.cpp), charge first: a charge on
	// the floor, a slam in the air, each for 100 calories; the contact damage of a fast or fiery ball;
	// the slam's squash of the drawn ball.
	void UpdateTovikballCharge();
	void UpdateTovikballSlam();
	// The helium balloon's frame (Vand_ClientEntity_Tovik_Helium.cpp): the puff, the drift or the fast
	// flight's turn, the dash, the body's turn, the updrafts' lift, the drawn lean and the animation.
	void UpdateHeliumballDynamics();
	// The gummi ball's frame (Vand_ClientEntity_Tovik_Gummi.cpp): the tank drive and turn, the blast or
	// the shot for gummi, and the form model's landing, action and driving rows.
	void UpdateGummiDynamics();
	// The bowling mini-game (Vand_ClientEntity_Tovik_Bowling.cpp): the course's path found once, then
	// each frame the ball pulled toward the path's travelling point and damped, over the rolling.
	void InitialiseTovikBowling();
	void UpdateTovikBowlingDynamics();
	// The horizontal velocity held to the speed limit; the vertical is never held.
	void ClampTovikballVelocity();
	// The drawn ball turned by half the body's spin (all of it while charging) and published.
	void UpdateTovikballRotation();
	// The landing, start-of-roll and roll-loop sounds.
	void UpdateTovikballSounds();
	// The horizontal speed limit: the speed mode's, the charge's 35 m/s and the blend between them.
	f32 GetTovikballSpeedLimit() const;
	// The largest edge of the helium form's collision box for this character.
	f32 GetHeliumBoxLargestEdge() const;

	// The 17 console variables of the ball forms and the mini-games, removed at the next reset.
	static void AddConsoleCommands();

	u32 m_uTovikFlags = 0;
	VAND_TOVIK_STATE m_eBallState = VAND_TOVIK_ON_FOOT;
	VAND_TOVIK_STATE m_eLastBallState = VAND_TOVIK_ON_FOOT; // the helium or gummi set-up the form model holds
	s32 m_uTovikballRollSoundLoopHandle = -1;
	f32 m_fTovikballRollSoundLoopUpdateTimer = 0.0f;
	f32 m_fTovikballRollSoundLoopVolume = 0.0f;
	f32 m_fTovikballPreviousSpeedSquared = 0.0f;
	f32 m_fSlamSquishCoefficient = 0.0f;
	f32 m_fTovikCalories = 0.0f;
	f32 m_fHelium = 0.0f;
	f32 m_fGummi = 0.0f;
	f32 m_fGummiSpeed = 0.0f;
	s32 m_iTovikballToggleControl = 1;
	s32 m_iTovikballSpeedControl = 2;
	s32 m_iTovikballCalorieControl = 1;
	Vand_Tovik_Tovikball* m_pxTovikBall = nullptr; // owned
	Kelvo_Vector_3 m_xPrevPosition = {0.0f, 0.0f, 0.0f};
	f32 m_fChargeEulerY = 0.0f;
	f32 m_fChargeTimer = -0.2f;
	f32 m_fSlamSquishTimer = -0.12f;
	f32 m_fAirborneTimer = 0.0f;
	Kelvo_Animation* m_pxHeliumBall = nullptr; // owned
	const Kelvo_AnimTable* m_pxHeliumAnimTable;
	const Kelvo_AnimTable* m_pxGummiAnimTable;
	Kelvo_Animation* m_apxHeliumBallAttaches[kuNumHeliumBallAttaches] = {}; // owned
	u32 m_uHeliumOneShotAnim = 0;
	f32 m_fBowlingTime = 0.0f;
	const Kelvo_Cutscene_Track* m_pxBowlingTrack = nullptr;
	bool m_bInitialisedTrack = false;

	static const Kelvo_Sound_Event* m_pxTovikballRollSoundLoop;
	static u32 uTovikBowlingCutsceneHash;

	static bool s_bUseTilt;
	static f32 s_fSlamDamageRadius;
	static f32 s_fSlamVelocity;
	static f32 s_fGummiSpeed;
	static f32 s_fGummiAcceleration;
	static f32 s_fGummiRoT;
	static f32 s_fGummiMaxShotElevation;
	static f32 s_fGummiMaxShotAngle;
	static f32 s_fGummiShotCost;
	static f32 s_fGummiBlastCost;
	static f32 s_fGummiMinLockRange;
	static f32 s_fWiiMomentsSpeedMultiplier;
	static f32 s_fWiiMomentsGravity;
	static f32 s_fWiiMomentsMaxAcceleration;
	static f32 s_fWiiMomentsMinControlSpeed;
	static bool s_bWiiMomentsEnableNewDynamics;
	static Kelvo_Hashed_List<Vand_ClientEntity_Tovik> s_xList;

private:
	// Seconds the leaving animation may still play before the form change goes ahead.
	f32 m_fLeavingTimeLeft = 0.0f;

	// The gummi hit reaction of message 0x8047.
	void PlayGummiHit(f32 fHeading, f32 fAmount);
	// Leaving the current form (step 3 of a change) and entering the new one (step 5).
	void LeaveForm(VAND_TOVIK_STATE eNewState);
	void EnterForm(VAND_TOVIK_STATE eOldState);
	// The helium or gummi form model and its attachments, made or re-linked for the form.
	void SetUpFormModel(VAND_TOVIK_STATE eForm);
	void SetUpSoftBall();
	// The name hash of the skin of the character's own model (0 without one).
	u32 OwnSkin();
	// The one-shot animation of the helium and gummi forms is over when its controller is gone or has
	// finished; the hit reaction ends with it.
	void UpdateOneShotAnim();
	// Sets the body upright keeping its heading, or upright at the heading given.
	void SetBodyUpright();
	void SetBodyHeading(f32 fHeading);
	// A sound event by hash once at the character's place or a given one (nothing when the event is
	// missing).
	void PlaySoundAtCharacter(u32 uHash) const;
	void PlaySoundAt(u32 uHash, const Kelvo_Vector_3& xPosition) const;
	// The steps of the charge and the slam.
	void HoldCharge();
	void StartCharge();
	void LandSlam();
	void UpdateSlamSquish();
	// The charge and the slam's squash at rest, as between charges: going on foot ends both.
	void RestChargeAndSquash();
	// Message 0x8046 to the server twin: 100 calories spent in the current form.
	void SendPowerCost() const;
	// Message 0x8046 to the server twin: 0.01 helium spent on a puff or a dash.
	void SendHeliumCost() const;
	// The gum shot along the ball's facing R: its effect, the projectile message and its cost.
	void Shoot(const Kelvo_Matrix_3x3& R);
};
