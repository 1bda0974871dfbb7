/*
 * Gathers the photons that reach a query box and leaves them scored and sorted in LocalPhotons.
 * MakePhotonListForBoundingBox puts the query into statics, since the test functions are callbacks
 * that take only a photon or its index; they score with FallOff and store through Insert. Dynamic
 * photons come from walking the pool, static ones from the tree, whose object numbers are indices
 * into the static storage, so array and tree are replaced together. Initialise must run before
 * CreatePhoton can give out a photon.
 */
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"

Kelvo_TrackingHandlePool<Kelvo_Photon>* Kelvo_Photon_System::s_pxDynamicPhotonList = nullptr;
Kelvo_Photon* Kelvo_Photon_System::s_pxStaticPhotonStorage = nullptr;
u32 Kelvo_Photon_System::s_uNumberOfStaticPhotons = 0;
Kelvo_AABB_Tree* Kelvo_Photon_System::s_pxStaticPhotonTree = nullptr;
Kelvo_Photon_System::LocalPhoton Kelvo_Photon_System::LocalPhotons[kuMaxLocalPhotons];
u32 Kelvo_Photon_System::NumberOfLocalPhotons = 0;
const Kelvo_Bounding_Box* Kelvo_Photon_System::s_pxProximityTestBoundingBox = nullptr;
const Kelvo_Vector_3* Kelvo_Photon_System::s_pxProximityTestCentre = nullptr;
f32 Kelvo_Photon_System::s_fProximityTestMaxInfluence = 0.0f;
f32 Kelvo_Photon_System::s_fShadowVolumeScale = 1.0f;
bool Kelvo_Photon_System::s_bGettingPhotonsForEnv = false;

void Kelvo_Photon_System::Initialise()
{
	delete s_pxDynamicPhotonList;
	s_pxDynamicPhotonList = new Kelvo_TrackingHandlePool<Kelvo_Photon>(kuPhotonsPerBlock);
	FreeStaticPhotons();
}

void Kelvo_Photon_System::Reset()
{
	if (s_pxDynamicPhotonList)
		s_pxDynamicPhotonList->Reset();
}

void Kelvo_Photon_System::Shutdown()
{
	delete s_pxDynamicPhotonList;
	s_pxDynamicPhotonList = nullptr;
	FreeStaticPhotons();
}

void Kelvo_Photon_System::FreeStaticPhotons()
{
	delete s_pxStaticPhotonTree;
	s_pxStaticPhotonTree = nullptr;
	delete[] s_pxStaticPhotonStorage;
	s_pxStaticPhotonStorage = nullptr;
	s_uNumberOfStaticPhotons = 0;
}

Kelvo_Photon* Kelvo_Photon_System::CreatePhoton()
{
	if (!s_pxDynamicPhotonList)
		return nullptr;
	const int iHandle = s_pxDynamicPhotonList->AllocateHandle();
	Kelvo_Photon* pxPhoton = s_pxDynamicPhotonList->GetElement(iHandle);
	if (!pxPhoton)
		return nullptr;
	pxPhoton->m_uFlags = Kelvo_Photon::kuActive;
	pxPhoton->m_iHandle = iHandle;
	return pxPhoton;
}

void Kelvo_Photon_System::DestroyPhoton(Kelvo_Photon* pxPhoton)
{
	// Static photons made from lights carry a handle of -1, so they are turned away before the
	// pool is asked.
	if (!pxPhoton || pxPhoton->m_iHandle == -1 || !s_pxDynamicPhotonList)
		return;
	s_pxDynamicPhotonList->ReleaseHandle(pxPhoton->m_iHandle);
}

void Kelvo_Photon_System::SetStaticPhotons(Kelvo_Photon* pxPhotons, u32 uCount)
{
	// The old array goes before the new one is stored, so pxPhotons must not be the array already
	// held; it must come from new[], as FreeStaticPhotons uses delete[].
	FreeStaticPhotons();
	s_pxStaticPhotonStorage = pxPhotons;
	s_uNumberOfStaticPhotons = pxPhotons ? uCount : 0;
	for (u32 i = 0; i < s_uNumberOfStaticPhotons; ++i)
		s_pxStaticPhotonStorage[i].m_uFlags |= Kelvo_Photon::kuIsStatic;
	// The storage must be set by now because the callback reads it. Beyond kuMaxObjects no tree is
	// built, and the search then lists no static photons.
	if (s_uNumberOfStaticPhotons > 0 && s_uNumberOfStaticPhotons <= Kelvo_AABB_Tree::kuMaxObjects)
		s_pxStaticPhotonTree = Kelvo_AABB_Tree_Creator::Create(s_uNumberOfStaticPhotons, AABBTreeCreateCallback);
}

bool Kelvo_Photon_System::AABBTreeCreateCallback(u32 uNumStaticPhotons, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3*)
{
	for (u32 i = 0; i < uNumStaticPhotons; ++i)
	{
		const Kelvo_Photon& p = s_pxStaticPhotonStorage[i];
		Kelvo_Bounding_Box& b = pxBoxes[i];
		const f32 r = p.m_fRange;
		b = Kelvo_Bounding_Box(p.m_xPosition.x - r, p.m_xPosition.x + r, p.m_xPosition.y - r, p.m_xPosition.y + r,
							   p.m_xPosition.z - r, p.m_xPosition.z + r);
		if (!(p.m_uFlags & Kelvo_Photon::kuUseBoundingBox))
			continue;
		for (int a = 0; a < 3; ++a)
		{
			f32& rfMin = b.m_fElement[2 * a];
			f32& rfMax = b.m_fElement[2 * a + 1];
			// With x = 10 and a range of 5 the cube spans 5 to 15; an own box of 8 to 30 cuts that
			// to 8 to 15.
			rfMin = std::max(rfMin, p.m_xBoundingBox.m_fElement[2 * a]);
			rfMax = std::min(rfMax, p.m_xBoundingBox.m_fElement[2 * a + 1]);
			// An own box of 20 to 30 misses the cube of 5 to 15 and would leave 20 to 15; raising
			// the maximum gives a flat box at 20 instead of an inverted one.
			rfMax = std::max(rfMax, rfMin);
		}
	}
	return false;
}

void Kelvo_Photon_System::MakePhotonListForBoundingBox(const Kelvo_Bounding_Box& rxBoundingBox,
													   const Kelvo_Vector_3& rxCentre, bool bIncludeStaticPhotons,
													   bool bIncludeDynamicPhotons, u32 uMaxNumberOfPhotons,
													   bool bResetList)
{
	if (bResetList)
		NumberOfLocalPhotons = 0;
	// Zeroed even when the list is kept, so it sums only this call's insertions, less what they
	// displace, and does so before the cut at the end.
	s_fProximityTestMaxInfluence = 0.0f;
	s_pxProximityTestBoundingBox = &rxBoundingBox;
	s_pxProximityTestCentre = &rxCentre;
	s_bGettingPhotonsForEnv = !bIncludeStaticPhotons;
	if (bIncludeDynamicPhotons && s_pxDynamicPhotonList)
		s_pxDynamicPhotonList->ForEachInUse([](int, Kelvo_Photon& rxPhoton) { TestDynamicPhoton(rxPhoton); });
	if (bIncludeStaticPhotons && s_uNumberOfStaticPhotons > 0 && s_pxStaticPhotonTree)
	{
		// Left alone by a search without static photons, so the scale of an earlier search stays
		// readable.
		s_fShadowVolumeScale = 1.0f;
		s_pxStaticPhotonTree->TestTree(rxBoundingBox, TestStaticPhoton);
	}
	s_bGettingPhotonsForEnv = false;
	// Largest influence first; equal influences keep the order they were found in.
	std::stable_sort(LocalPhotons, LocalPhotons + NumberOfLocalPhotons,
					 [](const LocalPhoton& a, const LocalPhoton& b) { return a.m_fInfluence > b.m_fInfluence; });
	// The cut must follow the sort, which has moved the weakest lights to the end; a maximum above
	// 32 changes nothing.
	if (NumberOfLocalPhotons > uMaxNumberOfPhotons)
		NumberOfLocalPhotons = uMaxNumberOfPhotons;
}

// max(0, 1 - distance / range); a NaN (a photon of no range at the centre) counts as 0.
f32 Kelvo_Photon_System::FallOff(const Kelvo_Photon& rxPhoton)
{
	const f32 f = 1.0f - (rxPhoton.m_xPosition - *s_pxProximityTestCentre).Magnitude() / rxPhoton.m_fRange;
	return f > 0.0f ? f : 0.0f;
}

void Kelvo_Photon_System::TestDynamicPhoton(Kelvo_Photon& rxPhoton)
{
	const u32 uFlags = rxPhoton.m_uFlags;
	if (!(uFlags & Kelvo_Photon::kuActive) || (s_bGettingPhotonsForEnv && (uFlags & Kelvo_Photon::kuDontLightEnv)) ||
		!(rxPhoton.m_fRange > 0.0f))
		return;
	const Kelvo_Bounding_Box& q = *s_pxProximityTestBoundingBox;
	if ((uFlags & Kelvo_Photon::kuUseBoundingBox) && !q.Overlaps(rxPhoton.m_xBoundingBox))
		return;
	Kelvo_Bounding_Box xCube;
	xCube.Reset();
	xCube.Set(rxPhoton.m_xPosition);
	xCube.Grow(rxPhoton.m_fRange);
	if (!q.Overlaps(xCube))
		return;
	// The cube can touch the box while the centre lies beyond the range; such a photon scores 0
	// and is still listed if there is room.
	Insert(&rxPhoton, FallOff(rxPhoton) * (rxPhoton.m_fR + rxPhoton.m_fG + rxPhoton.m_fB));
}

bool Kelvo_Photon_System::TestStaticPhoton(u16 usPhoton)
{
	Kelvo_Photon& rxPhoton = s_pxStaticPhotonStorage[usPhoton];
	if ((rxPhoton.m_uFlags & Kelvo_Photon::kuUseBoundingBox) && !s_pxProximityTestBoundingBox->Overlaps(rxPhoton.m_xBoundingBox))
		return true;
	const f32 f = FallOff(rxPhoton);
	if (rxPhoton.m_uFlags & Kelvo_Photon::kuIsShadowVolume)
	{
		// A strength of 0.8 at a fall-off of 0.5 gives 0.6. Volumes do not multiply: a second one
		// giving 0.7 leaves 0.6 in place.
		const f32 s = 1.0f - rxPhoton.m_fR * f;
		s_fShadowVolumeScale = std::min(s_fShadowVolumeScale, s > 0.0f ? s : 0.0f);
		return true;
	}
	Insert(&rxPhoton, f * (rxPhoton.m_fR + rxPhoton.m_fG + rxPhoton.m_fB));
	return true;
}

void Kelvo_Photon_System::Insert(Kelvo_Photon* pxPhoton, f32 fInfluence)
{
	if (NumberOfLocalPhotons < kuMaxLocalPhotons)
	{
		LocalPhotons[NumberOfLocalPhotons++] = LocalPhoton{pxPhoton, fInfluence};
		s_fProximityTestMaxInfluence += fInfluence;
		return;
	}
	// With the list full, the first of the weakest entries is sought, and only a strictly larger
	// influence replaces it, so ties keep the earlier photon.
	u32 uWeakest = 0;
	for (u32 i = 1; i < kuMaxLocalPhotons; ++i)
		if (LocalPhotons[i].m_fInfluence < LocalPhotons[uWeakest].m_fInfluence)
			uWeakest = i;
	if (!(fInfluence > LocalPhotons[uWeakest].m_fInfluence))
		return;
	s_fProximityTestMaxInfluence += fInfluence - LocalPhotons[uWeakest].m_fInfluence;
	LocalPhotons[uWeakest] = LocalPhoton{pxPhoton, fInfluence};
}
