/*
 * Combines a list of condition variables into one show or hide answer. The forced hiding is tested
 * first; then AND and OR stop at the first entry that settles them, while XOR has to count through
 * the whole list. With no entries the object shows under every operator. Reading and copying both
 * replace the owned array, and DestroyConditionVars clears pointer and count together so that it
 * can be repeated.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVarManager.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVar.h"

namespace
{
// The shortest condition variable record: its version, the console variable's version and empty
// name, the empty value and the condition.
constexpr u64 kuMinConditionVarBytes = 20;
} // namespace

Kelvo_GUIMenu_ConditionVarManager::~Kelvo_GUIMenu_ConditionVarManager() { DestroyConditionVars(); }

void Kelvo_GUIMenu_ConditionVarManager::DestroyConditionVars()
{
	delete[] m_pxConditionVars;
	m_pxConditionVars = nullptr;
	m_uNumConditionVars = 0;
}

bool Kelvo_GUIMenu_ConditionVarManager::IsConditionMet() const
{
	if (m_bForcedHidden)
		return false;
	u32 uMetWithName = 0;
	for (u32 i = 0; i < m_uNumConditionVars; ++i)
	{
		const Kelvo_GUIMenu_ConditionVar& rxVar = m_pxConditionVars[i];
		switch (m_eOperator)
		{
		case KELVO_GUIMENU_LOGIC_AND:
			if (!rxVar.IsConditionMet())
				return false;
			break;
		case KELVO_GUIMENU_LOGIC_OR:
			if (rxVar.IsConditionMet())
				return true;
			break;
		case KELVO_GUIMENU_LOGIC_XOR:
			// A nameless entry reports itself met, so counting it would flip the parity.
			uMetWithName += !rxVar.m_xVar.IsBlank() && rxVar.IsConditionMet();
			break;
		default:
			// An unknown operator shows the object, whatever its entries say.
			return true;
		}
	}
	// An OR that gets here found no met entry, so only an empty list shows.
	if (m_eOperator == KELVO_GUIMENU_LOGIC_OR)
		return m_uNumConditionVars == 0;
	// AND gets here with nothing failed. XOR needs an odd number: one or three met entries show
	// the object, two hide it.
	return m_eOperator != KELVO_GUIMENU_LOGIC_XOR || m_uNumConditionVars == 0 || (uMetWithName & 1) != 0;
}

bool Kelvo_GUIMenu_ConditionVarManager::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0, uCount = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion != 0)
		return false;
	rxStream >> m_eOperator >> uCount;
	if (rxStream.HasReadFailed())
		return false;
	if (uCount * kuMinConditionVarBytes > rxStream.GetBytesLeft())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "display conditions refused: %u conditions do not fit the record", uCount);
		rxStream.MarkReadFailed();
		return false;
	}
	// The old entries go only after the count has passed its check, so a refused count keeps them.
	DestroyConditionVars();
	if (uCount != 0)
		m_pxConditionVars = new Kelvo_GUIMenu_ConditionVar[uCount];
	m_uNumConditionVars = uCount;
	// After a failure the count still covers the whole array; the entries not reached have no name
	// and so count as met.
	for (u32 i = 0; i < uCount; ++i)
		if (!m_pxConditionVars[i].ReadFromChunkStream(rxStream))
			return false;
	return true;
}

void Kelvo_GUIMenu_ConditionVarManager::Copy(const Kelvo_GUIMenu_ConditionVarManager* pxSource)
{
	// Without this, a self-copy would destroy the entries it is about to read.
	if (pxSource == this)
		return;
	DestroyConditionVars();
	m_eOperator = pxSource->m_eOperator;
	if (pxSource->m_uNumConditionVars != 0)
		m_pxConditionVars = new Kelvo_GUIMenu_ConditionVar[pxSource->m_uNumConditionVars];
	m_uNumConditionVars = pxSource->m_uNumConditionVars;
	for (u32 i = 0; i < m_uNumConditionVars; ++i)
		m_pxConditionVars[i].Copy(&pxSource->m_pxConditionVars[i]);
}
