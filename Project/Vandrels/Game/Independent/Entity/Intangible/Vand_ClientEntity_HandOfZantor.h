#pragma once
// The client half of the hand power, made by the server hand's first update. Once the start message
// 0x8008 names the character that took the power, it reads that character's local player's controls
// every frame: it steers the display hand (the velocity it reports to the server), turns it, plays its
// action animations and lean poses, picks up the candidate the server names and lets go, runs the
// flick and the lightning against the NPCs around the hand, keeps its particle effects in place and can
// draw a targeting square. The leave button, or the server's deactivating flag, leaves the power.
//
// Every frame, running or not, it reports its state to its server twin in message 0x8044 (guaranteed
// once it has left), which is how the server learns that the power ended.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

class Kelvo_Animation;
class Kelvo_AnimationBlend;
class Kelvo_AnimationController_Animation;
class Kelvo_AnimationController_Group;
class Kelvo_Message;
class Vand_ClientEntity_CameraVolume;
class Vand_ClientEntity_PhysicalObject;
class Vand_Player;

class Vand_ClientEntity_HandOfZantor : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 CLASSIFICATION = 0x8014;

	// m_uZantorFlags, from the top bit.
	static constexpr u32 kuActive = 0x80000000u;
	static constexpr u32 kuObjectDropEnabled = 0x40000000u;
	static constexpr u32 kuFlicked = 0x20000000u;
	static constexpr u32 kuLightningShot = 0x10000000u;
	static constexpr u32 kuAnimsSetup = 0x08000000u;
	static constexpr u32 kuPickingUpOrDropping = 0x04000000u;
	static constexpr u32 kuCameraRotationEnabled = 0x02000000u;
	static constexpr u32 kuInitialFlags = kuActive | kuObjectDropEnabled | kuFlicked | kuLightningShot;

	static constexpr u32 kuAnimFlick = 0x4d64be27;
	static constexpr u32 kuAnimLightning = 0x546096e6;
	static constexpr u32 kuLeanOneSide = 0xdb66bf48;
	static constexpr u32 kuLeanOtherSide = 0xdb66bf4e;
	static constexpr u32 kuActionGroup = 0x06758c62;
	static constexpr u32 kuLeanGroup = 0x24c529ea;
	static constexpr u32 kuBraceletMarker = 0x95f96e00;
	static constexpr u32 kuDownLightMarker = 0x00346332;
	static constexpr u32 kuBraceletPFX = 0xa955d068;
	static constexpr u32 kuDownLightPFX = 0xa287bae8;
	static constexpr u32 kuCursorPFX = 0x650a0312;
	static constexpr u32 kuFlickPFX = 0x8980112d;
	static constexpr u32 kuLightningPFX = 0x3103462c;
	static constexpr u32 kuLightningHitPFX = 0x1b1f5b00;
	static constexpr u32 kuSoundStart = 0x70b6a53c;
	static constexpr u32 kuSoundLeave = 0x6efda3e8;
	static constexpr u32 kuSoundPickUp = 0xa06544e2;
	static constexpr u32 kuCursorNoCandidate = 0xFFFF0000u;
	static constexpr u32 kuCursorCandidate = 0xFF00FF00u;
	static constexpr u32 kuNumBraceletPoints = 10;

	// On the client update list, inactive flags as above, the screen position at the viewport's middle.
	explicit Vand_ClientEntity_HandOfZantor(u32 uGuid);
	~Vand_ClientEntity_HandOfZantor() override;

	// Makes the hand for the sender of its first update and hands it that message.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
	// Registers the "HandOfZantor." variables, removed at the next reset.
	static void AddConsoleCommands();

	// The display hand's position when it exists, else the hand's own.
	const Kelvo_Vector_3& GetCurrentPosition() const override;
	void Render() override;
	// 90, 0x8008 and 0x800b are the hand's; the rest go to the entity's handling.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;

	// Leaves the power on the client.
	void ExitHandOfZantor();
	// The candidate the server names: the old one stops glowing, a new one glows green.
	void SetObjectToPickupGuid(u32 uGuid);
	// The held object's GUID, 999 none.
	u32 GetObjectHoldingGuid() const;

	bool IsActive() const { return HasFlag(kuActive); }
	bool HasFlag(u32 uFlag) const { return (m_uZantorFlags & uFlag) != 0; }
	void SetZantorFlag(u32 uFlag, bool bSet) { m_uZantorFlags = bSet ? m_uZantorFlags | uFlag : m_uZantorFlags & ~uFlag; }

	u32 m_uLOSIgnoreGuid = NO_GUID;
	Kelvo_Vector_2 m_xHandScreenPosition;
	Kelvo_Vector_3 m_xHandDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xCursorPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fMovementAnimBlendWeight = 0.0f;
	f32 m_fRotationSpeed = 0.0f;
	Vand_Player* m_pxOwnerPlayer = nullptr;						  // not owned
	Vand_ClientEntity_CameraVolume* m_pxCamVolume = nullptr;	  // not owned
	u32 m_uCursorColour = kuCursorNoCandidate;
	Vand_ClientEntity_PhysicalObject* m_pxObjectHolding = nullptr; // not owned
	// The display hand's model owns these; the hand only names them.
	Kelvo_AnimationController_Group* m_pxMovementAnimGroup = nullptr;
	Kelvo_AnimationController_Group* m_pxActionAnimGroup = nullptr;
	Kelvo_AnimationController_Animation* m_pxCurrentAnimController = nullptr;
	Kelvo_AnimationController_Animation* m_pxMovementForwardBackAnimController = nullptr;
	Kelvo_AnimationController_Animation* m_pxMovementLeftRightAnimController = nullptr;
	Kelvo_AnimationBlend* m_pxCurrentAnimBlend = nullptr;
	Kelvo_AnimationBlend* m_pxMovementForwardBackAnimBlend = nullptr;
	Kelvo_AnimationBlend* m_pxMovementLeftRightAnimBlend = nullptr;
	u32 m_uNextAnimToPlayHash = 0;
	u32 m_uLastAnimToPlayHash = 0;
	u32 m_uObjectToPickupGuid = 0;
	s32 m_iHOZBraceletPFXID = -1;
	s32 m_iHOZDownLightPFXID = -1;
	s32 m_iHOZCursorPFXID = -1;
	u32 m_uZantorFlags = kuInitialFlags;

	static f32 s_fHandMovementSpeed;
	static f32 s_fScreenScrollRate; // can be set; nothing reads it
	static bool s_bRenderTargetSquare;
	static f32 s_fFlickRange;
	static f32 s_fFlickDamage;
	static f32 s_fLightningRange;
	static f32 s_fLightningDamage;
	static f32 s_fMovementAnimBlendSpeed;
	static f32 s_fRotationAcceleration;
	static const Kelvo_Vector_3 axHOZ_BRACELET_PFX_POSITIONS[kuNumBraceletPoints];

private:
	void HandleStart(const Kelvo_Message* pxMsg);
	void ClaimCameraVolume(u32 uVolumeGuid, u32 uPlayer);
	void SendState();
	// The display hand's client twin and its model, or null.
	Vand_ClientEntity_PhysicalObject* DisplayHand() const;
	static Kelvo_Animation* ModelOf(Vand_ClientEntity_PhysicalObject* pxObject);
	void UpdateAnimations(Kelvo_Animation& rxModel);
	void SetUpAnimations(Kelvo_Animation& rxModel);
	bool IsInterruptible() const;
	void StartAction(Kelvo_Animation& rxModel, u32 uAnim);
	void UpdateInput(f32 t, Kelvo_Animation* pxModel, Vand_ClientEntity_PhysicalObject* pxCandidate);
	void Steer(f32 sx, f32 sy);
	void Lean(Kelvo_Animation* pxModel, f32 sx);
	void Turn(f32 t, f32 fInput);
	void StartAttacks(Kelvo_Animation* pxModel, bool bFlick, bool bLightning);
	void PickUpOrLetGo(Vand_ClientEntity_PhysicalObject* pxCandidate, bool bPickUp, bool bDrop);
	void AttachBracelet(Kelvo_Animation& rxModel);
	// True once per animation: the controller plays it and has passed half way.
	bool StrikesNow(u32 uAnim, u32 uDoneFlag) const;
	void UpdateFlick();
	void UpdateLightning();
	void UpdatePosition(const Kelvo_Vector_3& xHandPosition);
	void PlaySound(u32 uHash) const;
	static void SetModLinks(bool bOn);
	void PlaceEffect(s32& riID, u32 uTemplate, const Kelvo_Vector_3& xPosition) const;
};
