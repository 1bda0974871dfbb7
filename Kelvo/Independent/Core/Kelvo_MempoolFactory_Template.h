#pragma once
// A factory of pooled records addressed by integer handles: it owns one tracking-handle pool of its
// element type, created with the factory and destroyed, records and all, with it. Physics-object
// handles and ragdolls come from such factories.
#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"

template <class T> class Kelvo_MempoolFactory_Template
{
public:
	Kelvo_TrackingHandlePool<T>* m_pxInstancePool;

	Kelvo_MempoolFactory_Template(u32 uNumberOfElementsPerPool, int iStartHandle)
		: m_pxInstancePool(new Kelvo_TrackingHandlePool<T>(uNumberOfElementsPerPool, iStartHandle))
	{
	}
	virtual ~Kelvo_MempoolFactory_Template() { delete m_pxInstancePool; }
	Kelvo_MempoolFactory_Template(const Kelvo_MempoolFactory_Template&) = delete;
	Kelvo_MempoolFactory_Template& operator=(const Kelvo_MempoolFactory_Template&) = delete;

	Kelvo_TrackingHandlePool<T>& GetPool() { return *m_pxInstancePool; }
};
