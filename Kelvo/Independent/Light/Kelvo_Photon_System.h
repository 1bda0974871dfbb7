#pragma once
// The photon system: for any object, the lights that count most in a box around it, left sorted in
// the local photon list. Dynamic photons (made, moved and destroyed by entities and effects) live in
// a handle pool of blocks of 16; static photons (built per level from its lights) are indexed by a box
// tree. A search scores each candidate by influence, its distance fall-off times its brightness
// (R + G + B), keeps the best 32 in place and sorts them, largest first; static shadow volumes are not
// listed but darken the static lights by the smallest scale they give. The environment's search
// leaves static photons out and passes over the dynamic ones marked not to light it.
//
// Runs for every lit object every frame: nothing is allocated by a search. Main thread only; the
// search keeps its query and results in statics, and searches do not nest.
#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"
#include "Kelvo/Independent/Light/Kelvo_Photon.h"

class Kelvo_AABB_Tree;

class Kelvo_Photon_System
{
public:
	static constexpr u32 kuMaxLocalPhotons = 32;
	static constexpr u32 kuPhotonsPerBlock = 16;

	struct LocalPhoton
	{
		Kelvo_Photon* m_pxPhoton;
		f32 m_fInfluence;
	};

	// The empty dynamic pool; no static photons.
	static void Initialise();
	// Every dynamic photon freed (owners keep no photon across a reset).
	static void Reset();
	// The pool, the static photons and their tree freed.
	static void Shutdown();

	// A dynamic photon with only its active flag set and its handle; the caller fills the rest. Null
	// when no memory is left.
	static Kelvo_Photon* CreatePhoton();
	// Its slot back to its block; nothing for null, a handle of -1 or a handle no block has.
	static void DestroyPhoton(Kelvo_Photon* pxPhoton);

	// Fills LocalPhotons with at most uMaxNumberOfPhotons lights, largest influence first; with
	// bResetList the list starts empty, otherwise the lights found are added to it.
	static void MakePhotonListForBoundingBox(const Kelvo_Bounding_Box& rxBoundingBox, const Kelvo_Vector_3& rxCentre,
											 bool bIncludeStaticPhotons, bool bIncludeDynamicPhotons,
											 u32 uMaxNumberOfPhotons, bool bResetList);

	// The static photons of a level (their ownership), marked static, and their tree built over their
	// boxes; the ones they replace are freed. For the level's lights.
	static void SetStaticPhotons(Kelvo_Photon* pxPhotons, u32 uCount);
	// The tree's box source: static photon i's cube of its range around it, cut to its own box when it
	// has one. Answers false (the builder takes the boxes' centres).
	static bool AABBTreeCreateCallback(u32 uNumStaticPhotons, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3* pxCentres);

	static Kelvo_TrackingHandlePool<Kelvo_Photon>* s_pxDynamicPhotonList;
	static Kelvo_Photon* s_pxStaticPhotonStorage;
	static u32 s_uNumberOfStaticPhotons;
	static Kelvo_AABB_Tree* s_pxStaticPhotonTree;
	static LocalPhoton LocalPhotons[kuMaxLocalPhotons];
	static u32 NumberOfLocalPhotons;
	static const Kelvo_Bounding_Box* s_pxProximityTestBoundingBox;
	static const Kelvo_Vector_3* s_pxProximityTestCentre;
	static f32 s_fProximityTestMaxInfluence;
	// Darkening by the static shadow volumes the last search that included static photons found (1.0:
	// none).
	static f32 s_fShadowVolumeScale;
	static bool s_bGettingPhotonsForEnv;

private:
	static void TestDynamicPhoton(Kelvo_Photon& rxPhoton);
	static bool TestStaticPhoton(u16 usPhoton);
	static void Insert(Kelvo_Photon* pxPhoton, f32 fInfluence);
	static f32 FallOff(const Kelvo_Photon& rxPhoton);
	static void FreeStaticPhotons();
};
