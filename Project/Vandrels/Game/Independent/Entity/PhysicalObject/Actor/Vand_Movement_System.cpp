/*
 * Chooses an actor's move, steps it each frame and publishes its pose. Update refreshes the
 * attractor cache, steps the current move, delivers a message held back during that step, and
 * turns to the initial moves only when no move is left. HandleMessage starts and aborts moves on
 * request; both routes go through MakeCurrent, so a pose is published at the moment of the start.
 * The attractor queries reorder the same cache that Update fills, so a returned list holds only
 * until the next query or refresh.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

#include <algorithm>
#include <cstdlib>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Box.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Vand_ClientEntity_Actor* Vand_Movement_System::g_pxActorForCallback = nullptr;

namespace
{
const Kelvo_RGBA dbg_xDebugInfoColour(0.0f, 0.0f, 1.0f, 1.0f);
const Kelvo_RGBA kxAttractorBoxColour(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

Vand_Movement_System::Vand_Movement_System(Vand_ClientEntity_Actor* pxOwner) : m_pxOwner(pxOwner) {}

Vand_Movement_System::~Vand_Movement_System()
{
	DestroyPendingMessage();
	// Only a borrowed pointer. The moves are deleted through the owned list, which AddMove keeps
	// free of duplicates, so each is deleted once.
	m_pxCurrentMove = nullptr;
	for (Vand_Move* pxMove : m_apxOwnedMoves)
		delete pxMove;
}

void Vand_Movement_System::DestroyPendingMessage()
{
	if (!m_pxPendingMoveMessage)
		return;
	Kelvo_Network::DestroyMessage(m_pxPendingMoveMessage);
	m_pxPendingMoveMessage = nullptr;
}

void Vand_Movement_System::AddMove(Vand_Move* pxMove)
{
	if (!pxMove)
		return;
	// Owned whether filed or not, so that a move whose ID is taken is still deleted.
	if (std::find(m_apxOwnedMoves.begin(), m_apxOwnedMoves.end(), pxMove) == m_apxOwnedMoves.end())
		m_apxOwnedMoves.push_back(pxMove);
	if (m_xMasterMoveTree.GetDataByHash(pxMove->m_uHash, true))
		return;
	m_xMasterMoveTree.Add(pxMove->m_uHash, pxMove);
}

void Vand_Movement_System::AddInitialMove(Vand_Move* pxMove)
{
	if (pxMove)
		m_xInitialMoveList.AddHead(pxMove);
}

Vand_Move* Vand_Movement_System::GetMove(u32 uID) const
{
	Vand_Move* const* ppxMove = m_xMasterMoveTree.GetDataByHash(uID, true);
	return ppxMove ? *ppxMove : nullptr;
}

u32 Vand_Movement_System::GetOwnerGuid() const { return m_pxOwner ? m_pxOwner->GetGuid() : kuNoGuid; }

// The pose is taken at once so that readers do not see the former move's place after the change;
// the velocity stays zero until Update next asks the move for it.
void Vand_Movement_System::MakeCurrent(Vand_Move* pxMove)
{
	pxMove->GetPosition(m_xMovePosition);
	pxMove->GetOrient(m_xMoveOrientation);
	m_pxCurrentMove = pxMove;
	m_xMoveVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
}

void Vand_Movement_System::Update()
{
	if (m_pxOwner && m_pxOwner->m_pxDynamicObject)
	{
		Kelvo_Bounding_Box xBox = m_pxOwner->m_pxDynamicObject->GetBoundingBox();
		xBox.Grow(kfAttractorBoxGrowth);
		Vand_DebugInfo_Box::Create(xBox, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), kxAttractorBoxColour, 0.0f, 0);
		// Emptied before collecting because the callback appends at this count; without an
		// attractor system the cache stays empty.
		m_uNumCachedAttractors = 0;
		if (Kelvo_Attractor_System::s_pxInstance)
			Kelvo_Attractor_System::s_pxInstance->CollectAttractors(xBox, _AttractorMove_CacheCallback, this);
	}
	if (!m_pxOwner)
		return;
	// An actor barred from moves loses the deferred message along with the running move, so an old
	// start cannot fire once moves are allowed again.
	if (!m_pxOwner->CanCurrentlyUseMoves())
	{
		if (m_pxCurrentMove)
			m_pxCurrentMove->Abort();
		m_pxCurrentMove = nullptr;
		DestroyPendingMessage();
		return;
	}
	// HandleMessage reads this flag and puts aside a start or abort sent from inside the move's
	// own Update. Handled there, its change to m_pxCurrentMove would be overwritten by the
	// assignment below.
	m_bUpdatingCurrentMove = true;
	// Whatever the move returns becomes current without passing through MakeCurrent. Null leaves
	// the actor free, and a deferred start or an initial move can then take over in the same
	// frame.
	if (m_pxCurrentMove)
		m_pxCurrentMove = m_pxCurrentMove->Update();
	m_bUpdatingCurrentMove = false;
	if (Kelvo_Message* pxPending = m_pxPendingMoveMessage)
	{
		// Detached from the member before delivery, so the copy is destroyed exactly once, here,
		// whatever the handler does to the member.
		m_pxPendingMoveMessage = nullptr;
		HandleMessage(pxPending);
		Kelvo_Network::DestroyMessage(pxPending);
	}
	if (m_pxCurrentMove)
	{
		m_pxCurrentMove->GetPosition(m_xMovePosition);
		m_pxCurrentMove->GetOrient(m_xMoveOrientation);
		m_pxCurrentMove->GetVelocity(m_xMoveVelocity);
		return;
	}
	if (Vand_Game_Core::IsPaused())
		return;
	Vand_Move* pxChosen = nullptr;
	for (const Kelvo_List<Vand_Move>::Node* pxNode = m_xInitialMoveList.GetHead(); pxNode && !pxChosen;
		 pxNode = pxNode->m_pxNext)
		if (pxNode->m_pxObject->ShouldStart(nullptr))
			pxChosen = pxNode->m_pxObject;
	if (!pxChosen)
		return;
	if (pxChosen->Start(nullptr))
	{
		pxChosen->SendStartMsg();
		MakeCurrent(pxChosen);
	}
	else
	{
		// Start can fail partway, as Vand_Move_Use does when its object is missing after the base
		// has started, so the move is aborted and not merely dropped. No start message has been
		// sent at this point.
		pxChosen->Abort();
		m_pxCurrentMove = nullptr;
	}
}

// Every check that can refuse a known move comes before the running move is aborted, so a start
// that fails its size or ShouldStart test leaves that move alone. Only a failure of Start itself,
// after the abort, costs the actor its old move without giving it the new one.
bool Vand_Movement_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!m_pxOwner || !pxMsg)
		return false;
	const u16 usID = pxMsg->GetMsgID();
	if (usID != Vand_Move::MSG_MOVE_START && usID != Vand_Move::MSG_MOVE_ABORT)
		return false;
	// A payload too short for its record counts as no message.
	const Vand_Msg_Move* pxHead = pxMsg->GetPayload<Vand_Msg_Move>();
	if (!pxHead || (u32(pxHead->m_uMsgFlags) & Vand_Msg_Move::kuFromPlayerSystem))
		return true;
	if (m_bUpdatingCurrentMove)
	{
		// Copied with its payload: the message offered here is destroyed once delivered.
		DestroyPendingMessage();
		m_pxPendingMoveMessage = Kelvo_Network::DuplicateMessage(pxMsg, false);
		return true;
	}
	if (usID == Vand_Move::MSG_MOVE_ABORT)
	{
		if (m_pxCurrentMove)
			m_pxCurrentMove->Abort();
		m_pxCurrentMove = nullptr;
		return true;
	}
	const Vand_Msg_Move_Start* pxStart = pxMsg->GetPayload<Vand_Msg_Move_Start>();
	if (!pxStart || !m_pxOwner->CanCurrentlyUseMoves())
		return true;
	Vand_Move* pxMove = GetMove(pxStart->m_uID);
	// The common start record is known to fit, but a move may read a longer one, as Vand_Move_Use
	// does through a static_cast. The size test therefore stands before ShouldStart, and the ||
	// skips that call when the payload is too short.
	if (pxMove && (!pxMsg->HasPayloadOf(pxMove->GetStartMsgSize()) || !pxMove->ShouldStart(pxStart)))
		return true;
	if (m_pxCurrentMove)
	{
		// kuForceAbort overrides a current move that refuses to end. A start with an unregistered
		// ID passes here too: it ends the current move and puts nothing in its place.
		if (!(u32(pxStart->m_uStartFlags) & Vand_Msg_Move_Start::kuForceAbort) && !m_pxCurrentMove->CanBeAborted())
			return true;
		m_pxCurrentMove->Abort();
		// The aborted move stays current only while the started one reads it as the one it replaces.
		if (!pxMove)
			m_pxCurrentMove = nullptr;
	}
	if (!pxMove)
		return true;
	if (pxMove->Start(pxStart))
		MakeCurrent(pxMove);
	else
	{
		pxMove->Abort();
		m_pxCurrentMove = nullptr;
	}
	return true;
}

bool Vand_Movement_System::AbortCurrentMove(bool bForce)
{
	if (!m_pxCurrentMove || (!bForce && !m_pxCurrentMove->CanBeAborted()))
		return false;
	m_pxCurrentMove->Abort();
	m_pxCurrentMove = nullptr;
	return true;
}

// Aborts without asking CanBeAborted. The pending message and the last published pose stay as they
// are.
void Vand_Movement_System::Reset()
{
	if (!m_pxCurrentMove)
		return;
	m_pxCurrentMove->Abort();
	m_pxCurrentMove = nullptr;
}

void Vand_Movement_System::GetAnimEndPosition(Kelvo_Vector_3& xEndPos, u32 uAnimID, const Kelvo_Vector_3& xStartPos,
											  const Kelvo_Matrix_3x3& xOrientation, f32 fEndTime) const
{
	// Written first so that each early return leaves the start place as the answer.
	xEndPos = xStartPos;
	if (!m_pxOwner)
		return;
	u32 uAnimHash = Kelvo_AnimTable::kuNoAnimation;
	if (const Kelvo_AnimTable* pxTable = m_pxOwner->m_pxAnimTable)
	{
		const u32 uPage = m_pxOwner->GetCurrentAnimTablePage();
		if (uPage < pxTable->m_uNoOfWeaponStates && uAnimID < pxTable->m_uNoOfPrimaryStates &&
			pxTable->m_uNoOfSecondaryStates != 0)
		{
			// A page the table holds no hashes for gives no end position.
			const u64 uEntry = u64(uAnimID) * pxTable->m_uNoOfSecondaryStates;
			// The entry is the first secondary state in the animation's row: animation 3 with 4
			// secondary states is entry 12. The product is 64 bits wide so that large factors
			// cannot wrap round to a valid index.
			if (uPage >= Kelvo_AnimTable::kuMaxPages || uEntry >= pxTable->m_appuAnimIDs[uPage].size())
				return;
			uAnimHash = pxTable->m_appuAnimIDs[uPage][uEntry];
		}
	}
	const Kelvo_Hierarchy_Anim* pxClip = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(uAnimHash);
	const Kelvo_Animation* pxModel = m_pxOwner->GetModelAnimation();
	const Kelvo_Hierarchy_Skin* pxSkin = pxModel ? pxModel->GetSkin() : nullptr;
	Kelvo_Vector_3 xOffset;
	if (!pxClip || !pxSkin || !pxClip->GetMovementOffset(pxSkin, fEndTime, &xOffset, nullptr, false))
		return;
	// The clip's offset is relative to the facing, so it is turned by the orientation before it is
	// added.
	xEndPos = xStartPos + xOffset * xOrientation;
}

void Vand_Movement_System::_AttractorMove_CacheCallback(void* pData, const Kelvo_Attractor_Compiled* pxAttractor)
{
	auto* pxSystem = static_cast<Vand_Movement_System*>(pData);
	// Once the cache is full, further attractors are dropped in the order they are reported,
	// however near they are.
	if (pxSystem->m_uNumCachedAttractors >= kuMaxCachedAttractors)
		return;
	pxSystem->m_apxCachedAttractors[pxSystem->m_uNumCachedAttractors++] = pxAttractor;
	Vand_DebugInfo_Line::Create(pxAttractor->m_axNodes[0].m_xPosition, pxAttractor->m_axNodes[1].m_xPosition,
								dbg_xDebugInfoColour, 0.0f, 0);
}

bool Vand_Movement_System::GetCachedAttractors(u32 uTypeHash, FilterCallback pfnFilterCallback,
											   CompareCallback pfnCompareCallback,
											   const Kelvo_Attractor_Compiled*** pppxAttractors, u32* puAttractorCount)
{
	// The callbacks have no actor parameter and read it through GetCallbackActor. The pointer is
	// static and is cleared at the end of the query, so a callback must not start another query.
	g_pxActorForCallback = m_pxOwner;
	u32 uCount = 0;
	for (u32 i = 0; i < m_uNumCachedAttractors; ++i)
	{
		const Kelvo_Attractor_Compiled* pxAttractor = m_apxCachedAttractors[i];
		if (pxAttractor->m_xType != uTypeHash || (pfnFilterCallback && !pfnFilterCallback(pxAttractor)))
			continue;
		// Matches are swapped to the front and the others stay in the cache for later queries. If
		// the second and fourth of a, b, c, d match, the order becomes b, a, c, d and then b, d,
		// c, a.
		std::swap(m_apxCachedAttractors[i], m_apxCachedAttractors[uCount]);
		++uCount;
		if (!pfnCompareCallback)
			break;
	}
	if (pppxAttractors)
		*pppxAttractors = m_apxCachedAttractors;
	if (puAttractorCount)
		*puAttractorCount = uCount;
	// A stable sort: attractors the comparator finds equal keep their cache order.
	if (uCount && pfnCompareCallback)
		std::stable_sort(m_apxCachedAttractors, m_apxCachedAttractors + uCount,
						 [pfnCompareCallback](const Kelvo_Attractor_Compiled* pxA, const Kelvo_Attractor_Compiled* pxB) {
							 // The comparer has the qsort form and expects pointers to the
							 // elements, hence the addresses of the two parameters. A negative
							 // result puts the first one earlier.
							 return pfnCompareCallback(&pxA, &pxB) < 0;
						 });
	g_pxActorForCallback = nullptr;
	return uCount != 0;
}

// With a comparer, element 0 is the one sorted lowest; without one, it is the first match in cache
// order.
const Kelvo_Attractor_Compiled* Vand_Movement_System::GetBestCachedAttractor(u32 uTypeHash,
																			 FilterCallback pfnFilterCallback,
																			 CompareCallback pfnCompareCallback)
{
	const Kelvo_Attractor_Compiled** ppxFound = nullptr;
	u32 uCount = 0;
	return GetCachedAttractors(uTypeHash, pfnFilterCallback, pfnCompareCallback, &ppxFound, &uCount) ? ppxFound[0]
																									 : nullptr;
}
