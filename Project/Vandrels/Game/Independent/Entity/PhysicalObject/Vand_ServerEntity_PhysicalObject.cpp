/*
 * Runs the server side of a damageable object, with HandleMessage sorting incoming messages to the
 * handlers. Designer damage is rebuilt as an ordinary damage record, so both kinds meet in
 * TakeDamageByMessage, which pushes, then lowers health or kills, then compares health before and
 * after to fire events. The push leaves as a message to the object's own GUID and is applied by
 * HandleImpulse. Blocked waypoint links, the collision state kept over a hide and the parent link
 * are held in flags and lists that several handlers share. The chunk reader and writer must agree
 * on field order and version.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

#include <cfloat>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"

Kelvo_Hashed_List<Vand_ServerEntity_PhysicalObject> Vand_ServerEntity_PhysicalObject::s_xList(
	Vand_ServerEntity_PhysicalObject::kuHashSize);
f32 Vand_ServerEntity_PhysicalObject::s_fHoZFlickImpulseStrength = 0.6f;

// The engine classes are virtual bases, so the arguments given to them here count only when this
// class is the most derived. They are built before the members, which is why m_fHealth can already
// be read for the full health.
Vand_ServerEntity_PhysicalObject::Vand_ServerEntity_PhysicalObject()
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(-1), m_fInitialHealth(m_fHealth)
{
	s_xList.Add(this);
}

Vand_ServerEntity_PhysicalObject::~Vand_ServerEntity_PhysicalObject()
{
	s_xList.Remove(this);
	// The links are let go before their waypoints are marked. The list is still there to walk, as
	// the engine's destructor runs after this body.
	BlockLinks(false);
	MarkBlockedWaypoints();
}

Vand_ServerEntity_PhysicalObject* Vand_ServerEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An object waiting for destruction is passed over, so null can come back for a GUID that is
	// still in the list.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerEntity_PhysicalObject::AddConsoleCommands()
{
	// FLT_MIN is the smallest normal positive float, not the most negative one, so the lower bound
	// lies just above zero.
	Kelvo_CommandConsole::AddVar(u"HandOfZantor.FlickActorDeathImpulseStrength", &s_fHoZFlickImpulseStrength, FLT_MIN,
								 FLT_MAX, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}

// A type beyond the word's 32 bits (it may come from level data) is resisted by no bit.
bool Vand_ServerEntity_PhysicalObject::IsResisted(u32 uType) const
{
	// The range test must come first, since shifting a 32-bit word by 32 or more is undefined. A
	// resistance of 5 has bits 0 and 2 set and so resists types 0 and 2.
	return uType < 32 && ((m_uResistance >> uType) & 1) != 0;
}

void Vand_ServerEntity_PhysicalObject::TakeDamageByMessage(const Vand_Msg_Damage* pxMsg)
{
	// Kept for the push and the events, as the code below may change m_fHealth.
	const f32 fHealthBefore = m_fHealth;
	const bool bResisted = IsResisted(pxMsg->m_eType);
	const u32 uFlags = pxMsg->m_uFlags;
	// Sent before any health is taken, so a killing blow pushes as well. Resistance stops the push
	// and the loss of health, but not the kill flag below.
	if (!bResisted && (uFlags & Vand_Msg_Damage::kuPush) && GetClassification() != kusNeverPushedClassification)
		KnockBack(*pxMsg, fHealthBefore);
	if (uFlags & Vand_Msg_Damage::kuKill)
		MakeDeadByMessage(pxMsg);
	else if (!bResisted && (m_uFlags & kuIsDestructible) && m_fHealth > 0.0f)
	{
		// Health 10 less damage 4 leaves 6. Damage of 10 or more takes the death path instead of a
		// plain SetHealth, so that the destruction messages are sent.
		const f32 fHealth = m_fHealth - pxMsg->m_fDamage;
		if (fHealth <= 0.0f)
			MakeDeadByMessage(pxMsg);
		else
			SetHealth(fHealth);
	}
	// Runs whatever happened above, because the damaged event is due even for a resisted blow.
	SendHealthEvents(fHealthBefore);
}

// The push goes as an impulse message to the object itself, a force along the blow's direction. Of
// its other flags only the hand flick's limit is named (cleared); the rest are written clear, so a
// push is never held to a length and never stops the body first.
void Vand_ServerEntity_PhysicalObject::KnockBack(const Vand_Msg_Damage& rxMsg, f32 fHealthBefore)
{
	Kelvo_Vector_3 xDirection = rxMsg.m_xDirection.Get();
	xDirection.Normalise();
	const f32 fDamage = rxMsg.m_fDamage;
	const bool bFlick = u32(rxMsg.m_eType) == VAND_DT_HOZ_FLICK;
	// The health has not been lowered yet, so a kill is foretold from the damage and the kill
	// flag.
	const bool bKills = fHealthBefore - fDamage <= 0.0f || (u32(rxMsg.m_uFlags) & Vand_Msg_Damage::kuKill) != 0;
	// Damage 20 gives a push of 3 at the usual scale of 0.15, and 12 for a killing flick at the
	// default strength of 0.6.
	xDirection *= fDamage * (bFlick && bKills ? s_fHoZFlickImpulseStrength : kfDamageImpulseScale);
	Kelvo_Message* pxImpulse = Kelvo_Network::CreateMessage(MSG_IMPULSE, sizeof(Vand_Msg_Impulse), 0, nullptr);
	// Without a message the push is lost, but the caller still goes on to deal the damage.
	if (!pxImpulse)
		return;
	if (pxImpulse->GetData() && pxImpulse->GetDataSize() >= sizeof(Vand_Msg_Impulse))
	{
		auto* pxData = pxImpulse->GetPayloadToFill<Vand_Msg_Impulse>();
		pxData->m_xVector.Set(xDirection);
		// Marked as a force so that ImpulseFor scales it by inverse mass, and a heavier body gains
		// less speed from the same blow.
		pxData->m_uImpulseFlags = Vand_Msg_Impulse::kuIsForce;
	}
	Send(pxImpulse, GetGuid());
}

void Vand_ServerEntity_PhysicalObject::SendHealthEvents(f32 fHealthBefore)
{
	// Read once, so every row is judged against the same pair of values while messages are being
	// sent.
	const f32 fHealthAfter = m_fHealth;
	for (s32 i = 0; i < m_iNumberOfEvents; ++i)
	{
		const Kelvo_EventAndMessage xRow = m_pxEvents[i];
		if (xRow.m_usMessageBlockID == NO_MESSAGE_BLOCK)
			continue;
		bool bSend = false;
		if (xRow.m_usEventID == kusEventDamaged)
			bSend = true;
		else if (xRow.m_usEventID == kusEventHealthLost)
			bSend = fHealthAfter < fHealthBefore;
		else if (xRow.m_usEventID >= kusEventHealthPercent &&
				 xRow.m_usEventID < kusEventHealthPercent + kusNumHealthPercentEvents)
		{
			// With full health 200, event 10045 stands for 25 percent, a threshold of 50. A fall
			// from 60 to 45 fires it, and a further fall from 45 to 30 does not, because the
			// health was already below. One heavy blow can fire several rows, and event 10020
			// fires on reaching zero.
			const f32 fThreshold = 0.01f * (m_fInitialHealth * f32(xRow.m_usEventID - kusEventHealthPercent));
			bSend = fHealthBefore > fThreshold && fHealthAfter <= fThreshold;
		}
		if (bSend)
			Kelvo_StaticMessage_System::s_xHandler.SendMessages(xRow.m_usMessageBlockID, GetGuid(), 0.0f);
	}
}

void Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(const Vand_Msg_Damage*)
{
	// An object already dead stops here, so a second killing blow sends no second round of
	// destruction messages.
	if (m_fHealth <= 0.0f)
		return;
	if (m_uPhysicalObjectFlags & kuFlagLinkedWithPhysics)
		UnlinkFromParent();
	// Sent while the health is still above zero; SetHealth comes last.
	SendOnDestructionMessages();
	SetHealth(0.0f);
}

// Passes null, so an override of MakeDeadByMessage must cope with having no damage record.
void Vand_ServerEntity_PhysicalObject::MakeDead() { MakeDeadByMessage(nullptr); }

// Every ID named here is handled; a payload shorter than its record counts as none and changes
// nothing (the impulse alone is then not handled). Every other ID goes to the engine's object.
bool Vand_ServerEntity_PhysicalObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_HIDE:
		HandleHide(pxMsg);
		return true;
	case MSG_SHOW:
		HandleShow(pxMsg);
		return true;
	case MSG_BLOCK_WAYPOINT_LINKS:
		HandleBlockWaypointLinks();
		return true;
	case MSG_UNBLOCK_WAYPOINT_LINKS:
		// The flag is cleared as well as the links released, undoing both halves of
		// HandleBlockWaypointLinks.
		SetBlockWaypointLinksFlag(false);
		BlockLinks(false);
		return true;
	case MSG_LINK_TO_PARENT:
		HandleLinkToParent(pxMsg);
		return true;
	case MSG_UNLINK_FROM_PARENT:
		UnlinkFromParent();
		return true;
	case MSG_RESTORE_HEALTH:
		SetHealth(m_fInitialHealth);
		return true;
	case MSG_PLAY_PFX:
		// The server plays nothing itself; the record goes on to the client twin as it came.
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
		return true;
	case MSG_DESIGNER_DAMAGE:
		HandleDesignerDamage(pxMsg);
		return true;
	case MSG_DAMAGE:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Damage>())
			TakeDamageByMessage(pxData);
		return true;
	case MSG_IMPULSE:
		return HandleImpulse(pxMsg);
	case MSG_CREATE_PROJECTILE:
		Vand_ServerEntity_Projectile::CreateFromMessage(pxMsg, this);
		return true;
	default:
		return Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
}

// Hiding takes the collisions away, recording whether they were live so that showing gives them
// back; an object hidden without live collisions stays without them when shown.
void Vand_ServerEntity_PhysicalObject::HandleHide(const Kelvo_Message* pxMsg)
{
	Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	// An object without a body counts as not live.
	const bool bLive = m_pxDynamicObject && !m_pxDynamicObject->IsIgnore();
	m_uAllVandPhysicalObjectFlags =
		bLive ? m_uAllVandPhysicalObjectFlags | kuResetNoCollFlagOnUnhide : m_uAllVandPhysicalObjectFlags & ~kuResetNoCollFlagOnUnhide;
	// Must follow the reading of the live state, which this call takes away.
	SetNoCollisionsFlag(true);
}

void Vand_ServerEntity_PhysicalObject::HandleShow(const Kelvo_Message* pxMsg)
{
	Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	// The bit is left set after showing; that does no harm to the next hide, which writes it
	// afresh either way.
	if (m_uAllVandPhysicalObjectFlags & kuResetNoCollFlagOnUnhide)
		SetNoCollisionsFlag(false);
}

// The links are worked out when the object has none yet, in a batch of its own unless one is open.
// The blocking state is let go first, so that links found now are blocked even when the object was
// marked as blocking an empty list.
void Vand_ServerEntity_PhysicalObject::HandleBlockWaypointLinks()
{
	SetBlockWaypointLinksFlag(true);
	// Links found earlier are kept and simply blocked again.
	if (m_ucNumLinksToBlock == 0)
	{
		BlockLinks(false);
		// A null s_pusWaypoints means that no batch is open. Only a batch opened here is shut down
		// here, so a caller working through several objects keeps its own.
		const bool bOwnBatch = s_pusWaypoints == nullptr;
		if (bOwnBatch)
			InitialiseWaypointLinkBlockCalculations(kuMaxLinksToBlock);
		CalculateWaypointLinkBlocks(true);
		if (bOwnBatch)
			ShutdownWaypointLinkBlockCalculations();
	}
	BlockLinks(true);
}

void Vand_ServerEntity_PhysicalObject::HandleLinkToParent(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_PhysicalObject_LinkToMarker>();
	// A marker hash of 0 names no marker, so such a link is ignored, as is a short payload.
	if (pxData && pxData->m_uMarkerHashID != 0u)
		LinkToParent(pxData->m_uParentGuid, pxData->m_uMarkerHashID, true);
}

void Vand_ServerEntity_PhysicalObject::HandleDesignerDamage(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_MsgData_DesignerDamage>();
	if (!pxData)
		return;
	Vand_Msg_Damage xDamage;
	xDamage.m_xDirection.Set(Kelvo_Vector_3(0.0f, -1.0f, 0.0f));
	// Built afresh with the kill bit alone. The push flag is never set, so designer damage does
	// not knock the object back.
	xDamage.m_uFlags = (u32(pxData->m_uFlags) & Vand_MsgData_DesignerDamage::kuKill) ? Vand_Msg_Damage::kuKill : 0u;
	xDamage.m_fDamage = pxData->m_fDamage;
	xDamage.m_eType = pxData->m_eType;
	xDamage.m_uSourceEntity = pxMsg->From;
	xDamage.m_iHitLocation = 0;
	xDamage.m_uHitAttachment = 0;
	xDamage.m_xPosition.Set(GetPosition());
	// Called directly, not sent, and through the virtual method, so an actor's own override, the
	// resistance and the health events apply as for any other blow.
	TakeDamageByMessage(&xDamage);
}

// A limited impulse longer than the limit keeps its direction at the limit's length.
bool Vand_ServerEntity_PhysicalObject::HandleImpulse(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Msg_Impulse>();
	if (!pxData)
		return false;
	Kelvo_Vector_3 xImpulse;
	// A refused impulse still counts as handled, so it does not travel on to another handler.
	if (!pxData->ImpulseFor(m_pxDynamicObject, xImpulse))
		return true;
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	const u32 uFlags = pxData->m_uImpulseFlags;
	// Comes before the new impulse, which would otherwise be wiped out with the old momentum.
	if (uFlags & Vand_Msg_Impulse::kuKillMomentum)
		pxBody->ZeroMomentum();
	// Compares squares to spare a square root. A limited (0, 300, 0) becomes (0, 100, 0), while a
	// length of exactly 100 is left alone. The limit applies after the mass scaling: a force of
	// 300 on a body of inverse mass 0.1 is 30 and passes uncut.
	if (xImpulse.MagnitudeSquared() > kfImpulseLimit * kfImpulseLimit && (uFlags & Vand_Msg_Impulse::kuLimitedImpulse))
	{
		xImpulse.Normalise();
		xImpulse *= kfImpulseLimit;
	}
	pxBody->ApplyImpulse(xImpulse, true);
	return true;
}

void Vand_ServerEntity_PhysicalObject::Update()
{
	// The parent's place is taken first, so that the engine's update works with this frame's
	// position.
	if (m_uPhysicalObjectFlags & kuFlagLinkedWithPhysics)
		FollowTwinsParent();
	Kelvo_ServerEntity_PhysicalObject::Update();
}

// The client twin on this machine hangs on its parent's marker: the object takes the place the
// attachment shows. The attachment is read only while the twin's model still hangs on a parent (the
// parent's model, and its attachments, may have gone).
void Vand_ServerEntity_PhysicalObject::FollowTwinsParent()
{
	const Vand_ClientEntity_PhysicalObject* pxTwin = Vand_ClientEntity_PhysicalObject::FindEntity(GetGuid());
	if (!pxTwin || !pxTwin->m_pxParentAttachment)
		return;
	const Kelvo_Animation* pxAnimation = pxTwin->GetShapeInstance().m_pxAnimation;
	if (!pxAnimation || !pxAnimation->m_pxParent)
		return;
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	// When the attachment gives no place, the object stays where it was instead of taking unset
	// values.
	if (!pxTwin->m_pxParentAttachment->GetWorldRelativePosition(&xPosition, &xOrientation))
		return;
	SetPosition(xPosition);
	SetOrientation(xOrientation);
}

void Vand_ServerEntity_PhysicalObject::UpdateWaypointLinkBlocks(bool bForceUnblock)
{
	// The engine settles the links first; the waypoints are marked once that is done.
	Kelvo_ServerEntity_PhysicalObject::UpdateWaypointLinkBlocks(bForceUnblock);
	MarkBlockedWaypoints();
}

bool Vand_ServerEntity_PhysicalObject::CalculateWaypointLinkBlocks(bool bForce)
{
	return Kelvo_ServerEntity_PhysicalObject::CalculateWaypointLinkBlocks(bForce);
}

// One waypoint a link, in list order: the waypoint that owns the link.
void Vand_ServerEntity_PhysicalObject::MarkBlockedWaypoints() const
{
	// A waypoint that owns two of the listed links is marked twice, and an empty list marks
	// nothing.
	for (u32 i = 0; i < m_ucNumLinksToBlock; ++i)
		Quor_Project_Route_Manager::MarkWaypointAsBlocked(m_pxLinksToBlock[i].m_usWaypointIndex);
}

void Vand_ServerEntity_PhysicalObject::ApplyImpulse(const Kelvo_Vector_3& xImpulse)
{
	// The vector goes to the body as given; force scaling and the length limit belong to the
	// message path in HandleImpulse.
	if (m_pxDynamicObject)
		m_pxDynamicObject->ApplyImpulse(xImpulse, true);
}

void Vand_ServerEntity_PhysicalObject::WakePhysicsObject()
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->WakeUp();
}

void Vand_ServerEntity_PhysicalObject::GetTargetPoint(Kelvo_Vector_3& rxPoint) const
{
	const Kelvo_Collision_Object* pxShape = m_pxDynamicObject ? m_pxDynamicObject->m_pxCollisionObject : nullptr;
	if (!pxShape)
	{
		rxPoint = GetPosition();
		return;
	}
	const Kelvo_Bounding_Box& rxBox = pxShape->m_xBoundingBox;
	// The box is in the body's own space. With Y from -2 to 0 the centre is at -1, one unit above
	// the feet, since +Y is down.
	const Kelvo_Vector_3 xCentre((rxBox.MinX + rxBox.MaxX) * 0.5f, (rxBox.MinY + rxBox.MaxY) * 0.5f,
								 (rxBox.MinZ + rxBox.MaxZ) * 0.5f);
	// Turned first and moved second; the other order would swing the point about the world's
	// origin.
	rxPoint = xCentre * GetOrientation() + GetPosition();
}

void Vand_ServerEntity_PhysicalObject::SendToClients(u16 usMsgID, const void* pPayload, u32 uSize) const
{
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uSize, GetClassification(), pPayload))
		Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Vand_ServerEntity_PhysicalObject::PlaySoundEventOnClients(u32 uHashID) const
{
	if (uHashID == 0)
		return;
	Vand_MsgData_Word xData;
	xData.m_uValue = uHashID;
	SendToClients(MSG_PLAY_SOUND_EVENT, &xData, sizeof(xData));
}

void Vand_ServerEntity_PhysicalObject::PlayPFXOnClients(u32 uHashID, u32 uMarkerHashID, bool bAttach) const
{
	if (uHashID == 0)
		return;
	Vand_MsgData_PlayPFX xData;
	xData.m_uPFXHashID = uHashID;
	xData.m_uMarkerHashID = uMarkerHashID;
	xData.m_uFlags = bAttach ? Vand_MsgData_PlayPFX::kuAttach : 0u;
	SendToClients(MSG_PLAY_PFX, &xData, sizeof(xData));
}

void Vand_ServerEntity_PhysicalObject::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_Message_PhysicalObject_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	// The message was created without a payload, and the record is written straight into its
	// buffer.
	pxMsg->GetPayloadToFill<Vand_Message_PhysicalObject_ClientUpdate>()->FillIn_PhysicalObject(this);
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

bool Vand_ServerEntity_PhysicalObject::ReadVersionAndPhysicalObject(Kelvo_BE_Cursor& rxCursor, u32 uVersion)
{
	const u32 uRead = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return false;
	// Named with its class to avoid the virtual call: a derived InitialiseFromChunkBuffer that
	// uses this helper would otherwise be entered again without end. It reads a second version
	// word, that of the physical object's own record.
	Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	// The version is compared only after the read, so on a mismatch the object has already been
	// filled and the caller must give up on it.
	return !rxCursor.Failed() && uRead == uVersion;
}

// Read into locals and applied whole: a record cut short (the cursor failed) changes nothing more, and
// its owner refuses the entity.
void Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	// The engine's part is read and applied before the check below, and it must come before the
	// full health, which may fall back on the m_fHealth it loads.
	Kelvo_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	const u32 uFlags = rxCursor.ReadU32();
	// Older records lack these words, and reading them anyway would eat into whatever follows.
	// Version 5, for example, has a resistance but takes its full health from the current health.
	const u32 uResistance = uVersion >= 1 ? rxCursor.ReadU32() : 0u;
	const f32 fInitialHealth = uVersion >= 17 ? rxCursor.ReadF32() : m_fHealth;
	if (rxCursor.Failed())
		return;
	m_uAllVandPhysicalObjectFlags = uFlags;
	m_uResistance = uResistance;
	m_fInitialHealth = fInitialHealth;
	if (!m_pxDynamicObject)
		return;
	// The flag less one is 0x7FFF, which keeps the lower 15 bits. A mask of 0x8003 becomes 0x0003,
	// and the top bit returns only for a special object, so a stale bit cannot survive a load.
	const u16 usMask = m_pxDynamicObject->GetFlagsOfPolysToIgnore() & u16(kusSpecialCollisionsPolyFlag - 1);
	const bool bSpecial = (m_uAllVandPhysicalObjectFlags & kuIsSpecialObjectForCollisions) != 0;
	m_pxDynamicObject->SetFlagsOfPolysToIgnore(bSpecial ? u16(usMask | kusSpecialCollisionsPolyFlag) : usMask);
}

void Vand_ServerEntity_PhysicalObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order here is the one InitialiseFromChunkBuffer reads. A new field needs a higher
	// kuChunkVersion and a matching version test in the reader, or older records would be misread.
	rxStream << kuChunkVersion;
	Kelvo_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	rxStream << m_uAllVandPhysicalObjectFlags << m_uResistance << m_fInitialHealth;
}
