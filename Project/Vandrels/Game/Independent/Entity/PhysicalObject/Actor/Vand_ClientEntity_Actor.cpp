/*
 * Runs the client half of an actor, from its creation out of a server update to its removal.
 * Create puts the new actor on the updateable list and feeds the update to HandleMessage, where
 * Extract_Actor copies the fields and, when needed, sets the skin and loads the blueprint with its
 * animation table, accessory and eyelids. Update then advances the movement system first and the
 * animation events, posing and eyelids after it. While a move that is not based on velocity runs,
 * the actor's position is read from the movement system. The static list s_xList holds the actors
 * from construction to destruction and serves FindEntity.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_TweenOut.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_DeathVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownGetUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_LightFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_MediumFlinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

namespace
{
// The client parameters of the actor blueprint.
constexpr u32 kuParamAnimTable = 0xA3C980FF;
constexpr u32 kuParamAccessorySkin = 0x4AFA21CB;
constexpr u32 kuParamLeftEyelidSkin = 0x8B07F20E;
constexpr u32 kuParamRightEyelidSkin = 0x49699CA3;
constexpr u32 kuParamTexture = 0x7825B531;
// Where the accessory and the eyelids hang, and their attachment IDs.
constexpr u32 kuAccessoryMarker = 0x81EF4F12;
constexpr int kiAccessoryAttachID = 50047;

constexpr u32 kuHaloTemplate = 0xC3BF40F1;
constexpr int kiHaloBone = 9;
constexpr u16 kusHaloPFXFlags = 15;
constexpr f32 kfDialogueTweenOut = 0.1f;

const Kelvo_Blueprint* FindActorBlueprint(u32 uHash)
{
	Kelvo_Blueprint* pxBlueprint = nullptr;
	if (!Kelvo_Blueprint_System::GetBlueprint(Vand_ClientEntity_Actor::kuBlueprintType, uHash, pxBlueprint))
		return nullptr;
	return pxBlueprint;
}

Kelvo_Entity_Client* CreateActorFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Actor::Create(pxMsg); }
} // namespace

KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_Actor::CLASSIFICATION,
							  CreateActorFromUpdate);

// Both constructors add to this list and the destructor removes, so an entry does not outlive its
// actor.
Kelvo_Hashed_List<Vand_ClientEntity_Actor> Vand_ClientEntity_Actor::s_xList(Vand_ClientEntity_Actor::kuHashSize);
f32 Vand_ClientEntity_Actor::s_fMaxBlobShadowScale = 1.3f;
f32 Vand_ClientEntity_Actor::s_fMinBlobShadowScale = 0.5f;
f32 Vand_ClientEntity_Actor::s_fMaxBlobShadowDistance = 10.0f;
f32 Vand_ClientEntity_Actor::s_fMinBlobShadowDistance = 0.5f;
f32 Vand_ClientEntity_Actor::s_fBlobShadowBBSizeFactor = 1.4f;
f32 Vand_ClientEntity_Actor::s_fBlobShadowCameraDistanceThreshold = 40.0f;

Vand_ClientEntity_Actor::Vand_ClientEntity_Actor(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_Actor::Vand_ClientEntity_Actor()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_Actor::~Vand_ClientEntity_Actor()
{
	// Taken off the list first, so FindEntity cannot hand out an actor whose parts are already
	// being deleted.
	s_xList.Remove(this);
	delete m_pxMovementSystem;
	m_pxMovementSystem = nullptr;
	delete m_pxAnimForOtherCamera;
	m_pxAnimForOtherCamera = nullptr;
	if (m_uShadowPFXID)
	{
		// The effect is looked up by ID because it may have ended by itself. It is only marked as
		// destroyed here, not deleted.
		if (Kelvo_PFX_Entity_Effect* pxShadow = Kelvo_PFX_System::s_xHandler.GetEntityEffect(m_uShadowPFXID))
			pxShadow->m_eState = KELVO_PFX_EFFECT_DESTROYED;
		m_uShadowPFXID = 0;
	}
}

Kelvo_Entity_Client* Vand_ClientEntity_Actor::Create(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Vand_Message_Actor_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxActor = new Vand_ClientEntity_Actor(pxMsg->GetFromGuid());
	pxActor->m_bClientControlsShapeSkinAndAnim = true;
	// Must come before the initialisation, which deactivates an inactive actor only if it finds it
	// on the list.
	pxActor->AddToUpdateableList();
	pxActor->InitialiseFromUpdateMsg(pxMsg);
	return pxActor;
}

void Vand_ClientEntity_Actor::AddConsoleCommands()
{
	// Each value is tied to its static by address and limited to 0 to 100. The entries go at a
	// console reset, so they have to be added again afterwards.
	const auto Add = [](const char16_t* wszName, f32* pfValue) {
		Kelvo_CommandConsole::AddVar(wszName, pfValue, 0.0f, 100.0f, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	};
	Add(u"Rendering.BlobShadows.MaxBlobShadowScale", &s_fMaxBlobShadowScale);
	Add(u"Rendering.BlobShadows.MinBlobShadowScale", &s_fMinBlobShadowScale);
	Add(u"Rendering.BlobShadows.MaxBlobShadowDistance", &s_fMaxBlobShadowDistance);
	Add(u"Rendering.BlobShadows.MinBlobShadowDistance", &s_fMinBlobShadowDistance);
	Add(u"Rendering.BlobShadows.BlobShadowBBSizeFactor", &s_fBlobShadowBBSizeFactor);
	Add(u"Rendering.BlobShadows.BlobShadowCameraDistanceThreshold", &s_fBlobShadowCameraDistanceThreshold);
}

bool Vand_ClientEntity_Actor::IsOnUpdateableList() const
{
	// Files the entries still waiting to be sorted in, so that an actor added a moment ago is
	// found by the search.
	s_xUpdateableList.FileUnclassified();
	return s_xUpdateableList.FindIf([this](const Kelvo_Entity_Client& rxEntity) {
		// An actor waiting for destruction counts as not listed.
		return &rxEntity == this && !rxEntity.IsReadyToBeDestroyed();
	}) != nullptr;
}

void Vand_ClientEntity_Actor::InitialiseFromUpdateMsg(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg ? pxMsg->GetPayload<Vand_Message_Actor_ClientUpdate>() : nullptr;
	if (!pxData)
		return;
	// The fields have to be extracted before the shape is placed, since the placement on the next
	// line builds on them.
	HandleMessage(pxMsg);
	InitialiseShapePositionAndOrientation();
	// Goes on only for a listed actor with a GUID whose update lacks the active flag.
	if (GetGuid() == NO_GUID || !IsOnUpdateableList() || (pxData->m_uActorFlags & Vand_Message_Actor_ClientUpdate::kuIsActive))
		return;
	// Deactivation goes through the normal message handler, so it follows the same path as a
	// deactivation sent to the actor. If no message can be created, the actor stays on the list.
	if (Kelvo_Message* pxDeactivate = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, 0, nullptr))
	{
		HandleMessage(pxDeactivate);
		// The message was handled directly and not sent, so it has to be given back here.
		Kelvo_Network::DestroyMessage(pxDeactivate);
	}
}

void Vand_ClientEntity_Actor::InitialiseFromBlueprint(u32 uBlueprintHash)
{
	// Stored before the lookup: Extract_Actor compares against it, so a blueprint that cannot be
	// found is not searched for again with every update.
	m_uActorBlueprintHashID = uBlueprintHash;
	const Kelvo_Blueprint* pxBlueprint = FindActorBlueprint(uBlueprintHash);
	if (!pxBlueprint)
		return;
	Kelvo_Animation* pxModel = GetModelAnimation();
	u32 uValue = 0;
	if (Vand_ServerEntity_Actor::GetBlueprintHash(*pxBlueprint, kuParamAnimTable, uValue))
	{
		if (uValue)
			m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(uValue);
		static const u32 s_auOnModelTables[] = {Kelvo_GetHashID("Tovik"), Kelvo_GetHashID("Jorv"), Kelvo_GetHashID("Wenn"),
												Kelvo_GetHashID("Halda")};
		// Stays 0 unless the table is one of the four above and has an entry for the on-model
		// animation on the current page.
		m_uOnModelAnimHash = 0;
		for (u32 uTable : s_auOnModelTables)
		{
			if (uValue != uTable || !m_pxAnimTable)
				continue;
			const u32 uHash = m_pxAnimTable->GetAnimationHash(m_uCurrentAnimTablePage, kuEntryOnModel, 0);
			// The table's marker for a missing animation is turned into 0, the value used here for
			// none.
			m_uOnModelAnimHash = uHash == Kelvo_AnimTable::kuNoAnimation ? 0 : uHash;
		}
		if (pxModel)
			pxModel->ParentEntityGuid = GetGuid();
		InitOnModelAnim();
	}
	// Hangs one child skin on a marker of the model. A missing parameter, a zero hash or a model
	// without a skin skips the part and leaves the rest of the set-up running.
	const auto Link = [&](u32 uParam, u32 uMarker, int iAttachID, bool bEyelid) {
		if (!Vand_ServerEntity_Actor::GetBlueprintHash(*pxBlueprint, uParam, uValue) || !uValue || !pxModel || !pxModel->GetSkin())
			return;
		Kelvo_Animation* pxChild = new Kelvo_Animation(uValue);
		if (bEyelid)
			pxChild->m_iAnimTexID = pxModel->m_iAnimTexID;
		if (!pxModel->LinkAnimation(pxChild, uMarker, true, iAttachID))
		{
			// The model did not take the child, so it still belongs to this function. After a
			// successful link it must not be deleted here.
			delete pxChild;
			return;
		}
		if (!bEyelid)
			return;
		Vand_SpecialFX::CopyLineID(pxChild, pxModel);
		// One linked eyelid is enough to set the flag, which makes Update call UpdateEyelids.
		SetActorFlag(kuHasEyelids, true);
	};
	Link(kuParamAccessorySkin, kuAccessoryMarker, kiAccessoryAttachID, false);
	Link(kuParamLeftEyelidSkin, kuLeftEyelidMarker, kiLeftEyelidAttachID, true);
	Link(kuParamRightEyelidSkin, kuRightEyelidMarker, kiRightEyelidAttachID, true);
	if (pxModel && Vand_ServerEntity_Actor::GetBlueprintHash(*pxBlueprint, kuParamTexture, uValue))
		pxModel->m_iAnimTexID = Kelvo_Texture_Management::GetIndexFromHashID(uValue);
	if (pxModel)
		pxModel->TimersUpdatedBeforeRender = true;
}

void Vand_ClientEntity_Actor::Update()
{
	Kelvo_Entity::Update();
	// Movement goes first so that the animation events and posing below work with the move as it
	// stands in this frame.
	if (m_pxMovementSystem)
		m_pxMovementSystem->Update();
	UpdateGamesceneAnimSequence();
	UpdateAnimFlagEvents();
	UpdateCodeAnimFlagEvents();
	UpdatePosing();
	if (HasActorFlag(kuHasEyelids))
		UpdateEyelids();
	// The hash is non-zero only while a lip animation is being tracked, which spares silent actors
	// the query to the dialogue manager.
	if (m_uDialogueAnimHash && !Vand_Dialogue_Manager::IsDialogueEventStillPlaying(GetGuid()))
		StopDialogueAnimation();
}

void Vand_ClientEntity_Actor::UpdateDialogue()
{
	if (Vand_Dialogue_Manager::IsDialogueEventStillPlaying(GetGuid()))
		return;
	StopDialogueAnimation();
}

// The lip animation tweens out over 0.1 s from its weight and is told to stop; the hash goes either way.
void Vand_ClientEntity_Actor::StopDialogueAnimation()
{
	if (Kelvo_Animation* pxModel = GetModelAnimation())
	{
		Kelvo_AnimationController_Animation* const* ppxController =
			pxModel->m_xControllerAnimationContainer.GetDataByHash(m_uDialogueAnimHash, true);
		// The lookup answers a pointer to the stored pointer, and either of them may be null.
		if (Kelvo_AnimationController_Animation* pxController = ppxController ? *ppxController : nullptr)
		{
			pxController->ReplaceBlendToPreviousController(new Kelvo_AnimationBlend_TweenOut(kfDialogueTweenOut));
			pxController->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_FINISH, nullptr);
		}
	}
	m_uDialogueAnimHash = 0;
}

// Answers true when the message has been dealt with. The cases below also answer true when the
// payload is missing or of another type, in which case nothing changes.
bool Vand_ClientEntity_Actor::HandleMessage(const Kelvo_Message* pxMsg)
{
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		// The test keeps an actor that is already active from being added twice.
		if (GetGuid() != NO_GUID && !IsOnUpdateableList())
			AddToUpdateableList();
		return true;
	case MSG_DEACTIVATE:
		// Done while the actor is still listed, as its regular updates end with the removal below.
		UpdateShadowPFX();
		if (GetGuid() != NO_GUID && IsOnUpdateableList())
			RemoveFromUpdateableList(false);
		return true;
	case MSG_CHANGE_ANIMATION:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_PhysicalObject_ChangeAnimation>())
			PlayAnim(pxData->m_uAnimID, u32(s32(pxData->m_iFlags)), pxData->m_fTweenDuration, true, 16, false, true, -1.0f,
					 true, -1.0f, -1.0f, -1.0f, false);
		return true;
	case MSG_GAMESCENE_ANIM_SEQUENCE:
		// Consumed without effect: the sequence data comes with the client update and is handled
		// in Extract_Actor.
		return true;
	case MSG_CLIENT_UPDATE:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Message_Actor_ClientUpdate>())
		{
			// Kept because Extract_Actor overwrites the allegiance. Only a change sets the
			// targetable state again: from civilian (2) to enemy type 1 (3) it turns on, and back
			// to civilian it turns off.
			const VAND_ALLEGIANCE eOld = m_eAllegiance;
			Extract_Actor(*pxData, pxMsg->SentTime);
			ProcessClientUpdate(pxData, pxMsg->SentTime, true);
			if (m_eAllegiance != eOld)
				SetTargetable(m_eAllegiance == VAND_ALLEGIANCE_ENEMY_TYPE_1 || m_eAllegiance == VAND_ALLEGIANCE_ENEMY_TYPE_2);
		}
		return true;
	case MSG_DIALOGUE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_BE<u32>>())
		{
			// The lips move only when the manager has taken the event. The controller's hash is
			// kept so that StopDialogueAnimation can find the animation later.
			if (Vand_Dialogue_Manager::PlayDialogueEvent(*pxData, GetGuid()))
			{
				if (Kelvo_AnimationController_Animation* pxLips =
						PlayAnim(kuEntryDialogue, 0x10008, 0.2f, false, 16, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false))
					m_uDialogueAnimHash = pxLips->m_uControllerHash;
			}
		}
		return true;
	case MSG_RESPAWNED:
		// An actor may have been deactivated before it respawns, so it is listed again if needed.
		// The flinch flag is then cleared and the default animation played without a tween.
		if (GetGuid() != NO_GUID && !IsOnUpdateableList())
			AddToUpdateableList();
		SetActorFlag(kuIsFlinching, false);
		PlayAnim(kuEntryDefault, 0x410008, 0.0f, false, 16, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
		return true;
	default:
		// The movement system sees the message before the base class, so a move can claim it.
		if (m_pxMovementSystem && m_pxMovementSystem->HandleMessage(pxMsg))
			return true;
		return Vand_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
	}
}

// Copies a server update into the actor, base part first. The order matters where a later step
// uses what an earlier one has set.
void Vand_ClientEntity_Actor::Extract_Actor(const Vand_Message_Actor_ClientUpdate& rxData, f32 fSentTime)
{
	typedef Vand_Message_Actor_ClientUpdate U;
	rxData.Extract_PhysicalObject(this, fSentTime);
	const u32 uFlags = rxData.m_uActorFlags;
	SetActorFlag(kuUseRequested, (uFlags & U::kuUseRequested) != 0);
	RequestPunch((uFlags & U::kuPunchRequested) != 0);
	SetActorFlag(kuCanDie, (uFlags & U::kuCanDie) != 0);
	SetActorFlag(kuRangedFireRequested, (uFlags & U::kuRangedFireRequested) != 0);
	SetActorFlag(kuIsInMob, (uFlags & U::kuIsInMob) != 0);
	SetActorFlag(kuIsMobable, (uFlags & U::kuIsMobable) != 0);
	SetActorFlag(kuIsDazed, (uFlags & U::kuIsDazed) != 0);
	m_uCodeAnimFlags = rxData.m_uCodeAnimFlags;
	m_fInitialHealth = rxData.m_fInitialHealth;
	// The skin must precede the blueprint, because accessory and eyelids can only be linked to a
	// model that has a skin.
	SetSkin(rxData.m_uSkinID);
	const u32 uBlueprint = rxData.m_uActorBlueprintHashID;
	// Zero and the hash already loaded are skipped; otherwise each update would link another set
	// of accessory and eyelids.
	if (uBlueprint && uBlueprint != m_uActorBlueprintHashID)
		InitialiseFromBlueprint(uBlueprint);
	HandleGamesceneAnimSequenceData(rxData.m_xAnimSequenceData);
	m_eAllegiance = VAND_ALLEGIANCE(u32(rxData.m_eAllegiance));
	m_eCharacterType = VAND_CHARACTER_TYPE(u32(rxData.m_eCharacterType));
	SetBBType(rxData.m_eBBType);
	m_uUseGuid = rxData.m_uUseGuid;
	m_fStunTimer = rxData.m_fStunTimer;
	m_iCurrentDialogueNameIndex = rxData.m_iCurrentDialogueNameIndex;
}

void Vand_ClientEntity_Actor::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	Kelvo_Entity_Renderable::TeleportTo(xPosition, xOrientation);
	if (!m_pxDynamicObject)
		return;
	// The body is moved along with the entity, so the two do not stand in different places after
	// the jump.
	m_pxDynamicObject->TeleportTo(xPosition);
	m_pxDynamicObject->SetOrientation(xOrientation);
}

const Kelvo_Vector_3& Vand_ClientEntity_Actor::GetCurrentPosition() const
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	// A velocity-based move drives the body, so the entity's own position holds. Other moves
	// compute a position, which is kept in the movement system.
	if (pxMove && !pxMove->IsVelocityBased())
		return m_pxMovementSystem->m_xMovePosition;
	return Kelvo_Entity_Renderable::GetCurrentPosition();
}

const Kelvo_Matrix_3x3& Vand_ClientEntity_Actor::GetCurrentOrientation() const
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	// Decided apart from the position: a move may supply its own position and still use the
	// owner's orientation, or the other way round.
	if (pxMove && !pxMove->GetUseOwnerOri())
		return m_pxMovementSystem->m_xMoveOrientation;
	return Kelvo_Entity_Renderable::GetCurrentOrientation();
}

void Vand_ClientEntity_Actor::GetCurrentVelocity(Kelvo_Vector_3& rxOut) const
{
	if (!m_pxDynamicObject)
	{
		Kelvo_Entity_Renderable::GetCurrentVelocity(rxOut);
		return;
	}
	// The body reports both velocities at once; the angular one is not needed here.
	Kelvo_Vector_3 xAngular;
	m_pxDynamicObject->GetVelocities(rxOut, xAngular);
}

bool Vand_ClientEntity_Actor::IsPlayerCharacter(u32 eCharacterType)
{
	switch (eCharacterType)
	{
	case VAND_CHARACTER_TYPE_TOVIK:
	case VAND_CHARACTER_TYPE_JORV:
	case VAND_CHARACTER_TYPE_WENN:
	case VAND_CHARACTER_TYPE_HALDA:
	// Tillow counts as a player character too, while the white rabbit and the generic actor do
	// not.
	case VAND_CHARACTER_TYPE_TILLOW:
		return true;
	default:
		return false;
	}
}

Vand_ClientEntity_Actor* Vand_ClientEntity_Actor::FindEntity(u32 uGuid)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return nullptr;
	// An actor waiting for destruction is passed over, so callers get null for it.
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_Actor& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// Only while the shape has no animation: the model is made once, with its movement group.
void Vand_ClientEntity_Actor::SetSkin(u32 uSkinID)
{
	if (!uSkinID || GetModelAnimation())
		return;
	m_xShapeInstance.SetAnimationPointer(AllocateAnim(uSkinID));
	if (m_pxMovementSystem)
	{
		// Ends the running move before the controllers are destroyed below, so that no move
		// carries on with an animation that is gone.
		m_pxMovementSystem->AbortCurrentMove(true);
		m_pxMovementSystem->Reset();
	}
	// Read again because the shape has just been given a new animation, which may be null.
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (pxModel)
		pxModel->DestroyAllControllers();
	delete m_pxAnimForOtherCamera;
	m_pxAnimForOtherCamera = nullptr;
	// Cleared so that InitOnModelAnim at the end sets the on-model animation up for the new model.
	SetActorFlag(kuOnModelAnimInitialised, false);
	// The group is created only after the old controllers are gone and hangs under the model's
	// root group.
	if (pxModel)
		pxModel->CreateControllerGroup(GetMovementAnimationGroup(), kuMovementGroupFlags, kuMovementGroupPriority, nullptr,
									   &pxModel->m_xRootControllerGroup);
	InitOnModelAnim();
}

void Vand_ClientEntity_Actor::SetBBType(u32 eType)
{
	m_eBoundingBoxType = VAND_BB_TYPE(eType);
	// A kid (2) gets extents index 5; a value outside the enumeration gets 0.
	SetCollisionObject(Vand_GetBBTypeExtentsIndex(eType));
}

void Vand_ClientEntity_Actor::SetCollisionObject(int iIndex)
{
	if (!m_pxDynamicObject)
		return;
	// Without a shape for the index the body keeps the one it has.
	if (const Kelvo_Collision_Object* pxShape = Kelvo_Dynamic_Extents::GetCollisionObject(iIndex, 0, NO_GUID))
		m_pxDynamicObject->SetCollisionObject(pxShape);
}

// Returned to the pool after delivery, its send time stamped; skipped when the pool is empty.
void Vand_ClientEntity_Actor::SendToServerTwin(u16 usMsgID, u32 uSize, const void* pvData) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uSize, 0, pvData);
	if (!pxMsg)
		return;
	// Both halves of the actor share one GUID, so sender and receiver are the same.
	pxMsg->SetToGuid(GetGuid());
	pxMsg->SetFromGuid(GetGuid());
	Kelvo_Network::Send(pxMsg, true, true);
}

void Vand_ClientEntity_Actor::SendDazedMessage(bool bSet) const
{
	// Sent as one byte, 0 or 1, so the payload does not depend on the size of a bool.
	const u8 ucSet = bSet ? 1 : 0;
	SendToServerTwin(MSG_DAZED, sizeof(ucSet), &ucSet);
}

void Vand_ClientEntity_Actor::PlayHaloPFX() const
{
	Kelvo_Vector_3 xPosition = GetCurrentPosition();
	const Kelvo_Animation* pxModel = GetModelAnimation();
	// Bone 9 exists only in a skin with at least 10 bones. With a smaller skin, no model or a
	// failed bone query the halo appears at the actor's position.
	if (pxModel && pxModel->GetSkin() && pxModel->GetSkin()->NumberOfBones >= kiHaloBone + 1)
	{
		Kelvo_Vector_3 xBone;
		if (pxModel->GetBoneLocation(kiHaloBone, &xBone, nullptr, true))
			xPosition = xBone;
	}
	const Kelvo_Matrix_3x3 xFacing(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	Kelvo_PFX_Entity_Effect::Create(xPosition, xFacing, kuHaloTemplate, nullptr, kusHaloPFXFlags);
}

void Vand_ClientEntity_Actor::AddFlinchAndKnockdownMoves()
{
	Vand_Movement_System* pxSystem = m_pxMovementSystem;
	if (!pxSystem)
		return;
	// Each move files itself with the system, which owns it from here on.
	new Vand_Move_LightFlinch(pxSystem);
	new Vand_Move_MediumFlinch(pxSystem);
	auto* pxHeavyFlinch = new Vand_Move_HeavyFlinch(pxSystem);
	auto* pxKnockdownLand = new Vand_Move_KnockdownLand(pxSystem);
	auto* pxKnockdownDazed = new Vand_Move_KnockdownDazed(pxSystem);
	auto* pxKnockdownGetUp = new Vand_Move_KnockdownGetUp(pxSystem);
	new Vand_Move_DeathVolume(pxSystem);
	// Chains the knockdown: heavy flinch, landing, lying dazed, getting up. The light and medium
	// flinches and the death volume get no follow-up here.
	pxHeavyFlinch->SetNextMoves({pxKnockdownLand});
	pxKnockdownLand->SetNextMoves({pxKnockdownDazed});
	pxKnockdownDazed->SetNextMoves({pxKnockdownGetUp});
}

void Vand_ClientEntity_Actor::SetFlinchSoundEventHashID(u32 uSoundHash)
{
	// Computed once. The IDs must belong to flinch moves, because the result of GetMove is cast
	// without a check of its type.
	static const u32 s_auFlinchIDs[] = {Kelvo_GetHashID("Vand_Move_LightFlinch"), Kelvo_GetHashID("Vand_Move_MediumFlinch"),
										 Kelvo_GetHashID("Vand_Move_HeavyFlinch")};
	Vand_Move_Flinch* apxFlinches[3] = {};
	// All three moves are collected before any is changed, so if one is missing the others keep
	// their old sound.
	for (u32 i = 0; i < 3; ++i)
		if (!(apxFlinches[i] = static_cast<Vand_Move_Flinch*>(m_pxMovementSystem->GetMove(s_auFlinchIDs[i]))))
			return;
	const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uSoundHash, false);
	for (Vand_Move_Flinch* pxFlinch : apxFlinches)
		pxFlinch->m_pxSoundEvent = pxEvent;
}
