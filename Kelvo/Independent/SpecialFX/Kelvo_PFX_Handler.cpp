#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

u32 Kelvo_PFX_Handler::RegisterEffect(Kelvo_PFX_Effect* pxEffect, u32 uEffectID)
{
	const u32 uBefore = m_uNumEffects;
	// A creator asks CanCreateEffect first; one that did not gets no slot rather than a write past the
	// array, and owns its effect.
	if (m_uNumEffects >= kuMaxEffects)
		return uBefore;
	s32 iSlot = -1;
	if (m_xEffectTree.Insert(uEffectID, iSlot) || iSlot != s32(m_uNumEffects))
		return uBefore;
	pxEffect->m_uEffectID = uEffectID;
	m_apxSlotNodes[m_uNumEffects] = m_xEffectTree.FindNode(uEffectID);
	m_ppxEffects[m_uNumEffects++] = pxEffect;
	return uBefore;
}

Kelvo_PFX_Effect* Kelvo_PFX_Handler::GetEffect(unsigned int uEffectID) const
{
	if (uEffectID == 0)
		return nullptr;
	const s32 iSlot = m_xEffectTree.Find(uEffectID);
	return iSlot >= 0 && u32(iSlot) < m_uNumEffects ? m_ppxEffects[iSlot] : nullptr;
}

Kelvo_PFX_Entity_Effect* Kelvo_PFX_Handler::GetEntityEffect(unsigned int uEffectID) const
{
	Kelvo_PFX_Effect* pxEffect = GetEffect(uEffectID);
	return pxEffect && (pxEffect->m_usPFXFlags & Kelvo_PFX_Effect::kusEntityEffect) ? static_cast<Kelvo_PFX_Entity_Effect*>(pxEffect)
																					 : nullptr;
}

bool Kelvo_PFX_Handler::StopEntityEffect(unsigned int uEffectID, bool bImmediate)
{
	Kelvo_PFX_Entity_Effect* pxEffect = GetEntityEffect(uEffectID);
	if (!pxEffect)
		return false;
	pxEffect->Stop(bImmediate);
	return true;
}

void Kelvo_PFX_Handler::DestroyEffect(unsigned int& ruEffectID)
{
	if (Kelvo_PFX_Effect* pxEffect = GetEffect(ruEffectID))
		pxEffect->m_eState = KELVO_PFX_EFFECT_DESTROYED;
	ruEffectID = 0;
}

void Kelvo_PFX_Handler::Update()
{
	// The count is read for every slot: an effect made during an update takes the next slot and is
	// updated in the same loop.
	for (u32 i = 0; i < m_uNumEffects; ++i)
	{
		Kelvo_PFX_Effect* pxEffect = m_ppxEffects[i];
		if (pxEffect->m_eState == KELVO_PFX_EFFECT_RUNNING || pxEffect->m_eState == KELVO_PFX_EFFECT_STOPPING)
			pxEffect->Update();
	}
}

void Kelvo_PFX_Handler::Render(KELVO_PFX_RENDER_TYPE eType)
{
	Kelvo_PFX_System::s_eCurrentRenderType = eType;
	Kelvo_PFX_System::Platform_BeginRender();
	u32 i = 0;
	while (i < m_uNumEffects)
	{
		Kelvo_PFX_Effect* pxEffect = m_ppxEffects[i];
		if (pxEffect->GetRenderType() != eType)
			++i;
		else if (pxEffect->m_eState != KELVO_PFX_EFFECT_DESTROYED)
		{
			pxEffect->Render();
			++i;
		}
		else
		{
			// The effect of the last slot moves into the freed one, and so do its tree node and index.
			const u32 uLast = m_uNumEffects - 1;
			s32 iFreed = -1;
			m_xEffectTree.Delete(pxEffect->m_uEffectID, iFreed);
			if (i != uLast)
			{
				m_apxSlotNodes[i] = m_apxSlotNodes[uLast];
				m_apxSlotNodes[i]->m_iIndex = s32(i);
			}
			m_apxSlotNodes[uLast] = nullptr;
			delete pxEffect;
			--m_uNumEffects;
			m_ppxEffects[i] = m_ppxEffects[m_uNumEffects];
			m_ppxEffects[m_uNumEffects] = nullptr;
		}
	}
	Kelvo_PFX_System::FlushQueue();
	Kelvo_PFX_System::Platform_EndRender();
	Kelvo_PFX_System::RenderHeatHaze();
	Kelvo_PFX_System::s_eCurrentRenderType = KELVO_PFX_RENDER_TYPE_INVALID;
}

void Kelvo_PFX_Handler::DestroyAllEffects()
{
	while (m_uNumEffects)
	{
		--m_uNumEffects;
		delete m_ppxEffects[m_uNumEffects];
		m_ppxEffects[m_uNumEffects] = nullptr;
		m_apxSlotNodes[m_uNumEffects] = nullptr;
	}
	m_xEffectTree.Empty();
	m_uNumHeatHazeSources = 0;
}
