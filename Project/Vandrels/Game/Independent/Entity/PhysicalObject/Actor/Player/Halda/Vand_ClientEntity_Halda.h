#pragma once
// The client half of the fourth playable character: the bullhorn (a model drawn into the hand when
// the server accepts a recruit or an order of her mob, shouted through with its effect at the mouth,
// aimed while she stands and put away after 60 s idle), her targeting and camera while the fifth
// character is set down, and her console variables. The radial attack brings the bullhorn out and
// puts it away through the two static calls. Filed in s_xList (4 buckets) besides the player's list.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Kelvo_Animation;

// Where the fifth character is, as the client half sees it.
enum VAND_HALDA_TILLOW_STATE : u32
{
	VAND_HALDA_TILLOW_CARRIED = 0,
	VAND_HALDA_TILLOW_DEPLOYING = 1,
	VAND_HALDA_TILLOW_DEPLOYED = 2,
	VAND_HALDA_TILLOW_RETRIEVING = 3,
	VAND_NUM_HALDA_TILLOW_STATES = 4
};

class Vand_ClientEntity_Halda : public Vand_ClientEntity_Player
{
public:
	static constexpr u32 kuHashSize = 4;

	enum HORN_STATE : u32
	{
		HS_BULLHORN_AWAY = 0,	 // no model
		HS_BULLHORN_DRAW = 1,	 // out, the draw playing
		HS_BULLHORN_IDLE = 2,	 // out, held
		HS_BULLHORN_FIRE = 3,	 // a shout asked for
		HS_BULLHORN_CONCEAL = 4, // the put-away playing
		HS_NUMBER_OF_STATES = 5
	};

	// The recruit and order messages the server passes on once it has accepted them.
	static constexpr u16 MSG_MOB_RECRUIT = 0x804A;
	static constexpr u16 MSG_MOB_ORDER = 0x804B;
	static constexpr u16 MSG_TILLOW_SET_DOWN = 0x8017;
	static constexpr u16 MSG_TILLOW_PICK_UP = 0x8018;
	// Her table's entries for setting the fifth character down and picking him up, and the carried
	// figure's animations of the two.
	static constexpr u32 kuSetDownEntry = 139;
	static constexpr u32 kuPickUpEntry = 140;
	static constexpr u32 kuTillowSetDownAnim = 0x2C30BE19;
	static constexpr u32 kuTillowPickUpAnim = 0x44168A62;
	// The carried figure's own animations: base and walk loops, take-off, air loop, landing, and the
	// fidget (or the hash below it).
	static constexpr u32 kuCarriedBaseAnim = 0x63AF3186;
	static constexpr u32 kuCarriedWalkAnim = 0x63B5837B;
	static constexpr u32 kuCarriedTakeOffAnim = 0x63AFE5E0;
	static constexpr u32 kuCarriedAirAnim = 0xFF74B9C1;
	static constexpr u32 kuCarriedLandAnim = 0xDB2210EA;
	static constexpr u32 kuCarriedFidgetAnim = 0x6075835B;

	// Animation-table entries.
	static constexpr u32 kuHornIdleAimAnim = 141;
	static constexpr u32 kuHornConcealAnim = 142;
	static constexpr u32 kuHornDrawAnim = 143;
	static constexpr u32 kuHornShoutAnim = 144;
	static constexpr u32 kuHornAimAnim = 145;
	// The bullhorn model, hung on the hand marker under its link id, and its effect at the mouth marker.
	static constexpr u32 kuHornSkin = 0xAFDA8516;
	static constexpr u32 kuHornMarker = 0x48EA81D6;
	static constexpr int kiHornAttachID = 50017;
	static constexpr u32 kuHornEffect = 0x455C9274;
	static constexpr u32 kuHornEffectMarker = 0x1A7D2;
	// Idle longer than this, the bullhorn is put away; the shout's effect is stopped after its time.
	static constexpr f32 kfHornIdleTime = 60.0f;
	static constexpr f32 kfHornEffectTime = 2.0f;
	// Above this push the bullhorn comes out or goes away without its animation.
	static constexpr f32 kfHornAnimMaxSpeed = 0.9f;
	// The particle outlines of her hair (three strands, each on its own marker) and of her necklace, or
	// of her hairband on the skin that wears one; the necklace's link id.
	static constexpr u32 kuNumHair1Points = 2;
	static constexpr u32 kuNumHair2Points = 3;
	static constexpr u32 kuNumHair3Points = 1;
	static constexpr u32 kuNumNecklacePoints = 12;
	static constexpr u32 kuNumHairbandPoints = 13;
	static constexpr u32 kuHairTemplate = 0x69F8CE38;
	static constexpr u32 kuNecklaceTemplate = 0xEEE0A84F;
	static constexpr u32 kuHair1Marker = 0x05E73C8F;
	static constexpr u32 kuHair2Marker = 0x05E73C90;
	static constexpr u32 kuHair3Marker = 0x05E73C91;
	static constexpr u32 kuNecklaceMarker = 0x309CD176;
	static constexpr u32 kuHairbandSkin = 0x0E7FD626;
	static constexpr int kiNecklaceAttachID = 50016;
	// The low byte of an outline identifier that follows her model's line id.
	static constexpr u32 kuOutlineLowByte = 0x5D;
	// The recruit's sound; the order's for destroying, building (types 1 and 3) and waiting.
	static constexpr u32 kuMobRecruitSound = 0x678EC139;
	static constexpr u32 kuMobDestroySound = 0x83D9D9F5;
	static constexpr u32 kuMobBuildSound = 0xCF4E4329;
	static constexpr u32 kuMobWaitSound = 0xF62E0148;

	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Halda(u32 uGuid);
	~Vand_ClientEntity_Halda() override;

	// The client-creation row of its classification: the twin made from its server's first client
	// update.
	static Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg);

	// The fifth character's set-down (0x8017) and pick-up (0x8018), as the server passes them on; an
	// accepted recruit or order brings the bullhorn out or shouts; everything else as a player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Message 0x8042 (36 bytes): the player's command and the fifth character's state.
	void MakeCommandMessageForServer() override;
	f32 GetHeight() const override { return 1.5f; }
	// No moves while the fifth character is anywhere but on her back.
	bool CanCurrentlyUseMoves() const override;
	// The player's drawing, the bullhorn's effect kept at the mouth, and the recruit arc and the
	// bullhorn panel while their console variables ask (Vand_ClientEntity_Halda_Debug.cpp).
	void Render() override;
	// The bullhorn's animations first, then the player's motion, then the carried figure: its set-down
	// and pick-up ended, and its own animations while it rides on her back.
	void UpdateMotionAnims() override;
	// Normal and mob damage (bits 0 and 2) for target selection; projectiles too at mob level 2.
	u32 GetTargettingDamageTypes() const override;
	// The player's camera, except while the fifth character is set down: the view is then his.
	void UpdateCamera() override;
	f32 GetTargetRange() const override { return s_fTargetRange; }
	// Each frame: while the fifth character is set down she stands (control speed 0) and asks for
	// nothing; else, while its owner has control data, the player's requests, a switch putting the
	// bullhorn away at once, and, with no move running, the mob's recruit (no target locked) or order
	// (a target locked). She keeps her facing while the fifth character is not on her back.
	void UpdateCommandData() override;
	// Message 0x804B for the current target to the server half, and the order's sound for a
	// destructible target's kind.
	void IssueMobOrder();
	// The hand's place for hanging from a ledge, in the world's axes: (x, -0.633, 0.292) turned by the
	// character, x -0.15 for bLeft and 0.15 otherwise.
	virtual void GetLedgeHandOffset(Kelvo_Vector_3& rxPosition, bool bLeft) const;

	// Registers the class's console variables, removed at the next reset.
	static void AddConsoleCommands();

	// The bullhorn model hung in the hand; unless bAttachmentOnly, and only while not moving faster
	// than 0.9, with the draw animation. Nothing unless it is away.
	void AttachHorn(bool bAttachmentOnly);
	// The bullhorn's effect and animations ended; bInstant takes the model away at once, else the
	// put-away plays (the model goes when it ends). Nothing while it is away.
	void DetachHorn(bool bInstant);
	// The same for any character: on a Halda, the calls above (the radial attack's).
	static void AttachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bAttachmentOnly);
	static void DetachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bInstant);

	static Kelvo_Hashed_List<Vand_ClientEntity_Halda> s_xList;
	static f32 s_fMobRecruitAngleInDegrees;
	// 10 m at mob level 1, 16 m above; set by each constructor and each recruit.
	static f32 s_fMobRecruitRadius;
	static u32 s_uMobRecruitNumberOfSegments;
	static f32 s_fMobRecruitRangeHeight; // "Halda.MobRecruitArc.Height"
	static f32 s_fTargetRange;			 // "Halda.TargetRange"
	static bool s_bMobRecruitShowRange;	 // "Halda.MobRecruitArc.Show"
	static bool s_bShowHornInfo;		 // "Halda.Bullhorn.ShowInfo"

	// The outlines' points, in the coordinates of their markers.
	static const Kelvo_Vector_3 axHALDA_HAIR1_PFX_POSITIONS[kuNumHair1Points];
	static const Kelvo_Vector_3 axHALDA_HAIR2_PFX_POSITIONS[kuNumHair2Points];
	static const Kelvo_Vector_3 axHALDA_HAIR3_PFX_POSITIONS[kuNumHair3Points];
	static const Kelvo_Vector_3 axHALDA_NECKLACE_PFX_POSITIONS[kuNumNecklacePoints];
	static const Kelvo_Vector_3 axHALDA_HAIRBAND_PFX_POSITIONS[kuNumHairbandPoints];

	VAND_HALDA_TILLOW_STATE m_eTillowState = VAND_HALDA_TILLOW_CARRIED;
	// The figure on her back while the fifth character is carried (linked to her model, owned), and
	// the animation it last started, 0 for none.
	Kelvo_Animation* m_pxTillowAnimation = nullptr;
	u32 m_uTillowAnimHash = 0;
	f32 m_fTillowFidgetTimer = 0.0f; // seconds in the base loop since the last fidget
	HORN_STATE m_eHornState = HS_BULLHORN_AWAY;
	Kelvo_Animation* m_pxHornAnimation = nullptr; // owned; the bullhorn while it is out
	// The animation of the entry the bullhorn last started (draw, shout, put away).
	u32 m_xHornPlayerAnimHash = 0;
	f32 m_fHornIdleTimer = 0.0f; // seconds held idle
	u32 m_uHornPFXID = 0;		 // the shout's effect, 0 for none
	f32 m_fHornPFXTimer = 0.0f;	 // the effect's age
	// The outline effects, -1 for none: the first hair id stands for all three strands (-1 when any of
	// them could not be hung on her model).
	s32 m_iHaldaHair1PFXID = -1;
	s32 m_iHaldaHair2PFXID = -1;
	s32 m_iHaldaHair3PFXID = -1;
	s32 m_iHaldaNecklacePFXID = -1;

private:
	// An entry of the table with the character's flags for it: tween-out, start, end and duration the
	// animation's own, an animated tween, one instance.
	Kelvo_AnimationController_Animation* PlayHaldaAnim(u32 uEntry, u32 uFlags, f32 fTweenTime, u32 uPriority, bool bPrimary);
	// The model's animation controller of the hash, or null.
	Kelvo_AnimationController_Animation* FindController(u32 uControllerHash) const;
	// The animation of the entry on the current table page; 0 for none.
	u32 GetEntryAnimHash(u32 uEntry) const;
	// The draw (entry 143) or the put-away (142), remembered as the bullhorn's current animation.
	void PlayHornAnim(u32 uEntry);
	// The shout's effect stopped (at once, or letting its particles die) and forgotten.
	void StopHornEffect(bool bImmediate);
	// A recruit or order accepted by the server.
	void OnMobRequestAccepted();
	// The level's set-down and pick-up, and the carried figure each frame
	// (Vand_ClientEntity_Halda_Tillow.cpp).
	void SetTillowDown();
	void PickTillowUp();
	void UpdateCarriedTillow();
	// Her entry 139 or 140: set-down or pick-up.
	void PlayTillowEntry(u32 uEntry);
	// The carried figure's controller of the hash, or null.
	Kelvo_AnimationController_Animation* FindTillowController(u32 uHash) const;
	// Finishes the carried figure's current animation and starts the set-down or pick-up on it; the
	// hash is kept only when it starts.
	void StartTillowAction(u32 uAnimHash);
	// The same for any of the figure's animations, looping or once.
	void StartCarriedAnim(u32 uAnimHash, bool bLoop);
	// The figure's animation for her movement this frame, and whether it loops.
	u32 ChooseCarriedAnim(bool bWasAirborne, bool& rbLoop);
	// The carried figure unlinked from her model and deleted.
	void RemoveCarriedTillow();
	// At her first client update: the three hair outlines and the necklace's (or hairband's), each
	// with her model's outline id, hung on their markers (Vand_ClientEntity_Halda_Outline.cpp).
	void MakeOutlines();
	// Activation switches the outlines on and off.
	void SetOutlinesActive(bool bActive);
	// The radius of the mob's recruit arc for the mob level.
	static void SetRecruitRadiusFromMobLevel();
	// The arc's 11 points at the recruit radius about her feet, joined to her and to each other at the
	// base and at the raised height, each with its vertical; lines 0xFFFF0000.
	void RenderRecruitArc() const;
	// The shout's effect moved to the mouth marker with her orientation; forgotten once it is gone.
	void TrackHornEffect();
	// Debug text rows 12 to 22 at column 3: range, state, timers, hash, speed and effect.
	void RenderHornPanel() const;
	// The sound event at her place, at full volume; nothing when the event is unknown.
	void PlayMobSound(u32 uEvent) const;
};
