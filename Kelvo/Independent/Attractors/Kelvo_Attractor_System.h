#pragma once
// Attractors: compiled and entity-relative. Here the compiled attractors' identifiers and flag words,
// which message 140 changes on the clients; the attractor volumes and their collection by bounding box
// come with the attractor system itself, which fills the table from the level.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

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

	struct CompiledAttractor
	{
		u32 m_uID;
		u32 m_uFlags;
	};

	// The system is reachable (s_pxInstance) from start-up to shutdown; a reset empties its table.
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Message 140 sets the masked flag bits of each listed attractor (999 and unknown identifiers are
	// passed over). A payload shorter than its head and identifiers counts as none.
	void HandleMessage(const Kelvo_Message* pxMsg);

	// The compiled attractors, owned by whoever fills the table (the level; tests).
	void SetCompiledAttractors(CompiledAttractor* pxAttractors, u32 uCount);
	CompiledAttractor* FindCompiledAttractor(u32 uID) const;

	static Kelvo_Attractor_System* s_pxInstance; // null outside start-up and shutdown

private:
	CompiledAttractor* m_pxCompiledAttractors = nullptr;
	u32 m_uNumCompiledAttractors = 0;
};
