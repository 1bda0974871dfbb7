#pragma once
// The client half of the second playable character. Besides the player's frame it runs his slingshot
// (drawn while the slingshot button is held, fired on release as a projectile-creation message to his
// server half; the kind is the highest counted ammunition held, else stones or steel balls), and his
// costume: a cape and a belt hung on the body with the costume texture, put on for 30 s by every power
// that asks for it, with contrails while he glides. While the costume is on, every body animation is
// repeated on the cape from the animation table's second column. The server half's counts and cape
// fall allowance arrive in the client update (160 bytes); the command (36 bytes) says whether the
// costume is on. Filed in s_xList (4 buckets, bucket = GUID & 3) besides the player's list.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_Template.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"

class Kelvo_Attractor_Compiled;

// The grapple beam's look; its tile is found by the first client constructor.
extern Kelvo_Beam_Template g_xGrappleBeamTemplate;

class Vand_ClientEntity_Jorv : public Vand_ClientEntity_Player
{
public:
	static constexpr u32 kuHashSize = 4;
	// m_uJorvFlags, from the top bit.
	static constexpr u32 kuGlideRequested = 0x80000000u;
	static constexpr u32 kuJorvWingsSpeedBoost = 0x40000000u;
	static constexpr u32 kuJorvmanPFXActive = 0x20000000u;
	static constexpr u32 kuHasWireGrabObjectOut = 0x10000000u;
	static constexpr u32 kuForceUseV2Cape = 0x08000000u;

	static constexpr u32 kuNumProjectileTypes = NUM_VAND_PROJECTILES;
	static constexpr u32 kuUnlimitedAmmo = 65535;
	static constexpr f32 kfJorvmanTime = 30.0f; // seconds a costume request lasts
	static constexpr f32 kfMaxSlingshotCharge = 3.0f;
	static constexpr f32 kfSlingshotIdleTime = 10.0f; // seconds idle before the slingshot goes away
	// The flak hit of the wings mini-game.
	static constexpr u16 MSG_FLAK_HIT = 0x802A;
	static constexpr f32 kfFlakHitTime = 2.0f;
	static constexpr f32 kfFlakBurstDistance = 25.0f; // ahead of him along -X
	// The steering during a flak hit: this tilt once the next ring is more than a metre off.
	static constexpr f32 kfAutoSteerTilt = 0.75f;
	static constexpr f32 kfAutoSteerDeadBand = 1.0f;

	// The slingshot model's animations, by name hash.
	static constexpr u32 kuSlingshotDrawAnim = 0x0AFE4EA0;
	static constexpr u32 kuSlingshotFireAnim = 0x0AFF1792;
	static constexpr u32 kuSlingshotIdleAnim = 0x0B006130;
	static constexpr u32 kuSlingshotConcealAnim = 0x16AA89B3;
	static constexpr u32 kuSlingshotAimIdleAnim = 0x005ABC69;
	// The slingshot model by level (1 or below, above), its marker on the body and its attachment.
	static constexpr u32 kuSlingshotModel = 0xE1C17D63;
	static constexpr u32 kuSlingshotModelUpgraded = 0x7757BC56;
	static constexpr u32 kuSlingshotMarker = 0xD0CDC21C;
	static constexpr int kiSlingshotAttachID = 50010;

	// The costume's resources by model (standard, alternative).
	static constexpr u32 kuAlternativeModelSkin = 0xEC256720;
	static constexpr u32 kauCapeFirstSkin[2] = {0x98893914, 0xE6431CCA};
	static constexpr u32 kauCapeSecondSkin[2] = {0x789DE99E, 0x61EF184C};
	static constexpr u32 kauBeltModel[2] = {0x5B9A2691, 0x8B6E652E};
	static constexpr u32 kauCostumeTexture[2] = {0x9C920C21, 0x0DE2CC2D};
	static constexpr u32 kuCapeMarker = 0x002E7AD3;
	static constexpr int kiCapeAttachID = 50011;
	static constexpr u32 kuBeltMarker = 0x002E150B;
	static constexpr int kiBeltAttachID = 50012;
	static constexpr u32 kuWireGrabModel = 0x25FE639C; // also its marker
	static constexpr int kiWireGrabAttachID = 50013;
	static constexpr u32 kuWireGrabSparksTemplate = 0xBC9AD09B;
	static constexpr int kiWireGrabSparksAttachID = 50048;
	static constexpr u32 kauContrailMarkerPoints[2] = {0x47467656, 0x4746765C};
	static constexpr int kaiContrailAttachIDs[2] = {50008, 50009};
	static constexpr u32 kuContrailFirstSkin = 0x5B6DF1BD;
	static constexpr u32 kuContrailSecondSkin = 0x5B96F630;
	// The body's attachments whose texture follows the costume's.
	static constexpr int kaiTexturedAttachIDs[2] = {50000, 50001};
	static constexpr u32 kuJorvmanOffSound = 0x991306EF;
	static constexpr f32 dbg_fJorvCapeCameraPitchBias = -0.38397244f; // radians, while gliding
	// Grapple points: the attractors' type, also the marker of the hand the beam starts from; the
	// beam's tile of the beam texture.
	static constexpr u32 kuGrappleAttractorType = 0x10B5D14F;
	static constexpr u32 kuGrappleHandMarker = 0x10B5D14F;
	static constexpr u32 kuGrappleBeamTile = 0xF6DE6152;
	static constexpr u32 kuMaxGrappleAttractors = 16;

	// Named with its server twin's GUID: the move graph (the wings move alone in the wings mini-game),
	// the list and the HUD.
	explicit Vand_ClientEntity_Jorv(u32 uGuid);
	// Out of s_xList, the cape, belt, handle and slingshot models deleted, the HUD unregistered, then
	// the player's destruction.
	~Vand_ClientEntity_Jorv() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// Player and actor operations the character replaces, in slot order.
	// The flak hit and the client update (Extract_Jorv; the first places the body); the rest go to the
	// player. A payload shorter than its record is consumed without effect.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The player's frame, the costume timer, the grapple points, the contrails.
	void Update() override;
	// The player's drawing, then the grapple beam kept on the hand.
	void Render() override;
	// The actor's animation start, repeated on the cape while the costume is on; the body's result.
	Kelvo_AnimationController_Animation* PlayAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, bool bUsingActualHashID,
												  u32 uPriority, bool bForceStart, bool bPrimary, f32 fTweenOutTime,
												  bool bAnimatedTween, f32 fStartTime, f32 fEndTime, f32 fAnimDuration,
												  bool bAllowMultipleInstances) override;
	f32 GetHeight() const override { return 0.8f; }
	// The locomotion entries with the slingshot out, the slingshot model's own state, the cape.
	void UpdateMotionAnims() override;
	// The target's pitch and heading against the facing while the slingshot is out.
	bool GetAimEuler(Kelvo_Vector_3& rxAim) const override;
	// Normal and projectile damage; explosive too while M80s are held.
	u32 GetTargettingDamageTypes() const override;
	// Strafes while firing on the move.
	bool IsStrafing() const override;
	// 15 for stones, 25 for steel balls, 40 for any other kind.
	f32 GetTargetRange() const override;
	// The glide and grapple buttons, the slingshot, the player's common command data; no owner, none.
	void UpdateCommandData() override;
	// The 36-byte command to the server half.
	void MakeCommandMessageForServer() override;

	// The costume (Vand_ClientEntity_Jorv_Costume.cpp).
	// On for 30 s from now; the models and texture are made only when it was off.
	void RequestJorvman();
	// The cape and belt taken off, the body's own texture back, the sound at the character.
	void DismissJorvman();
	void ForceUseV2Cape();
	void RestoreDefaultCape();
	// The zip-wire handle on the body's hand, with sparks when asked; a second request does nothing.
	void RequestWireGrab(bool bDisplaySparks);
	void DismissWireGrab();
	// Once a frame: the camera's pitch while gliding and the contrails on or off with the glide.
	void UpdateJorvmanCapeAnims();
	void AddJorvmanPFXAttachments();
	void RemoveJorvmanPFXAttachments();
	// The contrails turned to stream against the direction of motion.
	void UpdateJorvmanCapePFX();

	// The radial attack's calls for a character, which may be a Jorv or not; each is reported to the
	// costume-call observer too.
	static void ForceUseV2Cape(Vand_ClientEntity_Actor* pxCharacter);
	static void RequestJorvman(Vand_ClientEntity_Actor* pxCharacter);
	static void RestoreDefaultCape(Vand_ClientEntity_Actor* pxCharacter);

	// The grapple points and beam (Vand_ClientEntity_Jorv_Grapple.cpp).
	// Once a frame: the cache refilled after a move of more than 5 m along some axis, then the nearest
	// clear end node within 30 m and 60 degrees of the facing (0 when none; the first of equals).
	void UpdateGrappleAttractors();
	// The cache's collector: grapple attractors only, the first 16 given.
	static void _GrappleAttractor_Callback(void* pxThis, const Kelvo_Attractor_Compiled* pxAttractor);
	// A beam from the hand to the point, or the live one re-aimed; none without the hand marker.
	void CreateGrappleBeam(const Kelvo_Vector_3& xGrappleTarget);
	void DestroyGrappleBeam();
	void UpdateGrappleBeam();

	// The slingshot and ammunition (Vand_ClientEntity_Jorv_Slingshot.cpp).
	// 65535 for a type outside 2 to 13, else the count the server last sent.
	u32 GetAmmoCount(u32 uType) const;
	// A type of 29 or more names no count and is ignored.
	void SetAmmoCount(u32 uCount, u32 uType);
	// The kind the next shot uses: the highest kind held, else "Player.AmmoType" (stones turned to
	// steel balls by the slingshot upgrade).
	VAND_PROJECTILE GetAmmoType() const;
	void AttachSlingshot();
	void DetachSlingshot(bool bImmediate);

	// "Player.AmmoType" and "WiiMoments.JorvWings.BoostTiltSensitivity", removed at the next reset.
	static void AddConsoleCommands();

	bool HasJorvFlag(u32 uMask) const { return (m_uJorvFlags & uMask) != 0; }
	void SetJorvFlag(u32 uMask, bool bSet) { m_uJorvFlags = bSet ? m_uJorvFlags | uMask : m_uJorvFlags & ~uMask; }
	bool IsJorvman() const { return m_fJorvmanRemainingTime > 0.0f; }

	u32 m_uJorvFlags = 0;
	f32 m_fSlingshotCharge = 0.0f; // seconds held while aiming, at most 3
	SLINGSHOT_STATE m_eSlingshotState = SLINGSHOT_AWAY;
	f32 m_fSlingshotIdleTimer = 0.0f;
	f32 m_fMaxCapeFallSpeed = 0.0f; // from the server's updraft test
	f32 m_fJorvmanRemainingTime = 0.0f; // 0 = off
	u32 m_auAmmoCounts[kuNumProjectileTypes] = {};
	u32 m_uGrappleBeamID = 0; // 0 = none
	f32 m_fGrappleLifetime = 0.0f;
	Kelvo_Vector_3 m_xGrappleTarget = {0.0f, 0.0f, 0.0f};
	Kelvo_Animation* m_pxCapeAnimation = nullptr; // owned
	u32 m_uCapeAnimControllerHash = 0;
	Kelvo_Animation* m_pxBeltAnimation = nullptr;			  // owned
	Kelvo_Animation* m_pxWireGrabObjectAnimation = nullptr; // owned
	u32 m_uCapePFXTemplate = 0;								  // 0 = none
	Kelvo_Animation* m_pxSlingshotAnimation = nullptr;	  // owned
	u32 m_uSlingshotAnimHash = 0;
	u32 m_uSlingshotPlayerAnimHash = 0;
	Kelvo_Vector_3 m_xLastGrappleAttractorCachePoint = {1e30f, 1e30f, 1e30f};
	u32 m_auGrappleAttractorIDs[kuMaxGrappleAttractors] = {};
	u32 m_uNumGrappleAttractors = 0;
	u32 m_uBestGrappleAttractorID = 0; // 0 = none
	u32 m_uGrappleAttractorNode = 0;
	Kelvo_Vector_2 m_xJorvWingsTiltDirection = {0.0f, 0.0f};
	f32 m_fFlakHitTimer = 0.0f;

	static s32 s_iAmmoType; // "Player.AmmoType", 0 to 28
	static f32 s_fBoostTiltSensitivity;
	static Kelvo_Hashed_List<Vand_ClientEntity_Jorv> s_xList;

private:
	// The world place of the hand the grapple beam starts from; false without it.
	bool GetGrappleHand(Kelvo_Vector_3& rxHand) const;
	void SetupMoves();
	// The slingshot's steps of the command data: before and after the player's common command data.
	void UpdateSlingshotCommand(bool bSlingShot);
	// The wings mini-game's flak countdown with its steering, or the tilt and boost inputs.
	void UpdateWingsCommand(const Vand_Player_ControlData& rxControl);
	void Shoot();
	// A model animation of the slingshot (flags 9, priority 16, animated tween 0.2).
	bool PlaySlingshotAnim(u32 uHash);
	// The body's draw or conceal entry kept as the fidget and played.
	void PlaySlingshotBodyAnim(u32 uEntry);
	void UpdateSlingshotModel();
	// The table's column-0 hash of the entry on the current page, 3507 when out of range.
	u32 GetBodyTableHash(u32 uEntry) const;
	// Whether the current move plays its own animation, and whether it has the flag.
	bool MoveAnimatesWith(u32 uMoveFlag) const;
	// The cape's repeat of a body animation.
	void PlayCapeAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, u32 uPriority, bool bForceStart, bool bPrimary,
					  f32 fTweenOutTime, bool bAnimatedTween, f32 fStartTime, f32 fEndTime, f32 fAnimDuration,
					  bool bAllowMultipleInstances);
	bool IsAlternativeModel() const;
	// The body's and its textured attachments' texture index.
	void SetBodyTexture(s32 iTexture);
	void PlaySoundAtCharacter(u32 uHash) const;
};
