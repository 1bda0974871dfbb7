/*
 * Owns the loaded animation tables in a store keyed by name hash: AddNewTable creates them,
 * GetTable looks them up, and Reset, Shutdown or the handler's destructor frees them.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"

#include <new>

Kelvo_AnimTable_Handler Kelvo_AnimTable_System::s_xHandler;

Kelvo_AnimTable* Kelvo_AnimTable_Handler::AddNewTable(u32 uHash, u32 uPrimaryStates, u32 uSecondaryStates)
{
	// This lookup leaves out chained stores, which GetTable includes, so a hash found only in a
	// chained store can still be added.
	if (m_xLoadedTables.IsTraversalInProgress() || m_xLoadedTables.GetDataByHash(uHash, false) ||
		!Kelvo_AnimTable::GridFits(uPrimaryStates, uSecondaryStates))
		return nullptr;
	auto* pxTable = new (std::nothrow) Kelvo_AnimTable(uHash, uPrimaryStates, uSecondaryStates);
	if (pxTable && !m_xLoadedTables.Add(uHash, pxTable))
	{
		// A table the store did not take has no other owner.
		delete pxTable;
		return nullptr;
	}
	return pxTable;
}

Kelvo_AnimTable* Kelvo_AnimTable_Handler::GetTable(u32 uHash) const
{
	Kelvo_AnimTable* const* ppxTable = m_xLoadedTables.GetDataByHash(uHash, true);
	return ppxTable ? *ppxTable : nullptr;
}

void Kelvo_AnimTable_Handler::ReleaseAll()
{
	m_xLoadedTables.Traverse([](u32, Kelvo_AnimTable** ppxTable) { delete *ppxTable; });
	// The entries still point at the deleted tables, so they are dropped at once.
	m_xLoadedTables.Reset();
}

void Kelvo_AnimTable_System::Initialise() {}
void Kelvo_AnimTable_System::Reset() { s_xHandler.ReleaseAll(); }
void Kelvo_AnimTable_System::Shutdown() { s_xHandler.ReleaseAll(); }

u32 Kelvo_AnimTable_System::ConvertHashToAnimState(u32 uHash)
{
	const s32 iPage = Project_ConvertHashToAnimState(uHash);
	return iPage == -1 ? 0u : u32(iPage);
}
