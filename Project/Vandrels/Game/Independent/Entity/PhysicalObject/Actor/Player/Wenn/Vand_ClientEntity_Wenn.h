#pragma once
// The client half of the third playable character: the saxophone (a model drawn into the hand, blown
// as a stun blast all round the character, kept out while used and put away after 20 s idle), the
// necklace sparkles and the hair, and the hand power its server half reports: while the hand runs the
// character holds a pose and gives up its own movement. The radial attack brings the saxophone out
// and puts it away through the two static calls. Filed in s_xList (4 buckets) besides the player's
// list.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Kelvo_Animation;

class Vand_ClientEntity_Wenn : public Vand_ClientEntity_Player
{
public:
	static constexpr u32 kuHashSize = 4;

	// m_uWennFlags, from the top bit.
	static constexpr u32 kuTurnAroundRequested = 0x80000000u; // never set by this class
	static constexpr u32 kuIsUsingHoZ = 0x40000000u;

	enum SAX_STATE : u32
	{
		SAX_AWAY = 0,	 // no model
		SAX_DRAW = 1,	 // out, the draw playing
		SAX_IDLE = 2,	 // out, nothing playing
		SAX_FIRE = 3,	 // the blast playing
		SAX_CONCEAL = 4, // the conceal playing
		SAX_NUM = 5
	};

	// Animation-table entries.
	static constexpr u32 kuHandPoseAnim = 143;
	static constexpr u32 kuLeaveHandPoseAnim = 144; // the pose backwards
	static constexpr u32 kuSaxIdleAnim = 145;
	static constexpr u32 kuSaxDrawAnim = 146;
	static constexpr u32 kuSaxBlastAnim = 147;
	static constexpr u32 kuSaxConcealAnim = 148;
	static constexpr u32 kuSaxCarryAnim = 151;
	// The saxophone model, hung on the hand marker under its link id.
	static constexpr u32 kuSaxSkin = 0x86C0CEC9;
	static constexpr u32 kuSaxMarker = 0x48EA81D6;
	static constexpr int kiSaxAttachID = 50015;
	static constexpr u32 kuSaxBlastSound = 0x269C74CB;
	// The necklace effect's template and marker.
	static constexpr u32 kuNecklaceTemplate = 0xE766E360;
	static constexpr u32 kuNecklaceMarker = 0x6FB5BEAA;
	// Breath: 0 to 100, 15 a blast, 10 a second back while the stun control is up.
	static constexpr f32 kfMaxSaxBreath = 100.0f;
	static constexpr f32 kfSaxBlastBreath = 15.0f;
	static constexpr f32 kfSaxBreathRefillTime = 10.0f;
	// Idle longer than this, the saxophone is put away.
	static constexpr f32 kfSaxIdleTime = 20.0f;
	// Above this push the saxophone comes out or goes away without its animation.
	static constexpr f32 kfSaxAnimMaxSpeed = 0.9f;

	// The necklace effect's points in the necklace marker's model space.
	static constexpr u32 kuNumNecklacePoints = 13;
	static const Kelvo_Vector_3 axWENN_NECKLACE_PFX_POSITIONS[kuNumNecklacePoints];

	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Wenn(u32 uGuid);
	~Vand_ClientEntity_Wenn() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// Activation shows the necklace; deactivation hides it and puts the saxophone away at once; the
	// 148-byte client update (the first one also makes the necklace); everything else as a player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	f32 GetHeight() const override { return 0.8f; }
	// Normal damage and the saxophone's stun (bits 0 and 3) for target selection.
	u32 GetTargettingDamageTypes() const override { return 9u; }

	// The hair follows the camera as the actor's Wenn hair does.
	void InitOnModelAnim() override { InitWennOnModelAnim(); }
	void SetOnModelAnimPosition(const Kelvo_Euler_3& xCameraEulerInActorSpace, u32 uCamera) override
	{
		SetWennOnModelAnimPosition(xCameraEulerInActorSpace, uCamera);
	}
	// The hand pose while the hand level is set (played backwards when it clears), the saxophone's idle
	// and carry, its end after its last animation or 20 s idle; else the player's motion.
	void UpdateMotionAnims() override;
	// Each frame: while the hand power runs, no direction and no punches; an AI-driven Wenn nothing;
	// otherwise the saxophone by the stun control, then the owner's requests through the player's
	// routine.
	void UpdateCommandData() override;

	// The stun control: a press draws the saxophone or blasts; up, the breath comes back. A move that
	// prevents firing makes a press count as none.
	void HandleSax(bool bStunDown);
	// The blast: its sound, 15 breath, stun (hypnosis from upgrade level 2) to everything within 5 m
	// all round, and the blast animation.
	void SaxBlast();
	// The saxophone model hung in the hand; unless bAttachmentOnly, and only while not moving faster
	// than 0.9, with the draw animation. Nothing when it is out already.
	void AttachSax(bool bAttachmentOnly);
	// The saxophone's animations ended; bInstant takes the model away at once, else the conceal
	// animation plays (the model goes when it ends).
	void DetachSax(bool bInstant);
	// The same for any character: on a Wenn, the calls above (the radial attack's).
	static void AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bAttachmentOnly);
	static void DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bInstant);

	bool IsUsingHoZ() const { return (m_uWennFlags & kuIsUsingHoZ) != 0; }

	static Kelvo_Hashed_List<Vand_ClientEntity_Wenn> s_xList;

	u32 m_uWennFlags = 0;
	f32 m_fSaxBreath = 0.0f; // 0 to 100
	SAX_STATE m_eSaxState = SAX_AWAY;
	f32 m_fSaxIdleTimer = 0.0f; // seconds
	// From the server half: 3 while a hand power is in use, else 0.
	s16 m_sCurrentHoZLevel = 0;
	s32 m_iWennNecklacePFXID = -1; // -1: none
	Kelvo_Animation* m_pxSaxAnimation = nullptr; // owned; the saxophone while it is out
	u32 m_uSaxAnimHash = 0;						 // unused
	// The controller of the character's current saxophone animation.
	u32 m_uSaxPlayerAnimHash = 0;

private:
	// An entry of the table with the character's flags for it: tween-out, start, end and duration the
	// animation's own, an animated tween, one instance.
	Kelvo_AnimationController_Animation* PlayWennAnim(u32 uEntry, u32 uFlags, f32 fTweenTime, u32 uPriority, bool bForceStart,
													  bool bPrimary);
	// Whether the model has an animation controller of the hash, and that controller.
	Kelvo_AnimationController_Animation* FindController(u32 uControllerHash) const;
	// The animation of the entry on the current table page (secondary state 0); 0 for none.
	u32 GetEntryAnimHash(u32 uEntry) const;
	// The pose of the hand power, held or played backwards; true when it takes this frame.
	bool UpdateHandPose();
	// The necklace effect (message 3 and 4 switch it on and off); nothing while there is none.
	void SetNecklaceActive(bool bActive);
	// The necklace effect on its marker, at the first client update.
	void MakeNecklace();
};
