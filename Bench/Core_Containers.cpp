// The containers under the entity update: GUID lookups and walks of the hashed lists, ordered walks
// of the classified lists, filing and unfiling entities, and the pools' take-and-give-back.
#include <benchmark/benchmark.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"

namespace
{
// The list templates need no base class here, only this type with its GetGuid and
// GetClassification. The lists are given addresses of Entity objects, so an entity has to stay
// where it is for as long as a list refers to it.
struct Entity
{
	u32 m_uGuid;
	u16 m_usClassification;
	u32 m_uCounter;
	u32 GetGuid() const { return m_uGuid; }
	u16 GetClassification() const { return m_usClassification; }
};

// A level's worth of entities: GUIDs counting up from the run-time range, 60 classifications.
std::vector<Entity> MakeEntities(size_t uCount)
{
	std::vector<Entity> xEntities(uCount);
	// Index 0 gets GUID 200000 and classification 1, index 59 gets classification 60, and index 60
	// starts again at 1. With 1000 entities, classifications 1 to 40 hold 17 each and 41 to 60
	// hold 16.
	for (size_t i = 0; i < uCount; ++i)
		xEntities[i] = Entity{static_cast<u32>(200000 + i), static_cast<u16>(i % 60 + 1), 0};
	return xEntities;
}

void BM_HashedList_Find(benchmark::State& rxState)
{
	std::vector<Entity> xEntities = MakeEntities(static_cast<size_t>(rxState.range(0)));
	Kelvo_Hashed_List<Entity> xList(32);
	for (Entity& rx : xEntities)
		xList.Add(&rx);
	u32 uNext = 0;
	for (auto _ : rxState)
	{
		benchmark::DoNotOptimize(xList.Find(xEntities[uNext].m_uGuid));
		// The stride of 97 shares no factor with 100 or 1000, so every entity is looked up once
		// before any repeats: 0, 97, 94, 91 and so on for 100. A count that is a multiple of 97
		// would shrink the cycle.
		uNext = (uNext + 97) % xEntities.size();
	}
}
BENCHMARK(BM_HashedList_Find)->Arg(100)->Arg(1000);

void BM_HashedList_Walk(benchmark::State& rxState)
{
	std::vector<Entity> xEntities = MakeEntities(static_cast<size_t>(rxState.range(0)));
	Kelvo_Hashed_List<Entity> xList(32);
	for (Entity& rx : xEntities)
		xList.Add(&rx);
	for (auto _ : rxState)
	{
		for (Kelvo_Hashed_List_It<Entity> xIt(xList); !xIt.Done(); xIt.Next())
			++xIt.GetCurrent()->m_uCounter;
	}
	rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}
BENCHMARK(BM_HashedList_Walk)->Arg(100)->Arg(1000);

void BM_ClassifiedList_Walk(benchmark::State& rxState)
{
	// The system is started before the list exists, and the inner braces end the list's life
	// before Shutdown. Keep that scope when editing.
	Kelvo_ClassifiedList_System::Initialise();
	{
		std::vector<Entity> xEntities = MakeEntities(static_cast<size_t>(rxState.range(0)));
		Kelvo_Classified_List<Entity> xList;
		for (Entity& rx : xEntities)
			xList.Add(&rx);
		for (auto _ : rxState)
		{
			for (Kelvo_Classified_List_It<Entity> xIt(xList); !xIt.Done(); xIt.Next())
				++xIt.GetCurrent()->m_uCounter;
		}
		rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
	}
	Kelvo_ClassifiedList_System::Shutdown();
}
BENCHMARK(BM_ClassifiedList_Walk)->Arg(100)->Arg(1000);

// An entity born and destroyed: filed in a combined registry's two halves, sorted in, taken out.
void BM_Lists_FileAndUnfile(benchmark::State& rxState)
{
	Kelvo_ClassifiedList_System::Initialise();
	{
		std::vector<Entity> xEntities = MakeEntities(1000);
		Kelvo_Hashed_List<Entity> xHashed(32);
		Kelvo_Classified_List<Entity> xClassified;
		// Entity 0 is left out, so the lists start with the other 999 and each iteration leaves
		// them as it found them.
		for (size_t i = 1; i < xEntities.size(); ++i)
		{
			xHashed.Add(&xEntities[i]);
			xClassified.Add(&xEntities[i]);
		}
		for (auto _ : rxState)
		{
			xHashed.Add(&xEntities[0]);
			xClassified.Add(&xEntities[0]);
			// Called between Add and Remove so that the sorting in is part of the measured cost.
			xClassified.FileUnclassified();
			xClassified.Remove(&xEntities[0]);
			xHashed.Remove(&xEntities[0]);
		}
	}
	Kelvo_ClassifiedList_System::Shutdown();
}
BENCHMARK(BM_Lists_FileAndUnfile);

// Take a burst of elements and give them all back, as a physics step does with its contacts.
void BM_ResizingMempool_AllocFree(benchmark::State& rxState)
{
	Kelvo_ResizingMempool xPool(256, 64);
	std::vector<void*> xTaken(static_cast<size_t>(rxState.range(0)));
	// One element stays taken for the whole run, so the last Free of a burst never leaves the pool
	// with nothing in use.
	void* pKeep = xPool.Allocate();
	for (auto _ : rxState)
	{
		for (void*& rp : xTaken)
			rp = xPool.Allocate();
		// Elements go back in the order they were taken, not in reverse.
		for (void* p : xTaken)
			xPool.Free(p);
	}
	xPool.Free(pKeep);
	rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}
BENCHMARK(BM_ResizingMempool_AllocFree)->Arg(16)->Arg(255)->Arg(1024);

void BM_Mempool_AllocFree(benchmark::State& rxState)
{
	Kelvo_Mempool xPool(64, 1000);
	std::vector<void*> xTaken(static_cast<size_t>(rxState.range(0)));
	for (auto _ : rxState)
	{
		for (void*& rp : xTaken)
			rp = xPool.Allocate();
		for (void* p : xTaken)
			xPool.Free(p);
	}
	// One item is an Allocate together with its Free.
	rxState.SetItemsProcessed(rxState.iterations() * rxState.range(0));
}
BENCHMARK(BM_Mempool_AllocFree)->Arg(16)->Arg(1000);
}

BENCHMARK_MAIN();
