#pragma once
// The photon system: for any object, the lights that count most in a box around it, left sorted in
// the local photon list. Least form: no photons exist yet (the lights' own work comes later), so a
// search finds none; the list and the shadow-volume scale are where their readers expect them.
#include "Kelvo/Independent/Light/Kelvo_Photon.h"

class Kelvo_Photon_System
{
public:
	static constexpr u32 kuMaxLocalPhotons = 32;

	struct LocalPhoton
	{
		Kelvo_Photon* m_pxPhoton;
		f32 m_fInfluence;
	};

	// Fills LocalPhotons with at most uMaxNumberOfPhotons lights, largest influence first; with
	// bResetList the list starts empty, otherwise the lights found are added to it.
	static void MakePhotonListForBoundingBox(const Kelvo_Bounding_Box& rxBoundingBox, const Kelvo_Vector_3& rxCentre,
											 bool bIncludeStaticPhotons, bool bIncludeDynamicPhotons,
											 u32 uMaxNumberOfPhotons, bool bResetList);

	static LocalPhoton LocalPhotons[kuMaxLocalPhotons];
	static u32 NumberOfLocalPhotons;
	// Darkening by the static shadow volumes the last search found (1.0: none).
	static f32 s_fShadowVolumeScale;
};
