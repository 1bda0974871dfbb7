#pragma once
// Attractors: the level's climbing and hanging volumes. The system holds the table of compiled
// attractors, which message 140 enables and disables on the clients, answers lookups by ID and
// reports the enabled attractors that may meet a box (in table order) to a collector. The spatial
// tree and the entity-relative attractors come with the AI's attractors; the level's attractor chunk
// hands the system its compiled attractors and their link table to keep.
#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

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

class Kelvo_Attractor_System
{
public:
	static constexpr u16 MSG_ATTRACTOR_FLAGS = 140;

	typedef void (*CollectCallback)(void* pData, const Kelvo_Attractor_Compiled* pxAttractor);

	// The system is reachable (s_pxInstance) from start-up to shutdown; a reset empties its table.
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Message 140 sets the masked flag bits of each listed attractor (999 and unknown identifiers are
	// passed over). A payload shorter than its head and identifiers counts as none.
	void HandleMessage(const Kelvo_Message* pxMsg);

	// The compiled attractors, owned by whoever fills the table (tests); the level's it keeps dropped.
	void SetCompiledAttractors(Kelvo_Attractor_Compiled* pxAttractors, u32 uCount);
	// The level's compiled attractors and the link table their link pointers point into, kept by the
	// system until the next reset or table.
	void TakeLevelAttractors(std::vector<u32>&& auLinks, std::vector<Kelvo_Attractor_Compiled>&& axAttractors);
	u32 GetNumCompiledAttractors() const { return m_uNumCompiledAttractors; }
	// The attractor with the ID; none for 999 or an ID the table lacks.
	Kelvo_Attractor_Compiled* FindCompiledAttractor(u32 uID) const;
	// Calls back, in table order, with every enabled attractor whose grown end-point box meets the box.
	void CollectAttractors(const Kelvo_Bounding_Box& xBox, CollectCallback pfnCallback, void* pData) const;

	static Kelvo_Attractor_System* s_pxInstance; // null outside start-up and shutdown

private:
	Kelvo_Attractor_Compiled* m_pxCompiledAttractors = nullptr;
	u32 m_uNumCompiledAttractors = 0;
	std::vector<u32> m_auLevelLinks;
	std::vector<Kelvo_Attractor_Compiled> m_axLevelAttractors;
};
