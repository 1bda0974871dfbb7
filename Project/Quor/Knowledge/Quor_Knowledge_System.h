#pragma once
// The root of the knowledge systems, which own a brain's senses. It holds what every sense of every
// brain shares: the pool of knowledge records, in pages of s_iMempoolPageSize, which the AI system
// makes at start-up and frees at shutdown, and the counter of record IDs (the first record gets 1;
// never reset).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ResizingMempool;

template <class T> class Quor_Knowledge_System
{
public:
	static constexpr s32 s_iMempoolPageSize = 8;

	virtual ~Quor_Knowledge_System() = default;

	// Makes the pool unless it exists; frees it and every record in it.
	static void CreateKnowledgeMempool();
	static void DestroyKnowledgeMempool();
	// A record from the pool, cleared, with the next ID; null when there is no pool or no record.
	static T* NewKnowledge();
	// Gives a record back to the pool; null does nothing.
	static void DeleteKnowledge(T* pxKnowledge);

	static u32 s_uCurrentKnowledgeID;
	static Kelvo_ResizingMempool* s_pxKnowledgeMempool;
};

struct Quor_Knowledge;
extern template class Quor_Knowledge_System<Quor_Knowledge>;
