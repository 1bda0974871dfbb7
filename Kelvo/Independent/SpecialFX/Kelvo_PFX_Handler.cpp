#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"

#include <algorithm>

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

Kelvo_PFX_Effect* Kelvo_PFX_Handler::GetEffect(unsigned int uID) const
{
	if (uID == 0)
		return nullptr;
	for (const std::unique_ptr<Kelvo_PFX_Effect>& pxEffect : m_axEffects)
		if (pxEffect->m_uID == uID)
			return pxEffect.get();
	return nullptr;
}

Kelvo_PFX_Entity_Effect* Kelvo_PFX_Handler::GetEntityEffect(unsigned int uID) const
{
	return dynamic_cast<Kelvo_PFX_Entity_Effect*>(GetEffect(uID));
}

u32 Kelvo_PFX_Handler::AddEffect(std::unique_ptr<Kelvo_PFX_Effect> pxEffect)
{
	const u32 uID = m_uNextID;
	m_uNextID = m_uNextID + 1 ? m_uNextID + 1 : 1;
	pxEffect->m_uID = uID;
	m_axEffects.push_back(std::move(pxEffect));
	return uID;
}

Kelvo_PFX_Effect_Template& Kelvo_PFX_Handler::AddTemplate(u32 uTemplateHash, f32 fLifeTime, bool bLooping)
{
	for (const std::unique_ptr<Kelvo_PFX_Effect_Template>& pxTemplate : m_axTemplates)
		if (pxTemplate->m_uNameHash == uTemplateHash)
			return *pxTemplate;
	auto pxTemplate = std::make_unique<Kelvo_PFX_Effect_Template>();
	pxTemplate->m_uNameHash = uTemplateHash;
	pxTemplate->m_fLifeTime = fLifeTime;
	pxTemplate->m_bLooping = bLooping;
	m_axTemplates.push_back(std::move(pxTemplate));
	return *m_axTemplates.back();
}

const Kelvo_PFX_Effect_Template* Kelvo_PFX_Handler::GetTemplate(u32 uTemplateHash) const
{
	for (const std::unique_ptr<Kelvo_PFX_Effect_Template>& pxTemplate : m_axTemplates)
		if (pxTemplate->m_uNameHash == uTemplateHash)
			return pxTemplate.get();
	return nullptr;
}

void Kelvo_PFX_Handler::RemoveDestroyedEffects()
{
	std::erase_if(m_axEffects, [](const std::unique_ptr<Kelvo_PFX_Effect>& pxEffect)
				  { return pxEffect->m_eState == KELVO_PFX_EFFECT_DESTROYED; });
}

void Kelvo_PFX_Handler::Reset()
{
	m_axEffects.clear();
	m_axTemplates.clear();
	m_uNextID = 1;
	m_bFull = false;
}

u32 Kelvo_PFX_Entity_Effect::Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
									unsigned int uTemplateHash, const Kelvo_PFX_Volume* pxVolume, unsigned short usFlags)
{
	Kelvo_PFX_Handler& rxHandler = Kelvo_PFX_System::s_xHandler;
	if (!rxHandler.CanCreateEffect() || !rxHandler.HasTemplate(uTemplateHash))
		return 0;
	auto pxEffect = std::make_unique<Kelvo_PFX_Entity_Effect>();
	pxEffect->m_uTemplateHash = uTemplateHash;
	pxEffect->m_usCreationFlags = usFlags;
	pxEffect->m_usPFXFlags = u16(usFlags | kusEntityEffect);
	pxEffect->m_xPosition = xPosition;
	pxEffect->m_xOrientation = xOrientation;
	if (pxVolume)
	{
		pxEffect->m_bHasVolume = true;
		pxEffect->m_xVolume = *pxVolume;
	}
	return rxHandler.AddEffect(std::move(pxEffect));
}

void Kelvo_PFX_Entity_Effect::SetPosition(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool)
{
	m_xPosition = xPosition;
	m_xOrientation = xOrientation;
	++m_uTimesMoved;
}

void Kelvo_PFX_Entity_Effect::Start()
{
	m_eState = KELVO_PFX_EFFECT_RUNNING;
	++m_uTimesStarted;
}

void Kelvo_PFX_Entity_Effect::Stop(bool bImmediate)
{
	if (!bImmediate)
		m_eState = KELVO_PFX_EFFECT_STOPPING;
	else
		m_eState = (m_usPFXFlags & kusPreserveWhileInactive) ? KELVO_PFX_EFFECT_STANDBY : KELVO_PFX_EFFECT_DESTROYED;
	++m_uTimesStopped;
}
