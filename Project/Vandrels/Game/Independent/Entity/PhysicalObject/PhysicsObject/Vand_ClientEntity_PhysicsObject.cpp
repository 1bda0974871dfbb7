/*
 * Applies server updates to a client twin and plays out its death. An update's payload goes to the
 * engine part and then to the game part, after which the opacity and flags are put on the shape
 * instance and its animation. Messages of other kinds are offered to the two base handlers in
 * turn. Both constructors put the twin on the static list that FindObject searches, and the
 * destructor takes it off.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

Kelvo_Hashed_List<Vand_ClientEntity_PhysicsObject> Vand_ClientEntity_PhysicsObject::s_xList(
	Vand_ClientEntity_PhysicsObject::kuHashSize);

namespace
{
Kelvo_Entity_Client* CreateGamePhysicsObjectTwin(const Kelvo_Message* pxMsg)
{
	return Vand_ClientEntity_PhysicsObject::Create(pxMsg);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_PhysicsObject::CLASSIFICATION,
							  CreateGamePhysicsObjectTwin);

Vand_ClientEntity_PhysicsObject::Vand_ClientEntity_PhysicsObject()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_PhysicsObject::Vand_ClientEntity_PhysicsObject(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_PhysicsObject::~Vand_ClientEntity_PhysicsObject() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_PhysicsObject::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_PhysicsObject, Vand_MsgData_PhysicsObject_ClientUpdate>(pxMsg);
}

Vand_ClientEntity_PhysicsObject* Vand_ClientEntity_PhysicsObject::FindObject(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_PhysicsObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientEntity_PhysicsObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == Vand_ServerEntity_PhysicsObject::MSG_CLIENT_UPDATE)
	{
		if (const auto* pxData = pxMsg->GetPayload<Vand_MsgData_PhysicsObject_ClientUpdate>())
			ProcessPhysicsUpdate(*pxData, pxMsg->SentTime);
		return true;
	}
	// The game's handler sees a message only when the engine's returns false, so for an ID both
	// know, the engine's wins.
	if (Kelvo_ClientEntity_PhysicsObject::HandleMessage(pxMsg))
		return true;
	return Vand_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
}

void Vand_ClientEntity_PhysicsObject::ProcessPhysicsUpdate(const Vand_MsgData_PhysicsObject_ClientUpdate& rxData,
														   f32 fServerTime)
{
	// Both parts get the time the message was sent, not the time it arrived, so they date the
	// state alike.
	ProcessClientUpdate(&rxData, fServerTime, true);
	rxData.Extract_PhysicalObject(this, fServerTime);
	const f32 fAlpha = rxData.m_fAlpha;
	m_xShapeInstance.m_fAlpha = fAlpha;
	// Fetched after both parts have been applied, so it is the animation the instance has by then.
	// Without one, only the instance takes the opacity.
	Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	if (pxAnimation)
		pxAnimation->SetAlpha(fAlpha, false);
	// The whole word is replaced, so a bit cleared on the server is cleared here too. The test
	// below uses the new value.
	m_uAllVandPhysicsObjectFlags = rxData.m_uVandPhysicsObjectFlags;
	if ((m_uAllVandPhysicsObjectFlags & Vand_ServerEntity_PhysicsObject::kuDisableLinesIfTranslucent) && pxAnimation)
		Vand_SpecialFX::SetAnimationProjectFlag(pxAnimation, kuNoLinesIfTranslucentProjectFlag, true);
}

// The destroyed variant is the first one the shape's fragment type names.
void Vand_ClientEntity_PhysicsObject::MakeDead()
{
	Kelvo_ClientEntity_PhysicalObject::MakeDead();
	const Kelvo_Shape* pxShape = m_xShapeInstance.m_pxTheShape;
	// The debris is made from the current shape instance, so this has to come before SetShapeID
	// puts another shape in its place.
	if (pxShape)
		Kelvo_Fragment_System::GenerateFragments(m_xShapeInstance, nullptr, kfDeathFragmentStrength);
	// The result is 0 when there is no shape, when the shape names no fragment type, or when that
	// type has no destroyed variant.
	const u32 uDestroyedShape =
		pxShape && pxShape->m_uFragmentHashID != 0 ? Kelvo_Fragment_System::GetDestroyedShapeHash(pxShape->m_uFragmentHashID) : 0u;
	// With a variant the twin lives on under the new shape, dated by the local clock.
	if (uDestroyedShape != 0)
		SetShapeID(uDestroyedShape, Kelvo_Timers::s_fLocalScaledTime);
	else
		SetAsDestroyed();
}
