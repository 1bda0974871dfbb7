#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Core/Quor_System.h"

namespace
{
constexpr u32 kuHandGrab = 0x4568E74C; // one event for every material
constexpr u32 kuNoClassification = 0;
} // namespace

// Light step, heavy step, punch into a wall, body fall, slingshot impact, hand grab.
const u32 Vand_Material_Sound_System::s_auEventHashes[kuNumEntries] = {
	0x3E702365, 0x299B9E16, 0xD48AAD5E, 0x67F12C31, 0x6928E8F7, kuHandGrab, // default
	0xCE8FAF27, 0xC5A19A56, 0xF46F820E, 0xC7A45CDB, 0x09BEEF55, kuHandGrab, // carpet
	0x4672E9E1, 0xC0B6C550, 0x73A99F08, 0x4D12FA95, 0x72D2D68F, kuHandGrab, // concrete
	0xD88672E3, 0x34275DD2, 0x963BD38A, 0x2292FD97, 0x4D43E691, kuHandGrab, // dirt
	0x387607DA, 0x50F27ACB, 0x316CBC13, 0x2FFAD3A6, 0x5B6709EC, kuHandGrab, // grass
	0x38C4F12B, 0x5141641C, 0x31BBA564, 0x3049BCF7, 0x5BB5F33D, kuHandGrab, // metal
	0xD88F2C09, 0x343016F8, 0x96448CB0, 0x229BB6BD, 0x4D4C9FB7, kuHandGrab, // wood
	0x9A253C20, 0x92DFF7CF, 0x54834387, 0x7903EFD4, 0x2E3CB54E, kuHandGrab, // soft candy
	0x9A2008E1, 0x92DAC490, 0x547E1048, 0x78FEBC95, 0x2E37820F, kuHandGrab, // hard candy
	0xD64AFD63, 0xCD5CE892, 0xFC2AD04A, 0xCF5FAB17, 0x117A3D91, kuHandGrab, // gravel
	0xE5D1FBDA, 0xDCE3E709, 0x0BB1CEC1, 0xDEE6A98E, 0x21013C08, kuHandGrab, // puddle
	0x383B2459, 0x50B7974A, 0x3131D892, 0x2FBFF025, 0x5B2C266B, kuHandGrab, // cloud
	0xFEBA15AF, 0xE8E890E0, 0xEC128428, 0xE857647B, 0x2BC87441, kuHandGrab, // ice
	0xE93ABC0C, 0xE04CA73B, 0x0F1A8EF3, 0xE24F69C0, 0x2469FC3A, kuHandGrab, // rubber
};

const Kelvo_Sound_Event* Vand_Material_Sound_System::s_axMaterialSoundEvents[kuNumEntries] = {};

void Vand_Material_Sound_System::PostLoad_Initialise()
{
	for (u32 i = 0; i < kuNumEntries; ++i)
		s_axMaterialSoundEvents[i] = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(s_auEventHashes[i], false);
}

// A material type comes from a material's flags unbounded: one past the table has no sounds.
const Kelvo_Sound_Event* Vand_Material_Sound_System::GetMaterialSoundEvent(VAND_MATERIAL_TYPE eMaterial,
																		  VAND_MATERIAL_SOUNDEVENT_TYPE eSoundType)
{
	if (eMaterial >= VAND_NUM_MATERIAL_TYPES || eSoundType >= VAND_NUM_MATERIAL_SOUND_TYPES)
		return nullptr;
	return s_axMaterialSoundEvents[u32(eMaterial) * u32(VAND_NUM_MATERIAL_SOUND_TYPES) + u32(eSoundType)];
}

// The AI hears the impact even when no instance was free to play it.
void Vand_Material_Sound_System::PlayEvent(VAND_MATERIAL_TYPE eMaterial, VAND_MATERIAL_SOUNDEVENT_TYPE eSoundType,
										   const Kelvo_Vector_3* pxPos, u32 uSourceGuid, f32 fVolumeScale)
{
	const Kelvo_Sound_Event* pxEvent = GetMaterialSoundEvent(eMaterial, eSoundType);
	if (!pxEvent)
		return;
	Kelvo_Sound_Event_System::PlayEvent(pxEvent, nullptr, pxPos, fVolumeScale);
	if (eSoundType == VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT && Quor_System::s_pxSoundRegistry && pxPos)
		Quor_System::s_pxSoundRegistry->RegisterSound(uSourceGuid, kuNoClassification, *pxPos, pxEvent->m_fOuterRadius,
													   kuImpactSoundType);
}
