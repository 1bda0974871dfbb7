/*
 * Hands out coronas by integer handle from a single pool, which is made on demand if it does not
 * exist yet. The pool decides which handles are in use, and the other methods cope with a missing
 * pool.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

#include <new>

Kelvo_Corona_Handler Kelvo_Corona_System::s_xHandler;

Kelvo_TrackingHandlePool<Kelvo_Corona>* Kelvo_Corona_Handler::Pool()
{
	// A failed allocation leaves the pointer null, so the next call tries again.
	if (!m_pxCoronaPool)
		m_pxCoronaPool = new (std::nothrow) Kelvo_TrackingHandlePool<Kelvo_Corona>(kuCoronasPerNode, 0);
	return m_pxCoronaPool;
}

int Kelvo_Corona_Handler::CreateCorona()
{
	Kelvo_TrackingHandlePool<Kelvo_Corona>* pxPool = Pool();
	const int iHandle = pxPool ? pxPool->AllocateHandle() : -1;
	// The slot may have held an earlier corona, so its old values are overwritten with the
	// defaults.
	if (Kelvo_Corona* pxCorona = GetCorona(iHandle))
		*pxCorona = Kelvo_Corona();
	return iHandle;
}

int Kelvo_Corona_Handler::CopyCorona(int iSourceHandle)
{
	const int iHandle = CreateCorona();
	Kelvo_Corona* pxSource = GetCorona(iSourceHandle);
	if (!pxSource)
		return iHandle;
	// The source is copied by value so that its pointer is not needed after the next lookup.
	const Kelvo_Corona xSource = *pxSource;
	Kelvo_Corona* pxCorona = GetCorona(iHandle);
	if (!pxCorona)
		return iHandle;
	// The new corona keeps its own last known module, as that is search state and not part of the
	// look being copied.
	const s32 iLastKnownModule = pxCorona->m_iLastKnownModule;
	*pxCorona = xSource;
	pxCorona->m_iLastKnownModule = iLastKnownModule;
	pxCorona->CalculateModuleList();
	return iHandle;
}

void Kelvo_Corona_Handler::DestroyCorona(int& riHandle)
{
	if (riHandle == -1)
		return;
	if (m_pxCoronaPool)
		m_pxCoronaPool->ReleaseHandle(riHandle);
	riHandle = -1;
}

Kelvo_Corona* Kelvo_Corona_Handler::GetCorona(int iHandle) { return m_pxCoronaPool ? m_pxCoronaPool->GetElement(iHandle) : nullptr; }

u32 Kelvo_Corona_Handler::GetNumberOfCoronas() const
{
	u32 uCount = 0;
	if (m_pxCoronaPool)
		m_pxCoronaPool->ForEachInUse([&](int, Kelvo_Corona&) { ++uCount; });
	return uCount;
}

void Kelvo_Corona_Handler::Reset()
{
	if (m_pxCoronaPool)
		m_pxCoronaPool->Reset();
}

void Kelvo_Corona_Handler::FreePool()
{
	delete m_pxCoronaPool;
	m_pxCoronaPool = nullptr;
}
