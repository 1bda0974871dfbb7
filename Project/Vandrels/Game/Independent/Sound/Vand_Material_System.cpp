/*
 * Turns an engine material id into the surface type held in the low byte of that material's
 * project flags.
 */
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Material.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"

VAND_MATERIAL_TYPE Vand_Material_System::GetMaterialTypeFromMaterialID(s16 sMaterialID)
{
	const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(sMaterialID);
	// Flags 0x0103 give 3, concrete.
	return pxMaterial ? VAND_MATERIAL_TYPE(pxMaterial->m_uProjectFlags & 0xFF) : VAND_MATERIAL_TYPE_DEFAULT;
}
