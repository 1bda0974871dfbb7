/*
 * Builds particle effects whose outline id and style are settled once, in the constructor, from
 * the template's project flags. Create answers an id rather than a pointer, and Find and SetActive
 * go from that id back to the object through the particle handler.
 */
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

u32 Vand_PFX_Effect::Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
							const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags)
{
	if (!Kelvo_PFX_System::CanCreateEffect())
		return 0;
	// The handler owns the effect from its construction on, a destroyed one too.
	Vand_PFX_Effect* pxEffect = new Vand_PFX_Effect(xPosition, xDirection, uTemplate, pxVolumeOverride, usPFXFlags);
	return pxEffect->m_eState == KELVO_PFX_EFFECT_DESTROYED ? 0 : pxEffect->m_uEffectID;
}

Vand_PFX_Effect::Vand_PFX_Effect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
								 const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags)
	: Kelvo_PFX_Entity_Effect(xPosition, xDirection, uTemplate, pxVolumeOverride, usPFXFlags)
{
	const Kelvo_PFX_Effect_Template* pxTemplate = m_pxTemplate;
	if (!pxTemplate || !pxTemplate->HasFlag(kuProjectFlag0 | kuProjectFlag1 | kuProjectFlag2))
		return;
	m_usPFXFlags = u16(m_usPFXFlags | kusProject);
	// Drawn only here, past the flag test, so an effect without project flags uses up no number of
	// the shared counter.
	m_uOutlineID = Vand_SpecialFX::GetUniqueLineIDForPFX();
	// 0x40 is tested first and wins when a template has both flags; 0x20 needs at least two
	// sources, otherwise the effect's own id serves.
	if (pxTemplate->HasFlag(kuProjectFlag1))
		m_eOutlineStyle = VAND_PFX_OUTLINE_PARTICLE_ID;
	else if (pxTemplate->HasFlag(kuProjectFlag2) && pxTemplate->m_uNumSources > 1)
		m_eOutlineStyle = VAND_PFX_OUTLINE_SOURCE_ID;
}

u32 Vand_PFX_Effect::GetOutlineID(unsigned int uValue) const
{
	if (m_eOutlineStyle != VAND_PFX_OUTLINE_SOURCE_ID)
		return m_uOutlineID;
	// With uValue 0x80123456 the bytes xor to 0xF0 and bit 0 makes it 0xF1, so outline id 0x0501
	// becomes 0x05F1.
	const u32 uLow = ((uValue ^ (uValue >> 8) ^ (uValue >> 16) ^ (uValue >> 24)) & 0xFFu) | 1u;
	return (m_uOutlineID & 0xFF00u) | uLow;
}

Vand_PFX_Effect* Vand_PFX_Effect::Find(u32 uEffectID)
{
	// The cast also gives null for an effect of another class.
	return dynamic_cast<Vand_PFX_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(uEffectID));
}

void Vand_PFX_Effect::SetActive(u32 uEffectID, bool bActive)
{
	if (Vand_PFX_Effect* pxEffect = Find(uEffectID))
		pxEffect->m_bActive = bActive;
}
