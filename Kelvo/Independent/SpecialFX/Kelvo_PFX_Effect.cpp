#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

Kelvo_PFX_Effect::Kelvo_PFX_Effect(u16 usFlags) : m_usPFXFlags(usFlags)
{
	Kelvo_PFX_System::s_xHandler.RegisterEffect(this, Kelvo_PFX_System::s_uNextEffectID++);
}

KELVO_PFX_RENDER_TYPE Kelvo_PFX_Effect::GetRenderType() const
{
	if (m_usPFXFlags & kusHUD)
		return KELVO_PFX_RENDER_HUD;
	if (m_usPFXFlags & kusSkybox)
		return KELVO_PFX_RENDER_SKYBOX;
	if (m_usPFXFlags & kusProject)
		return KELVO_PFX_RENDER_PROJECT;
	if (m_usPFXFlags & kusWaterDistorter)
		return KELVO_PFX_RENDER_WATER_DISTORTER;
	return KELVO_PFX_RENDER_NORMAL;
}

void Kelvo_PFX_Effect::RenderParticles(const Kelvo_PFX_Particle* pxParticles, u32 uNumParticles,
									   const Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_RGBA& rxLightColour, void*)
{
	m_axRenderedBatches.push_back({pxTemplate, pxParticles, uNumParticles, rxLightColour});
}

u32 Kelvo_PFX_Entity_Effect::Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
									unsigned int uTemplateHash, const Kelvo_PFX_Volume* pxVolume, unsigned short usFlags)
{
	if (!Kelvo_PFX_System::CanCreateEffect() || !Kelvo_PFX_System::GetEffectTempByHash(uTemplateHash))
		return 0;
	Kelvo_PFX_Entity_Effect* pxEffect = new Kelvo_PFX_Entity_Effect(usFlags);
	pxEffect->m_uTemplateHash = uTemplateHash;
	pxEffect->m_usCreationFlags = usFlags;
	pxEffect->m_xPosition = xPosition;
	pxEffect->m_xOrientation = xOrientation;
	if (pxVolume)
	{
		pxEffect->m_bHasVolume = true;
		pxEffect->m_xVolume = *pxVolume;
	}
	return pxEffect->m_uEffectID;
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
