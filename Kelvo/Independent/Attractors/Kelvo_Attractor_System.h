#pragma once
// Attractors: the level's climbing and hanging volumes. The system holds the compiled attractors with
// the loose-bound tree over them, the entity-relative attractors, the link table their link runs point
// into, and a list of both kinds by ID (32 buckets). A collection reports the enabled compiled
// attractors whose tree leaves meet a box, in the tree's order and without a further test, then the
// enabled entity-relative ones whose grown end-point box meets it, in array order. Message 140
// enables and disables attractors on the clients. The level's attractor chunk hands the system all
// of it at once; a reset empties it.
//
// Tests may hand it a table of compiled attractors without a tree (SetCompiledAttractors): such a
// table is collected in table order by its grown end-point boxes.
#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_EntityRelative.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"

class Kelvo_Bounding_Box;
class Kelvo_Message;

// The head of message 140's payload; m_uNumAttractorIDs identifiers follow it, 4 bytes each.
struct Kelvo_Message_AttractorFlags
{
	Kelvo_BE<u32> m_uFlagsToSet; // mask of the flag bits to change
	Kelvo_BE<u32> m_uFlags;		 // new values of those bits
	Kelvo_BE<u32> m_uNumAttractorIDs;
};
static_assert(sizeof(Kelvo_Message_AttractorFlags) == 12);

template <> struct Kelvo_Hashed_List_Key<Kelvo_Attractor_Compiled>
{
	static u32 Get(const Kelvo_Attractor_Compiled& rxAttractor) { return rxAttractor.m_uID; }
};

class Kelvo_Attractor_System
{
public:
	static constexpr u16 MSG_ATTRACTOR_FLAGS = 140;
	static constexpr u32 kuListBuckets = 32;

	typedef void (*CollectCallback)(void* pData, const Kelvo_Attractor_Compiled* pxAttractor);

	// The level's attractors as the attractor chunk reads them, handed to the system whole.
	struct LevelAttractors
	{
		std::vector<u32> m_auLinks;
		std::vector<Kelvo_Attractor_Compiled> m_axCompiled;
		std::vector<Kelvo_Attractor_EntityRelative> m_axRelative;
		Kelvo_LBAABB_Tree m_xTree; // over the compiled attractors
	};

	Kelvo_Attractor_System();

	// The system is reachable (s_pxInstance) from start-up to shutdown; a reset empties it.
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Message 140 sets the masked flag bits of each listed attractor (999 and unknown identifiers are
	// passed over). A payload shorter than its head and identifiers counts as none.
	void HandleMessage(const Kelvo_Message* pxMsg);

	// The compiled attractors, owned by whoever fills the table (tests); whatever the system held is
	// dropped.
	void SetCompiledAttractors(Kelvo_Attractor_Compiled* pxAttractors, u32 uCount);
	// The level's attractors; the link pointers point into its link table, whose buffer the system
	// keeps. The tree is taken over, leaving the given one empty.
	void TakeLevelAttractors(LevelAttractors& rxLevel);
	bool HoldsAttractors() const { return m_uNumCompiledAttractors != 0 || !m_axRelative.empty(); }
	u32 GetNumCompiledAttractors() const { return m_uNumCompiledAttractors; }
	Kelvo_Attractor_Compiled* GetCompiledAttractors() const { return m_pxCompiledAttractors; }
	u32 GetNumRelativeAttractors() const { return u32(m_axRelative.size()); }
	Kelvo_Attractor_EntityRelative* GetRelativeAttractors() { return m_axRelative.data(); }
	const Kelvo_LBAABB_Tree& GetTree() const { return m_xTree; }
	// The attractor of either kind with the ID; none for 999 or an ID the system lacks.
	Kelvo_Attractor_Compiled* FindCompiledAttractor(u32 uID) const;
	// Calls back with every enabled compiled attractor whose tree leaf meets the box, then with every
	// enabled entity-relative attractor whose parent is found and whose grown box meets it.
	void CollectAttractors(const Kelvo_Bounding_Box& xBox, CollectCallback pfnCallback, void* pData);

	static Kelvo_Attractor_System* s_pxInstance; // null outside start-up and shutdown

private:
	void Empty();
	void ListAttractors();
	static void CollectAttractorsBBCallback(u32 uIndex);

	Kelvo_Attractor_Compiled* m_pxCompiledAttractors = nullptr;
	u32 m_uNumCompiledAttractors = 0;
	bool m_bHasTree = false;
	std::vector<u32> m_auLevelLinks;
	std::vector<Kelvo_Attractor_Compiled> m_axLevelAttractors;
	std::vector<Kelvo_Attractor_EntityRelative> m_axRelative;
	Kelvo_LBAABB_Tree m_xTree;
	Kelvo_Hashed_List<Kelvo_Attractor_Compiled> m_xAttractorList;
	CollectCallback m_pfnCallback = nullptr;
	void* m_pCallbackData = nullptr;

	static Kelvo_Attractor_System* s_pxHandlerForCallback;
};
