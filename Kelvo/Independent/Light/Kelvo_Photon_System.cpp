#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"

Kelvo_Photon_System::LocalPhoton Kelvo_Photon_System::LocalPhotons[kuMaxLocalPhotons];
u32 Kelvo_Photon_System::NumberOfLocalPhotons = 0;
f32 Kelvo_Photon_System::s_fShadowVolumeScale = 1.0f;

void Kelvo_Photon_System::MakePhotonListForBoundingBox(const Kelvo_Bounding_Box&, const Kelvo_Vector_3&, bool, bool,
													   u32 uMaxNumberOfPhotons, bool bResetList)
{
	if (bResetList)
		NumberOfLocalPhotons = 0;
	if (NumberOfLocalPhotons > uMaxNumberOfPhotons)
		NumberOfLocalPhotons = uMaxNumberOfPhotons;
}
