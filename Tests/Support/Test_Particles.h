#pragma once
// Particle templates for tests: curves of one value, and an effect template whose one emitter has its
// source and particle templates registered, so that an effect of it is made, runs and ends as a real
// one (it releases nothing unless the caller sets the source template's release rate).
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

// A curve of one sample: that value at every age.
template <class E> void Test_ConstantCurve(Kelvo_Graph<E>& rxGraph, const E& xValue)
{
	delete[] rxGraph.m_pxDiscreteSamples;
	rxGraph.m_pxDiscreteSamples = new E[1]{xValue};
	rxGraph.m_uNumberOfDiscreteSamples = 1;
}

// The hashes under which Test_AddEffectTemplate registers the emitter's templates.
constexpr u32 kuTestSourceTemplate = 0x7E57A001u, kuTestParticleTemplate = 0x7E57A002u;

// Registers (once a particle system) a source template of a 1 s cycle releasing nothing, of at most 16
// particles of a 1 s life, and an effect template under the hash with that one emitter at the effect;
// answers the effect template (null when the hash is taken).
inline Kelvo_PFX_Effect_Template* Test_AddEffectTemplate(u32 uHash, f32 fLifeTime = 1.0f, bool bLooping = false)
{
	if (!Kelvo_PFX_System::GetParticleTempByHash(kuTestParticleTemplate))
	{
		auto* pxParticle = new Kelvo_PFX_Particle_Template;
		pxParticle->m_fMinLifetime = 1.0f;
		Kelvo_PFX_System::AddParticleTemplate(kuTestParticleTemplate, pxParticle);
	}
	if (!Kelvo_PFX_System::GetSourceTempByHash(kuTestSourceTemplate))
	{
		auto* pxSource = new Kelvo_PFX_Source_Template;
		pxSource->m_uParticleTemplateHash = kuTestParticleTemplate;
		pxSource->m_fDuration = 1.0f;
		pxSource->m_uMaxParticles = 16;
		Test_ConstantCurve(pxSource->m_xReleaseRand, 1.0f);
		Kelvo_PFX_System::AddSourceTemplate(kuTestSourceTemplate, pxSource);
	}
	auto* pxEffect = new Kelvo_PFX_Effect_Template(fLifeTime, bLooping);
	pxEffect->m_uNumSources = 1;
	pxEffect->m_pxSources = new Kelvo_PFX_Effect_SourceProperties[1];
	pxEffect->m_pxSources[0].m_uTemplate = kuTestSourceTemplate;
	if (Kelvo_PFX_System::AddEffectTemplate(uHash, pxEffect) < 0)
	{
		delete pxEffect;
		return nullptr;
	}
	return pxEffect;
}
