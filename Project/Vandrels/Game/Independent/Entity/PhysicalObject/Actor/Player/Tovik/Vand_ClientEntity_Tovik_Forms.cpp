// The client half's form changes: the body set up for each form, the leaving and entry of a form with
// its sounds and interactions, the animations of the helium and gummi form model, and the rolling
// ball's contact damage.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Group.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_Handler.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

namespace
{
constexpr u32 kuFatBallLeaveSound = 0xA9493AEE;
constexpr u32 kuFatBallEnterSound = 0x97D3C0BF;
constexpr f32 kfPi = 3.14159265f;
constexpr f32 kfGummiCameraPitchBias = -kfPi / 8.0f;
constexpr f32 kfTweenTime = 0.2f;
constexpr u32 kuFormGroupHash = 0xF9D200AF;
constexpr u32 kuGummiEnterFlags = 8;
// The form model's layers: the model and its three form attachments.
constexpr u32 kuNumLayers = 4;
constexpr u32 kuLayerPriority = 16;
// Flag byte bits of a table entry and the controller flags they add.
constexpr u8 kucEntryBit7 = 0x80;
constexpr u8 kucEntryBit6 = 0x40;
constexpr u32 kuFlagFromBit7 = 0x40000;
constexpr u32 kuFlagFromBit6 = 0x20000;
constexpr u32 kuTweenFlag = 8;
// The movement group made on the form model and its attachments.
constexpr u32 kuGroupFlags = 0x10001;
constexpr u32 kuGroupPriority = 0x8001;
// Contact damage of the rolling ball.
constexpr f32 kfBallDamage = 100.0f;
// Both ends are included: DealTovikballDamage skips the four guids 2000, 2001, 2002 and 2003.
constexpr u32 kuFirstCharacterGuid = 2000, kuLastCharacterGuid = 2003;

// The form model by the character's skin: the model, the helium skins of form attachments 0 to 2, the
// helium model's texture (0: none, the model draws its materials' own) and the extra attachment set
// (0 none). Rows tested in order; the last row is every other skin's.
struct SkinRow
{
	u32 m_uSkin;
	u32 m_uModel;
	u32 m_auHeliumSkins[3];
	u32 m_uHeliumTexture;
	u32 m_uExtraSet;
};
constexpr SkinRow kaxSkinRows[] = {
	{0xE312B12E, 0x5FACD84F, {0x18CA0D1C, 0x18C710CC, 0x18C710D2}, 0, 1},
	{0xBC60EC3A, 0xD3506579, {0x2CD147BA, 0x2CCE4B6A, 0x2CCE4B70}, 0x7C3DC099, 0},
	{0x692D7146, 0x27DA5427, {0xBCE465A4, 0xBCE16954, 0xBCE1695A}, 0, 2},
};
// The 0 in the skin field is not compared with anything. RowOf falls back to this row when nothing
// matches, which covers the 0 that OwnSkin returns for a model without a skin.
const SkinRow kxOtherSkins = {0, Kelvo_GetHashID("TovikBall"), {0xF634C3E1, 0xF631C791, 0xF631C797}, 0xD7CCF3B9, 0};
// The texture the soft ball's model draws with for the skin of extra set 1, and the gummi model's.
constexpr u32 kuSet1BallTexture = 0x849EF039;
constexpr u32 kuGummiTexture = 0xB2094059;
// The extra attachments, model hash at marker hash, of sets 1 and 2.
struct ExtraAttachment
{
	u32 m_uModel, m_uMarker;
};
constexpr ExtraAttachment kaxExtraSet1[] = {{0x2BA37403, 0x655004C6}, {0x5A0EA481, 0x55F42C1E}, {0x5A0EA487, 0x55F42C24}};
// The sizes of both sets are written out as 3 and 2 in SetUpSoftBall and SetUpFormModel. A longer
// set needs both counts changed, and m_apxHeliumBallAttaches needs room for it after its first
// three entries.
constexpr ExtraAttachment kaxExtraSet2[] = {{0x343749CC, 0x343749CC}, {0x4F764731, 0x4F764731}};
// Marker i belongs to skin i of the row's helium skins, so the two lists must keep the same order.
// The gummi markers and skins below pair up in the same way.
const u32 kauHeliumMarkers[3] = {Kelvo_GetHashID("head"), 0xF2BE565D, 0xF2BE5663};
constexpr u32 kauGummiMarkers[3] = {0x8652F484, 0x864FF834, 0x864FF83A};
constexpr u32 kauGummiSkins[3] = {0x12D28CD0, 0x12CF9080, 0x12CF9086};
// The ids the links carry (nothing reads them back).
constexpr int kiFirstLinkID = 0xC364;
constexpr f32 kfHeliumAlpha = 1.0f, kfGummiAlpha = 0.95f;

const SkinRow& RowOf(u32 uSkin)
{
	for (const SkinRow& rxRow : kaxSkinRows)
		if (rxRow.m_uSkin == uSkin)
			return rxRow;
	return kxOtherSkins;
}

// Gives the model the texture of that hash to draw with in place of its materials' own, when the
// texture is loaded; otherwise the model keeps what it has.
void SetTextureWhenFound(Kelvo_Animation& rxModel, u32 uTextureHash)
{
	const int iTexture = Kelvo_Texture_Management::GetIndexFromHashID(uTextureHash);
	if (iTexture != -1)
		rxModel.m_iAnimTexID = iTexture;
}

// Pitch and roll are zero, so the heading is the one part of a pose that survives this.
Kelvo_Matrix_3x3 UprightAt(f32 fHeading)
{
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(xOrientation);
	return xOrientation;
}
} // namespace

// Keeps the heading the body has now and drops its pitch and roll, which a rolling or floating
// body may have picked up.
void Vand_ClientEntity_Tovik::SetBodyUpright()
{
	if (!m_pxDynamicObject)
		return;
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(m_pxDynamicObject->GetOrientation());
	m_pxDynamicObject->SetOrientation(UprightAt(xEuler.y));
}

// Unlike SetBodyUpright, this ignores the body's own heading. EnterForm uses it to turn the body
// to the heading held in m_fOrientY.
void Vand_ClientEntity_Tovik::SetBodyHeading(f32 fHeading)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetOrientation(UprightAt(fHeading));
}

// A change out of helium or gummi takes at least two calls unless bImmediate is set. The first
// starts the leaving clip, raises kuLeavingBallState and returns with the form unchanged; a later
// call finds the flag raised and makes the change. The caller therefore has to keep asking, since
// the wanted form is not stored here.
void Vand_ClientEntity_Tovik::ChangeBallState(VAND_TOVIK_STATE eBallState, bool bImmediate)
{
	// Leaving the helium or gummi form waits for its leaving animation.
	if (!bImmediate && (m_eBallState == VAND_TOVIK_GUMMI || m_eBallState == VAND_TOVIK_HELIUM_BALL))
	{
		// A request made during a one-shot is dropped. The leaving clip is itself stored as the
		// one-shot, so this test also makes the second request wait until that clip's hash has
		// been cleared.
		if (m_uHeliumOneShotAnim != 0)
			return;
		if (!HasTovikFlag(kuLeavingBallState))
		{
			const u32 uRow = m_eBallState == VAND_TOVIK_HELIUM_BALL ? kuHeliumLeaveRow : kuGummiLeaveRow;
			if (Kelvo_AnimationController_Animation* pxController =
					PlayHeliumAnim(uRow, 0, kfTweenTime, false, nullptr, kuFormGroupHash))
			{
				m_uHeliumOneShotAnim = pxController->m_uControllerHash;
				m_fLeavingTimeLeft = pxController->m_fDuration;
			}
			// The flag is raised even when no clip could be played. The hash is then still 0, so
			// the next request goes straight through instead of waiting for a clip that never
			// started.
			SetTovikFlag(kuLeavingBallState, true);
			return;
		}
	}
	// An immediate change can cut a leaving clip or a flinch short, so both flags are cleared here
	// and cannot carry over into the new form.
	SetTovikFlag(kuLeavingBallState, false);
	SetTovikFlag(kuGummiFlinching, false);
	// The order matters: LeaveForm switches on m_eBallState and must still see the old form, while
	// EnterForm, and PlayHeliumAnim when it picks its table, must already see the new one.
	LeaveForm(eBallState);
	const VAND_TOVIK_STATE eOldState = m_eBallState;
	m_eBallState = eBallState;
	EnterForm(eOldState);
	// Leaving and entering may have moved and turned the body, so its final pose is handed on in
	// this same call.
	if (m_pxDynamicObject)
		ProcessNewPositionAndOrientationData(m_pxDynamicObject->GetPosition(), Kelvo_Quat(m_pxDynamicObject->GetOrientation()),
											 Kelvo_Timers::s_fServerAbsoluteTime);
}

void Vand_ClientEntity_Tovik::LeaveForm(VAND_TOVIK_STATE eNewState)
{
	switch (m_eBallState)
	{
	case VAND_TOVIK_ON_FOOT:
		RemoveAllAnimations();
		break;
	case VAND_TOVIK_FAT_BALL:
		if (eNewState != VAND_TOVIK_FAT_BALL)
		{
			// Going from the fat ball to the fat ball counts as no leaving, so the sound and the
			// interaction are left out.
			PlaySoundAtCharacter(kuFatBallLeaveSound);
			Kelvo_Sound_Event_System::Stop(m_uTovikballRollSoundLoopHandle);
			Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_TOVIK_FATBALLLEAVE);
		}
		SetBodyUpright();
		// Up is -Y, so adding the offset lowers the body. EnterForm takes the same offset off when
		// the ball is entered from on foot, so the two shifts cancel over a round trip.
		if (m_pxDynamicObject)
			m_pxDynamicObject->TeleportTo(m_pxDynamicObject->GetPosition() + Kelvo_Vector_3(0.0f, kfBallFeetOffset, 0.0f));
		break;
	case VAND_TOVIK_GUMMI:
	case VAND_TOVIK_HELIUM_BALL:
		if (m_eBallState == VAND_TOVIK_GUMMI)
			SetPlayerFlag(kuHardLockCameraBehind, false);
		if (m_pxHeliumBall)
		{
			// Only controllers are destroyed. The model and its attachments stay for the next
			// entry, when SetUpFormModel creates the form group again.
			m_pxHeliumBall->m_xRootControllerGroup.DestroyAllChildControllers();
			for (u32 i = 0; i < 3; ++i)
			{
				if (m_apxHeliumBallAttaches[i])
					m_apxHeliumBallAttaches[i]->m_xRootControllerGroup.DestroyAllChildControllers();
			}
		}
		if (m_eBallState == VAND_TOVIK_GUMMI)
			m_fCameraPitchBias = 0.0f;
		else
		{
			// This undoes the lift that EnterForm gives the helium body. With a largest edge of 2,
			// entering from on foot takes 1 off Y and leaving adds 1 back.
			SetBodyUpright();
			if (m_pxDynamicObject)
				m_pxDynamicObject->TeleportTo(m_pxDynamicObject->GetPosition() +
											  Kelvo_Vector_3(0.0f, 0.5f * GetHeliumBoxLargestEdge(), 0.0f));
		}
		break;
	default:
		break;
	}
}

// Expects m_eBallState to hold the new form already. eOldState decides whether the body is
// shifted, because the forms hold it at different heights. The body may be null; the models,
// sounds and flags are still set up then.
void Vand_ClientEntity_Tovik::EnterForm(VAND_TOVIK_STATE eOldState)
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	switch (m_eBallState)
	{
	case VAND_TOVIK_ON_FOOT:
		ResetAnimations(true);
		RestChargeAndSquash();
		UseExternalControlObject(false);
		if (pxBody)
		{
			pxBody->SetElasticity(0.5f);
			pxBody->SetAngularDrag(0.01f);
			pxBody->SetDrag(0.001f);
		}
		break;
	case VAND_TOVIK_FAT_BALL:
	case VAND_TOVIK_FIRE_BALL:
		// The soft ball is made at the first entry and reused by later ones.
		if (!m_pxTovikBall)
			SetUpSoftBall();
		m_fAirborneTimer = 0.0f;
		UseExternalControlObject(false);
		// Coming from the fat or helium ball, the body is neither raised nor turned to m_fOrientY.
		if (pxBody && eOldState != VAND_TOVIK_FAT_BALL && eOldState != VAND_TOVIK_HELIUM_BALL)
		{
			pxBody->TeleportTo(pxBody->GetPosition() - Kelvo_Vector_3(0.0f, kfBallFeetOffset, 0.0f));
			SetBodyHeading(m_fOrientY);
		}
		if (pxBody)
		{
			pxBody->SetElasticity(0.25f);
			pxBody->SetAngularDrag(0.1f);
			pxBody->SetGravityScale(2.0f);
			pxBody->SetDrag(0.001f);
		}
		PlaySoundAtCharacter(kuFatBallEnterSound);
		if (m_pxTovikballRollSoundLoop)
		{
			// The loop starts silent, and the stored volume is set to the same 0 so that the two
			// agree. LeaveForm needs the handle to stop the loop.
			m_fTovikballRollSoundLoopVolume = 0.0f;
			Kelvo_Sound_Event_System::PlayEvent(m_pxTovikballRollSoundLoop, &m_uTovikballRollSoundLoopHandle,
												&GetCurrentPosition(), 0.0f);
			m_fTovikballRollSoundLoopUpdateTimer = 0.0f;
		}
		SetTovikFlag(kuTovikballStationary, false);
		Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_TOVIK_FATBALL);
		break;
	case VAND_TOVIK_HELIUM_BALL:
	{
		// This has to come first: it makes the model that is dereferenced below without a test,
		// and the group that PlayHeliumAnim puts the entry clip under.
		SetUpFormModel(VAND_TOVIK_HELIUM_BALL);
		// If the entry clip cannot be played, a hash left from earlier would still count as a
		// running one-shot and make ChangeBallState turn requests away.
		m_uHeliumOneShotAnim = 0;
		if (Kelvo_AnimationController_Animation* pxController =
				PlayHeliumAnim(kuHeliumEnterRow, 0, kfTweenTime, false, nullptr, kuFormGroupHash))
			m_uHeliumOneShotAnim = pxController->m_uControllerHash;
		// The skins with no helium texture draw the model's own materials, whatever the gummi left.
		if (const u32 uTexture = RowOf(OwnSkin()).m_uHeliumTexture)
			SetTextureWhenFound(*m_pxHeliumBall, uTexture);
		else
			m_pxHeliumBall->m_iAnimTexID = -1;
		UseExternalControlObject(false);
		const f32 fHalfEdge = 0.5f * GetHeliumBoxLargestEdge();
		if (pxBody && (eOldState == VAND_TOVIK_ON_FOOT || eOldState == VAND_TOVIK_GUMMI))
		{
			pxBody->SetPosition(pxBody->GetPosition() - Kelvo_Vector_3(0.0f, fHalfEdge, 0.0f));
			SetBodyHeading(m_fOrientY);
		}
		if (pxBody)
		{
			pxBody->SetElasticity(0.5f);
			pxBody->SetGravityScale(0.5f);
			// The first 0.5 is the gravity scale set above, so the drag is a quarter of the speed
			// that gravity adds in one step. With gravity 10 and a time of 0.02, a step adds 0.1
			// and the drag is 0.025. If a step takes off drag times speed, as the drift in
			// UpdateHeliumballDynamics reckons, the fall levels out at 0.1 / 0.025 = 4.
			pxBody->SetDrag(0.5f * Kelvo_Physics_System::GetGravityScalar() * Kelvo_Physics_System::s_fPhysicsTime * 0.25f);
			pxBody->SetFriction(0.0f);
			pxBody->SetAngularDrag(0.0f);
		}
		break;
	}
	case VAND_TOVIK_GUMMI:
		SetUpFormModel(VAND_TOVIK_GUMMI);
		SetTextureWhenFound(*m_pxHeliumBall, kuGummiTexture);
		m_uHeliumOneShotAnim = 0;
		if (Kelvo_AnimationController_Animation* pxController =
				PlayHeliumAnim(kuGummiEnterRow, kuGummiEnterFlags, kfTweenTime, false, nullptr, kuFormGroupHash))
			m_uHeliumOneShotAnim = pxController->m_uControllerHash;
		SetPlayerFlag(kuHardLockCameraBehind, true);
		m_fGummiSpeed = 0.0f;
		UseExternalControlObject(false);
		// The gummi ball turns the body but does not shift it. Coming from the helium ball,
		// LeaveForm has already lowered it by half the box's edge.
		SetBodyHeading(m_fOrientY);
		// Tilts the camera by -pi/8, or -22.5 degrees, until LeaveForm sets the bias back to 0.
		m_fCameraPitchBias = kfGummiCameraPitchBias;
		break;
	default:
		break;
	}
}

// The soft ball of the skin's model, and on it the skin's extra attachments; set 1's skin draws the
// ball with a texture of its own.
void Vand_ClientEntity_Tovik::SetUpSoftBall()
{
	const SkinRow& rxRow = RowOf(OwnSkin());
	m_pxTovikBall = new Vand_Tovik_Tovikball(rxRow.m_uModel);
	Kelvo_Animation* pxBallModel = m_pxTovikBall->m_pxTovikballAnimation;
	if (!pxBallModel || rxRow.m_uExtraSet == 0)
		return;
	if (rxRow.m_uExtraSet == 1)
		SetTextureWhenFound(*pxBallModel, kuSet1BallTexture);
	const ExtraAttachment* pxSet = rxRow.m_uExtraSet == 1 ? kaxExtraSet1 : kaxExtraSet2;
	const u32 uCount = rxRow.m_uExtraSet == 1 ? 3 : 2;
	// The first three ids are those of the form attachments in SetUpFormModel, so the extras start
	// at 0xC364 + 3 = 0xC367 on both models.
	int iLinkID = kiFirstLinkID + 3;
	for (u32 i = 0; i < uCount; ++i, ++iLinkID)
	{
		// Linked, it goes with the ball's model; one the model has no marker for is not kept.
		Kelvo_Animation* pxExtra = new Kelvo_Animation(pxSet[i].m_uModel);
		if (!pxBallModel->LinkAnimation(pxExtra, pxSet[i].m_uMarker, true, iLinkID))
			delete pxExtra;
	}
}

// Returns the name hash of the skin on the character's own model, or 0 when there is no model or
// no skin.
u32 Vand_ClientEntity_Tovik::OwnSkin()
{
	const Kelvo_Animation* pxOwnModel = GetShapeInstance().m_pxAnimation;
	return pxOwnModel && pxOwnModel->GetSkin() ? pxOwnModel->GetSkin()->m_uNameHashID : 0;
}

// The helium or gummi form model: made with its three form attachments at the first entry; kept as it
// is when this form set it up last, else re-skinned and linked again.
void Vand_ClientEntity_Tovik::SetUpFormModel(VAND_TOVIK_STATE eForm)
{
	const bool bHelium = eForm == VAND_TOVIK_HELIUM_BALL;
	const SkinRow& rxRow = RowOf(OwnSkin());
	// The helium skins depend on the character's skin; the gummi ones are the same for every
	// character.
	const u32* puSkins = bHelium ? rxRow.m_auHeliumSkins : kauGummiSkins;
	bool bLink = false;
	if (m_pxHeliumBall)
	{
		if (m_eLastBallState != eForm)
		{
			m_pxHeliumBall->DestroyAllControllers();
			// The attachments are re-skinned and linked again below, so they have to outlive the
			// unlinking. This also takes off the extras, which the gummi form does not link again.
			m_pxHeliumBall->UnlinkAllAnimations(false);
			for (u32 i = 0; i < 3; ++i)
				if (m_apxHeliumBallAttaches[i])
					m_apxHeliumBallAttaches[i]->SetSkin(puSkins[i], false);
			bLink = true;
		}
	}
	else
	{
		m_pxHeliumBall = new Kelvo_Animation(rxRow.m_uModel);
		for (u32 i = 0; i < 3; ++i)
			m_apxHeliumBallAttaches[i] = new Kelvo_Animation(puSkins[i]);
		bLink = true;
	}
	m_eLastBallState = eForm;
	if (bLink)
	{
		const u32* puMarkers = bHelium ? kauHeliumMarkers : kauGummiMarkers;
		int iLinkID = kiFirstLinkID;
		for (u32 i = 0; i < 3; ++i, ++iLinkID)
			if (m_apxHeliumBallAttaches[i])
				m_pxHeliumBall->LinkAnimation(m_apxHeliumBallAttaches[i], puMarkers[i], true, iLinkID);
		// The extras belong to the helium form alone. They are kept from index 3 on, after the
		// three form attachments, and their link ids carry on from where the loop above stopped.
		if (bHelium && rxRow.m_uExtraSet != 0)
		{
			const ExtraAttachment* pxSet = rxRow.m_uExtraSet == 1 ? kaxExtraSet1 : kaxExtraSet2;
			const u32 uCount = rxRow.m_uExtraSet == 1 ? 3 : 2;
			for (u32 i = 0; i < uCount; ++i, ++iLinkID)
			{
				// A reference to the array's slot, so an extra made here is stored and found again
				// when the helium form is next linked.
				Kelvo_Animation*& rpxExtra = m_apxHeliumBallAttaches[3 + i];
				if (!rpxExtra)
					rpxExtra = new Kelvo_Animation(pxSet[i].m_uModel);
				m_pxHeliumBall->LinkAnimation(rpxExtra, pxSet[i].m_uMarker, true, iLinkID);
			}
		}
	}
	// Done on every entry, even when nothing was linked again, because LeaveForm destroys the
	// controllers under each root group. Index 0 is the model and 1 to 3 are attachments 0 to 2.
	for (u32 i = 0; i < 4; ++i)
	{
		Kelvo_Animation* pxModel = i == 0 ? m_pxHeliumBall : m_apxHeliumBallAttaches[i - 1];
		if (pxModel)
			pxModel->CreateControllerGroup(kuFormGroupHash, kuGroupFlags, kuGroupPriority, nullptr, nullptr);
	}
	m_pxHeliumBall->SetAlpha(bHelium ? kfHeliumAlpha : kfGummiAlpha, true);
}

// Plays one table row on the model and its three form attachments, each layer taking its own clip
// from the row. The result is the controller of layer 0, new or already running, and callers keep
// its hash to follow a one-shot.
Kelvo_AnimationController_Animation* Vand_ClientEntity_Tovik::PlayHeliumAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime,
																			  bool bForceStart, u32* puHashStore,
																			  u32 uGroupHash)
{
	// The table follows m_eBallState, not the model's skins, so the form must be set before this
	// is called. In any other form nothing plays.
	const Kelvo_AnimTable* pxTable = m_eBallState == VAND_TOVIK_GUMMI		  ? m_pxGummiAnimTable
									 : m_eBallState == VAND_TOVIK_HELIUM_BALL ? m_pxHeliumAnimTable
																			  : nullptr;
	if (!m_pxHeliumBall || !pxTable)
		return nullptr;
	for (u32 i = 0; i < 3; ++i)
	{
		if (!m_apxHeliumBallAttaches[i])
			return nullptr;
	}
	Kelvo_AnimationController_Animation* pxResult = nullptr;
	for (u32 uLayer = 0; uLayer < kuNumLayers; ++uLayer)
	{
		Kelvo_Animation* pxModel = uLayer == 0 ? m_pxHeliumBall : m_apxHeliumBallAttaches[uLayer - 1];
		// The row and layer are checked against the table's size before the lookup, so a row past
		// the end counts as having no animation.
		const bool bInTable = pxTable->HasPage(0) && uAnimID < pxTable->m_uNoOfPrimaryStates &&
							  uLayer < pxTable->m_uNoOfSecondaryStates;
		const u32 uID = bInTable ? pxTable->GetAnimationHash(0, uAnimID, uLayer) : Kelvo_AnimTable::kuNoAnimation;
		if (uID == 0 || uID == Kelvo_AnimTable::kuNoAnimation)
			return nullptr;
		if (!Kelvo_Animation_System::s_xHandler.GetAnimationByHash(uID))
			return nullptr;
		if (Kelvo_AnimationController_Animation* const* ppxExisting = pxModel->m_xControllerAnimationContainer.GetDataByHash(uID, true))
		{
			// A clip that is already there keeps running, which lets the frame updates ask for the
			// same row again and again without restarting it. Its hash is not written to
			// puHashStore. With bForceStart the old controller is destroyed and the clip begins
			// anew.
			if (*ppxExisting && !bForceStart)
			{
				if (uLayer == 0)
					pxResult = *ppxExisting;
				continue;
			}
			pxModel->DestroyController(uID);
		}
		// A fresh copy for each layer, so the bits of one table entry do not reach the next. An
		// entry with both bits set and uFlags 0 gives 0x60000, then 0x60008 with a tween, and
		// 0x60009 once the 1 is added below.
		u32 uLayerFlags = uFlags;
		const Kelvo_AnimTable_AnimFlags& rxEntryFlags = pxTable->GetAnimFlags(0, uAnimID, uLayer);
		uLayerFlags |= (rxEntryFlags.m_ucAllFlags & kucEntryBit7) ? kuFlagFromBit7 : 0u;
		uLayerFlags |= (rxEntryFlags.m_ucAllFlags & kucEntryBit6) ? kuFlagFromBit6 : 0u;
		Kelvo_AnimationBlend* pxBlend;
		// A zero time gets a plain blend at full weight, so the clip shows at once.
		if (fTweenTime == 0.0f)
			pxBlend = new Kelvo_AnimationBlend(1.0f);
		else
		{
			pxBlend = new Kelvo_AnimationBlend_AnimatedTween(fTweenTime, 0.0f, false);
			uLayerFlags |= kuTweenFlag;
		}
		Kelvo_AnimationController_Group* pxParent = nullptr;
		if (uGroupHash != 0)
		{
			// A model without that group gets a null parent, and the clip is still created.
			Kelvo_AnimationController_Group** ppxGroup = pxModel->m_xControllerGroupContainer.GetDataByHash(uGroupHash, true);
			pxParent = ppxGroup ? *ppxGroup : nullptr;
		}
		// The animation's hash is passed as the controller's too, which is how the lookup and
		// DestroyController above find it on a later call.
		Kelvo_AnimationController_Animation* pxController =
			pxModel->CreateControllerAnimation(uID, uLayerFlags | 1u, kuLayerPriority, uID, pxBlend, pxParent);
		if (!pxController)
			continue;
		pxController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
		// A caller that passes a store must give it room for four hashes, one for each layer.
		if (puHashStore)
			puHashStore[uLayer] = pxController->m_uControllerHash;
		if (uLayer == 0)
			pxResult = pxController;
	}
	return pxResult;
}

// Nothing here remembers who was hit, so each call deals the full damage again to every target
// still within fRadius.
void Vand_ClientEntity_Tovik::DealTovikballDamage(f32 fRadius)
{
	const Kelvo_Vector_3 xBall = GetCurrentPosition();
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_PhysicalObject> xIt(Vand_ClientEntity_PhysicalObject::s_xList); !xIt.Done();
		 xIt.Next())
	{
		const Vand_ClientEntity_PhysicalObject* pxTarget = xIt.GetCurrent();
		const u32 uGuid = pxTarget->GetGuid();
		if (uGuid == GetGuid() || (uGuid >= kuFirstCharacterGuid && uGuid <= kuLastCharacterGuid))
			continue;
		const Kelvo_Animation* pxModel = pxTarget->GetShapeInstance().m_pxAnimation;
		// The collision box comes from the skin, so an object without a model or skin cannot be
		// hit.
		const Kelvo_Hierarchy_Skin* pxSkin = pxModel ? pxModel->GetSkin() : nullptr;
		if (!pxSkin)
			continue;
		const Kelvo_Vector_3& xPosition = pxTarget->GetCurrentPosition();
		const Kelvo_Matrix_3x3& xOrientation = pxTarget->GetCurrentOrientation();
		Kelvo_Vector_3 xInto;
		// The ball's centre is brought into the target's own frame, where the box is aligned with
		// the axes. The transpose of a rotation is its inverse, so multiplying the result by
		// xOrientation turns it back to world space.
		pxSkin->GetCollisionBB().CalcMinVectorIntoBox(xOrientation.ApplyTranspose(xBall - xPosition), xInto);
		Kelvo_Vector_3 xWorld = xInto * xOrientation;
		// The length has to be tested before Normalise discards it. Reaching the radius exactly is
		// a miss: with a radius of 1, a length of 0.9 hits and 1.0 does not.
		if (xWorld.Magnitude() >= fRadius)
			continue;
		xWorld.Normalise();
		Vand_Damage_System::DealDamage(GetGuid(), uGuid, xWorld, kfBallDamage, VAND_DT_TOVIKBALL, 0, 0,
									   Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Vand_Msg_Damage::kuPush);
	}
}
