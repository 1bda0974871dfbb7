/*
 * Keeps one particle effect at a cutscene attachment's marker, holding only its id and looking the
 * effect up again for each use. Activation ends any earlier effect, creates a new one at the
 * origin and moves it to the marker in the same call; Update then moves it each frame while the
 * attachment is active.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_PFX.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

namespace
{
// Id 0 stands for no effect. Callers also test the result for null, so a nonzero id need not lead
// to an effect.
Kelvo_PFX_Entity_Effect* LiveEffect(int iEffectID)
{
	return iEffectID != 0 ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(iEffectID)) : nullptr;
}
} // namespace

void Kelvo_Cutscene_Attachment_PFX::EndEffect()
{
	if (m_iEffectID == 0)
		return;
	if (Kelvo_PFX_Entity_Effect* pxEffect = LiveEffect(m_iEffectID))
		pxEffect->Stop(true);
	m_iEffectID = 0;
}

void Kelvo_Cutscene_Attachment_PFX::MoveEffect()
{
	Kelvo_PFX_Entity_Effect* pxEffect = LiveEffect(m_iEffectID);
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	if (!pxEffect || !PlaceAtMarker(xPosition, xOrientation))
		return;
	// The last argument stays true until a placement succeeds, so a marker that cannot be placed
	// yet only postpones the jump.
	pxEffect->SetPosition(xPosition, xOrientation, !m_bHasUpdatedPosition);
	m_bHasUpdatedPosition = true;
}

void Kelvo_Cutscene_Attachment_PFX::HandleActiveStatusChange()
{
	if (!m_bActive)
	{
		if (Kelvo_PFX_Entity_Effect* pxEffect = LiveEffect(m_iEffectID))
			pxEffect->Stop(false);
		// The id is kept here, so a later activation or Finish can still reach this effect through
		// EndEffect.
		return;
	}
	EndEffect();
	if (m_uEffectTemplateHash == 0)
		return;
	m_iEffectID = int(Kelvo_PFX_Entity_Effect::Create(Kelvo_Maths::ZeroVector3, Kelvo_Maths::IdentityMatrix3x3,
													  m_uEffectTemplateHash, nullptr, kusEffectFlags));
	Kelvo_PFX_Entity_Effect* pxEffect = LiveEffect(m_iEffectID);
	if (pxEffect && IgnoresModuleLinking())
		pxEffect->SetIgnoreModuleLinking(true);
	m_bHasUpdatedPosition = false;
	MoveEffect();
}

void Kelvo_Cutscene_Attachment_PFX::Update(float)
{
	if (m_bActive)
		MoveEffect();
}

void Kelvo_Cutscene_Attachment_PFX::Finish()
{
	EndEffect();
	Kelvo_Cutscene_Attachment::Finish();
}
