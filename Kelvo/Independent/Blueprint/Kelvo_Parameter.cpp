/*
 * Builds parameter values in place in memory from one shared pool, and destroys them there before
 * the memory goes back.
 */
#include "Kelvo/Independent/Blueprint/Kelvo_Parameter.h"

#include <new>

Kelvo_ResizingMempool Kelvo_Parameter::s_xValuePool(Kelvo_Parameter::VALUES_PER_POOL_BLOCK, sizeof(Kelvo_Value));

Kelvo_Parameter::~Kelvo_Parameter()
{
	while (Kelvo_Value* pxValue = m_pxValue)
	{
		// Step on first: the link is gone once the value is freed.
		m_pxValue = pxValue->m_pxNext;
		DeleteValue(pxValue);
	}
}

Kelvo_Value* Kelvo_Parameter::NewValue()
{
	void* pMemory = s_xValuePool.Allocate();
	return pMemory ? new (pMemory) Kelvo_Value : nullptr;
}

void Kelvo_Parameter::DeleteValue(Kelvo_Value* pxValue)
{
	pxValue->~Kelvo_Value();
	s_xValuePool.Free(pxValue);
}
