/*
 * Moves a platform along linked splines, one frame at a time. Messages and loaded data set the
 * flag word, the current spline and the progress on it, 0 at the source node and 1 at the target.
 * Update gives copies of these to UpdateLift, which spends the frame's time across the splines it
 * reaches, then asks IsWayBlocked about the resulting pose and stores the copies if the way is
 * free. GotoNode moves nothing itself: it picks a direction, and UpdateLift ends the run on
 * reaching the stored node.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Lift.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/LiftNode/Kelvo_ServerNode_LiftNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/LiftSpline/Kelvo_ServerNode_LiftSpline.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
typedef Kelvo_ServerNode_LiftSpline LiftSpline;
typedef Kelvo_ServerNode_LiftNode LiftNode;

// Splines crossed in one frame at the most: a spline's travel time comes from level data, and a tiny
// one would otherwise keep the frame's walk going for as long as the time divided by it.
constexpr u32 kuMaxSplinesAFrame = 256;

// Disabled splines are counted too, so the total is an upper limit on the different splines a walk
// can visit.
u32 CountLiftSplines()
{
	u32 uCount = 0;
	for (Kelvo_Hashed_List_It<LiftSpline> xIt(LiftSpline::s_xLiftSplineList); !xIt.Done(); xIt.Next())
		++uCount;
	return uCount;
}

// The first spline the arrival node lists that is an enabled lift spline leaving that node.
const LiftSpline* SplineLeaving(const LiftNode& rxNode)
{
	for (u32 i = 0; i < rxNode.GetNumberOfSplines(); ++i)
	{
		const LiftSpline* pxSpline = LiftSpline::FindLiftSpline(rxNode.m_puSplines[i]);
		// The source check leaves out listed splines that arrive at the node instead of leaving
		// it.
		if (pxSpline && !pxSpline->IsLinkDisabled() && pxSpline->m_uSourceNode == rxNode.GetGuid())
			return pxSpline;
	}
	return nullptr;
}
} // namespace

Kelvo_Hashed_List<Kelvo_ServerEntity_Lift> Kelvo_ServerEntity_Lift::s_xList(kuHashSize);

// Create can yield null, so the other methods test the body before using it.
Kelvo_ServerEntity_Lift::Kelvo_ServerEntity_Lift() : Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(-1)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetAssociatedEntityGuid(GetGuid());
}

// The base destructor runs afterwards and destroys the body.
Kelvo_ServerEntity_Lift::~Kelvo_ServerEntity_Lift() { s_xList.Remove(this); }

bool Kelvo_ServerEntity_Lift::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		if (!IsActive())
			SetActive(true, true);
		return true;
	case MSG_DEACTIVATE:
		if (IsActive())
			SetActive(false, true);
		return true;
	case MSG_START:
		// The just-started flag lets a lift leave the stop node it rests on: from progress 1 the
		// first step reaches that same node again and would otherwise end the run.
		m_uLiftFlags |= kuFlagRunning | kuFlagJustStarted;
		return true;
	case MSG_STOP:
		SetFlag(kuFlagRunning, false);
		return true;
	case MSG_REVERSE:
		m_uLiftFlags ^= kuFlagReversing;
		return true;
	case MSG_SET_OPTIONS:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_Lift_Options>())
		{
			// Each option has a set bit and, below it, a clear bit, which wins.
			const u32 uMask = pxData->m_uMask;
			const u32 auOptions[] = {kuFlagAutoReverse, kuFlagPauseOnCollide, kuFlagCollideEnv, kuFlagCollideStatic,
									 kuFlagCollideDynamic};
			u32 uSetBit = 0x80000000u;
			for (u32 uOption : auOptions)
			{
				// The pairs run down from bit 31: auto-reverse 31 and 30, pause 29 and 28, then
				// environment, static and dynamic. A mask of 0x60000000 has bits 30 and 29, so it
				// clears auto-reverse and sets pause; options with neither bit keep their value.
				if (uMask & (uSetBit >> 1))
					SetFlag(uOption, false);
				else if (uMask & uSetBit)
					SetFlag(uOption, true);
				uSetBit >>= 2;
			}
		}
		return true;
	case MSG_GOTO_NODE:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_Lift_GotoNode>())
			GotoNode(pxData->m_uNodeGuid);
		return true;
	default:
		return false;
	}
}

void Kelvo_ServerEntity_Lift::SetActive(bool bActive, bool bSendMessages)
{
	SetFlag(kuFlagActive, bActive);
	ShowAndUpdate(bActive, bSendMessages);
}

const LiftSpline* Kelvo_ServerEntity_Lift::GetNextSpline(const LiftSpline* pxSpline, bool bForward)
{
	if (!pxSpline)
		return nullptr;
	for (Kelvo_Hashed_List_It<LiftSpline> xIt(LiftSpline::s_xLiftSplineList); !xIt.Done(); xIt.Next())
	{
		const LiftSpline* pxNext = xIt.GetCurrent();
		if (pxNext->IsReadyToBeDestroyed() || pxNext->IsLinkDisabled())
			continue;
		// For a spline from node 5 to node 8, forward looks for a source of 8 and backward for a
		// target of 5.
		if (bForward ? pxNext->m_uSourceNode == pxSpline->m_uTargetNode : pxNext->m_uTargetNode == pxSpline->m_uSourceNode)
			return pxNext;
	}
	return nullptr;
}

// Each walk is bounded by the number of lift splines, so that a closed loop that does not hold the
// node ends.
void Kelvo_ServerEntity_Lift::GotoNode(u32 uGuid)
{
	// Stored before the search, so it is kept even when there is no current spline or neither walk
	// finds the node; the flags then stay as they are.
	m_uGotoNodeGuid = uGuid;
	const LiftSpline* pxCurrent = LiftSpline::FindLiftSpline(m_uSpline);
	if (!pxCurrent)
		return;
	if (uGuid == pxCurrent->m_uSourceNode)
	{
		if (m_fProgress <= 0.0f)
			SetFlag(kuFlagRunning, false);
		else
		{
			// Auto-reverse is switched off so that the end of the track cannot turn the lift away
			// from its goal.
			m_uLiftFlags |= kuFlagReversing | kuFlagRunning;
			SetFlag(kuFlagAutoReverse, false);
		}
		return;
	}
	if (uGuid == pxCurrent->m_uTargetNode)
	{
		if (m_fProgress >= 1.0f)
			SetFlag(kuFlagRunning, false);
		else
		{
			SetFlag(kuFlagRunning, true);
			m_uLiftFlags &= ~(kuFlagReversing | kuFlagAutoReverse);
		}
		return;
	}
	const u32 uBound = CountLiftSplines();
	const LiftSpline* pxSpline = pxCurrent;
	// The forward walk comes first, so on a loop that reaches the node both ways the lift goes
	// forward.
	for (u32 i = 0; i < uBound && (pxSpline = GetNextSpline(pxSpline, true)) != nullptr; ++i)
	{
		if (pxSpline->m_uTargetNode == uGuid)
		{
			SetFlag(kuFlagRunning, true);
			m_uLiftFlags &= ~(kuFlagReversing | kuFlagAutoReverse);
			return;
		}
	}
	pxSpline = pxCurrent;
	for (u32 i = 0; i < uBound && (pxSpline = GetNextSpline(pxSpline, false)) != nullptr; ++i)
	{
		if (pxSpline->m_uSourceNode == uGuid)
		{
			m_uLiftFlags |= kuFlagReversing | kuFlagRunning;
			SetFlag(kuFlagAutoReverse, false);
			return;
		}
	}
}

bool Kelvo_ServerEntity_Lift::UpdateLift(u32& ruSpline, f32& rfProgress, bool& rbReverse, bool bAutoReverse,
										 Kelvo_Vector_3& rxPos, Kelvo_Matrix_3x3& rxOri, u32 uGotoNodeGuid,
										 LiftNode** ppxNodeArrivedAt, bool bJustStarted)
{
	// Without a spline the pose stays as it came in and the caller is told to stop.
	const LiftSpline* pxSpline = LiftSpline::FindLiftSpline(ruSpline);
	if (!pxSpline)
		return true;
	f32 t = Kelvo_Timers::s_fGameTime;
	f32 D = pxSpline->m_fTotalTimeRequired;
	bool bFinish = false;
	// A spline of no travel time is crossed at once and the rest of the frame is lost.
	for (u32 uCrossed = 0; t > 0.0f && !bFinish && uCrossed < kuMaxSplinesAFrame; ++uCrossed)
	{
		rfProgress += D > 0.0f ? (rbReverse ? -t / D : t / D) : (rbReverse ? -1.0f : 2.0f);
		if (rbReverse ? rfProgress >= 0.0f : rfProgress <= 1.0f)
		{
			t = 0.0f;
			break;
		}
		// Turns the overshoot back into time. Forward at 0.9 on a 2 second spline, a 0.5 second
		// frame gives 1.15; the extra 0.15 is 0.3 seconds, left for the next spline.
		t = D > 0.0f ? (rbReverse ? -rfProgress : rfProgress - 1.0f) * D : 0.0f;
		rfProgress = rbReverse ? 0.0f : 1.0f;
		LiftNode* pxNode = LiftNode::FindLiftNode(rbReverse ? pxSpline->m_uSourceNode : pxSpline->m_uTargetNode);
		if (pxNode)
		{
			if (ppxNodeArrivedAt)
				*ppxNodeArrivedAt = pxNode;
			// The node the lift was sent to ends the run even on the first frame after a start.
			if ((pxNode->IsStopHere() && !bJustStarted) || pxNode->GetGuid() == uGotoNodeGuid)
				bFinish = true;
		}
		if (bFinish)
			break;
		const LiftSpline* pxNext = nullptr;
		// At a fork, forward travel follows the node's own list and backward travel the registry
		// order. An unknown node counts as the end of the track.
		if (pxNode)
			pxNext = rbReverse ? GetNextSpline(pxSpline, false) : SplineLeaving(*pxNode);
		if (pxNext)
		{
			pxSpline = pxNext;
			ruSpline = pxNext->GetGuid();
			D = pxNext->m_fTotalTimeRequired;
			// Arrival left the progress at 1 going forward or 0 in reverse; the shift makes it 0
			// or 1, the near end of the new spline.
			rfProgress += rbReverse ? 1.0f : -1.0f;
		}
		else if (bAutoReverse)
			rbReverse = !rbReverse;
		else
			bFinish = true;
	}
	Kelvo_Quat xOrientation = QuatFromMatrix(rxOri);
	pxSpline->GetPositionFromTime(rfProgress * D, rxPos, &xOrientation);
	rxOri = MatrixFromQuat(xOrientation);
	return bFinish;
}

bool Kelvo_ServerEntity_Lift::IsWayBlocked(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri) const
{
	// With no collide option, body or collision volume, the way counts as free.
	if (!HasFlag(kuFlagCollideEnv | kuFlagCollideStatic | kuFlagCollideDynamic) || !m_pxDynamicObject ||
		!m_pxDynamicObject->m_pxCollisionObject)
		return false;
	const Kelvo_Collision_Object& rxVolume = *m_pxDynamicObject->m_pxCollisionObject;
	const int iOwnHandle = m_pxDynamicObject->m_iRigidBodyHandle;
	// The environment option makes one placement query cover the other two options as well;
	// without it, the volume's bounding box is tested at the new pose.
	if (HasFlag(kuFlagCollideEnv))
		return !Kelvo_Physics_System::CanPlaceObjectAt(xPos, xOri, rxVolume, 4, iOwnHandle, 0xFFFF,
													   HasFlag(kuFlagCollideStatic), HasFlag(kuFlagCollideDynamic));
	Kelvo_AMatrix3x3 xAxes;
	xAxes.FromMat3(xOri);
	const Kelvo_OBB xBox(rxVolume.m_xBoundingBox, Kelvo_AVector3(xPos), xAxes);
	return (HasFlag(kuFlagCollideDynamic) && Kelvo_Physics_System::DoesOBBIntersectDynamicObjects(xBox, iOwnHandle)) ||
		   (HasFlag(kuFlagCollideStatic) && Kelvo_Physics_System::DoesOBBIntersectStaticObjects(xBox, iOwnHandle));
}

// The new pose is taken only when the way to it is free; a blocked lift waits, turns back or stops
// as its options say.
void Kelvo_ServerEntity_Lift::Update()
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetUseAsRestFrame(true);
	if (!HasFlag(kuFlagRunning))
		return;
	// UpdateLift changes these copies, so a blocked move is dropped with nothing to undo.
	Kelvo_Vector_3 xPos = GetPosition();
	Kelvo_Matrix_3x3 xOri = GetOrientation();
	u32 uSpline = m_uSpline;
	f32 fProgress = m_fProgress;
	bool bReverse = HasFlag(kuFlagReversing);
	LiftNode* pxArrivedAt = nullptr;
	bool bStop = UpdateLift(uSpline, fProgress, bReverse, HasFlag(kuFlagAutoReverse), xPos, xOri, m_uGotoNodeGuid,
							&pxArrivedAt, HasFlag(kuFlagJustStarted));
	SetFlag(kuFlagJustStarted, false);
	if (!IsWayBlocked(xPos, xOri))
	{
		SetFlag(kuFlagReversing, bReverse);
		m_uSpline = uSpline;
		m_fProgress = fProgress;
		SetPosition(xPos);
		SetOrientation(xOri);
		// Sent after the new pose is stored. If several nodes were passed in the frame, this is
		// the last of them.
		if (pxArrivedAt)
			pxArrivedAt->SendOnArrivalMessages();
	}
	else if (HasFlag(kuFlagPauseOnCollide))
		bStop = false;
	else if (HasFlag(kuFlagAutoReverse))
	{
		// Spline and progress are still those from before the step, so the lift turns back from
		// where it stands.
		m_uLiftFlags ^= kuFlagReversing;
		bStop = false;
	}
	else
		bStop = true;
	if (bStop)
	{
		// Forgetting the goal keeps an old order from ending a later run at that node.
		m_uGotoNodeGuid = NO_GUID;
		SetFlag(kuFlagRunning, false);
	}
}

void Kelvo_ServerEntity_Lift::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Kelvo_Message_PhysicalObject_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	FillClientUpdate(*pxMsg->GetPayloadToFill<Kelvo_Message_PhysicalObject_ClientUpdate>());
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Kelvo_ServerEntity_Lift::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion >> m_uLiftFlags >> m_fProgress >> m_uSpline;
	// Version 0 ends after the spline and version 1 after the goal node; fields a version lacks
	// keep their present values.
	if (uVersion >= 1)
		rxStream >> m_uGotoNodeGuid;
	if (uVersion >= 2)
	{
		s32 iProxy = 0;
		rxStream >> iProxy;
		// The read is checked first, since after a failure iProxy says nothing about the data. The
		// range is then checked before the cast to the enum.
		if (!rxStream.HasReadFailed() && (iProxy < COLLISION_PROXY_OBB || iProxy > COLLISION_PROXY_POLYGONAL))
		{
			Kelvo_LoadRefusal::Log("Lift of GUID %u refused: its collision proxy %d is not 0 to 3\n", GetGuid(), iProxy);
			rxStream.MarkReadFailed();
		}
		else if (m_pxDynamicObject)
			m_pxDynamicObject->SetCollisionProxy(COLLISION_PROXY(iProxy));
	}
	// Needs the loaded flags, as IsActive reads them; this brings visibility, updates and body
	// into line.
	if (!rxStream.HasReadFailed())
		SetActive(IsActive(), false);
}

void Kelvo_ServerEntity_Lift::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Kelvo_ServerEntity_Lift::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order must match ReadFromChunkStream. The whole flag word is written, so a running lift
	// is saved as running.
	rxStream << kuBlockVersion << m_uLiftFlags << m_fProgress << m_uSpline << m_uGotoNodeGuid
			 << s32(m_pxDynamicObject ? m_pxDynamicObject->GetCollisionProxy() : 0);
}
