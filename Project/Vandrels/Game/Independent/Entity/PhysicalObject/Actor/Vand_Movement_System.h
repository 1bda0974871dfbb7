#pragma once
// The per-actor state machine of moves, owned by its client actor. It keeps the registry of the
// actor's moves by ID (the first move registered under an ID keeps it) and owns every move made
// against it; the initial moves, tested newest first while no move runs; and at most one current
// move, updated once a frame, whose place, facing and velocity it publishes for the actor. Moves start
// and abort on messages 0x8034 and 0x8035; one that arrives while the current move updates is kept
// (the last of them, copied) and handled straight after. Each frame it caches up to 16 of the level's
// attractors around the owner's body for the moves' queries.
//
// Update, HandleMessage, AbortCurrentMove and Reset are virtual so that a test can stand in for the
// system under an actor.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Attractor_Compiled;
class Kelvo_Message;

class Vand_Movement_System
{
public:
	static constexpr u32 kuMaxCachedAttractors = 16;
	static constexpr u32 kuNoGuid = 999;
	// The box around the owner's body that attractors are collected in is grown by this on every side.
	static constexpr f32 kfAttractorBoxGrowth = 1.0f;

	typedef bool (*FilterCallback)(const Kelvo_Attractor_Compiled*);
	typedef int (*CompareCallback)(const void*, const void*);

	explicit Vand_Movement_System(Vand_ClientEntity_Actor* pxOwner = nullptr);
	// Deletes every move made against the system and the deferred message.
	virtual ~Vand_Movement_System();
	Vand_Movement_System(const Vand_Movement_System&) = delete;
	Vand_Movement_System& operator=(const Vand_Movement_System&) = delete;

	// From the move's constructor: the system takes the move, and files it under its ID unless the ID
	// is taken or the registry is being walked.
	void AddMove(Vand_Move* pxMove);
	// Tested before the initial moves added earlier.
	void AddInitialMove(Vand_Move* pxMove);
	Vand_Move* GetMove(u32 uID) const;
	// Every move made against the system, in the order they were made (a duplicate ID included).
	u32 GetNumOwnedMoves() const { return u32(m_apxOwnedMoves.size()); }
	Vand_Move* GetOwnedMove(u32 i) const { return i < m_apxOwnedMoves.size() ? m_apxOwnedMoves[i] : nullptr; }

	virtual void Update();
	// Whether the message was a move's start or abort (handled, deferred or ignored as the system's own).
	virtual bool HandleMessage(const Kelvo_Message* pxMsg);
	// Whether a move was aborted: unforced, the current move must agree.
	virtual bool AbortCurrentMove(bool bForce);
	virtual void Reset();

	Vand_ClientEntity_Actor* GetOwner() const { return m_pxOwner; }
	u32 GetOwnerGuid() const;
	Vand_Move* GetCurrentMove() const { return m_pxCurrentMove; }
	bool IsMoveInProgress() const { return m_pxCurrentMove != nullptr; }
	const Kelvo_Vector_3& GetMovePosition() const { return m_xMovePosition; }
	const Kelvo_Matrix_3x3& GetMoveOrientation() const { return m_xMoveOrientation; }
	const Kelvo_Vector_3& GetMoveVelocity() const { return m_xMoveVelocity; }

	// Where the owner's root will be after playing its table entry uAnimID for fEndTime from the start
	// place and facing; the start place when the animation, the skin or its root motion is missing.
	void GetAnimEndPosition(Kelvo_Vector_3& xEndPos, u32 uAnimID, const Kelvo_Vector_3& xStartPos,
							const Kelvo_Matrix_3x3& xOrientation, f32 fEndTime) const;
	// The cached attractors of the type that pass the filter, moved to the front of the cache (the
	// first match only without a comparer; sorted stably with one). The cache's start and the count are
	// written in every case.
	bool GetCachedAttractors(u32 uTypeHash, FilterCallback pfnFilterCallback, CompareCallback pfnCompareCallback,
							 const Kelvo_Attractor_Compiled*** pppxAttractors, u32* puAttractorCount);
	const Kelvo_Attractor_Compiled* GetBestCachedAttractor(u32 uTypeHash, FilterCallback pfnFilterCallback,
														   CompareCallback pfnCompareCallback);
	u32 GetNumCachedAttractors() const { return m_uNumCachedAttractors; }
	const Kelvo_Attractor_Compiled* GetCachedAttractor(u32 i) const
	{
		return i < m_uNumCachedAttractors ? m_apxCachedAttractors[i] : nullptr;
	}

	// The actor a query runs for, while the filter and compare callbacks run.
	static Vand_ClientEntity_Actor* GetCallbackActor() { return g_pxActorForCallback; }
	static void _AttractorMove_CacheCallback(void* pData, const Kelvo_Attractor_Compiled* pxAttractor);
	// The class name of a move ID, "Unknown move" for others.
	static const char* GetMoveNameFromHash(u32 uID);

	Kelvo_List<Vand_Move> m_xInitialMoveList;
	Kelvo_TemplateHashTree<Vand_Move*> m_xMasterMoveTree;
	Vand_ClientEntity_Actor* m_pxOwner;
	Vand_Move* m_pxCurrentMove = nullptr;
	Kelvo_Vector_3 m_xMovePosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xMoveVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xMoveOrientation = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	bool m_bUpdatingCurrentMove = false;
	Kelvo_Message* m_pxPendingMoveMessage = nullptr; // owned, with its own copy of the payload
	u32 m_uNumCachedAttractors = 0;
	const Kelvo_Attractor_Compiled* m_apxCachedAttractors[kuMaxCachedAttractors] = {};

private:
	void DestroyPendingMessage();
	// The current move started from a message or as an initial move: its pose taken, no velocity.
	void MakeCurrent(Vand_Move* pxMove);

	std::vector<Vand_Move*> m_apxOwnedMoves; // every move made against the system

	static Vand_ClientEntity_Actor* g_pxActorForCallback;
};
