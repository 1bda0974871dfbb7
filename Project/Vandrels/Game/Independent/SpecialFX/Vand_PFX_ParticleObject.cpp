/*
 * Draws a fixed set of particles that moves rigidly with its owner. The constructor makes one
 * particle for each of the caller's points and picks a single particle template; SetPosition then
 * places the particles and Render draws them. Each placement starts from the caller's points, not
 * from the last placed positions, so rounding errors do not build up.
 */
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

u32 Vand_PFX_ParticleObject::Create(const Kelvo_Vector_3* pxPositions, unsigned int uNumParticles, unsigned int uTemplate)
{
	// Failure is all bits set here, not the 0 of Vand_PFX_Effect::Create.
	if (!Kelvo_PFX_System::CanCreateEffect())
		return 0xFFFFFFFFu;
	// The handler owns the object from its construction on, a destroyed one too.
	const Vand_PFX_ParticleObject* pxObject = new Vand_PFX_ParticleObject(pxPositions, uNumParticles, uTemplate, Kelvo_Vector_3(0.0f, 0.0f, 0.0f),
																		  Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	return pxObject->m_uEffectID;
}

Vand_PFX_ParticleObject::Vand_PFX_ParticleObject(const Kelvo_Vector_3* pxPositions, unsigned int uNumParticles, unsigned int uTemplate,
												 const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
	: Vand_PFX_Effect(xPosition, xOrientation, uTemplate, nullptr, kusCameraMask), m_uNumberOfParticles(uNumParticles),
	  m_pxParticlePositions(pxPositions)
{
	// A box of no size at the origin, until SetPosition first places the particles.
	SetBoundingBox(Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
	if (m_pxTemplate)
		for (u32 i = 0; i < m_pxTemplate->m_uNumSources && !m_pxParticleTemplate; ++i)
			if (const Kelvo_PFX_Source_Template* pxSource = Kelvo_PFX_System::GetSourceTempByHash(m_pxTemplate->m_pxSources[i].m_uTemplate))
			{
				// The search ends at the first source whose template is found, even if that
				// source's particle template is not; Render then draws nothing.
				m_pxParticleTemplate = Kelvo_PFX_System::GetParticleTempByHash(pxSource->m_uParticleTemplateHash);
				break;
			}
	// Without points m_pxParticles stays null, which SetPosition and Render test before they touch
	// a particle.
	if (!m_uNumberOfParticles || !pxPositions)
		return;
	m_pxParticles = new Kelvo_PFX_Particle[m_uNumberOfParticles];
	for (u32 i = 0; i < m_uNumberOfParticles; ++i)
	{
		Kelvo_PFX_Particle& rxParticle = m_pxParticles[i];
		// The points go in as given, without xPosition or xOrientation, so the particles are not
		// in place before the first SetPosition.
		rxParticle.m_xPosition = pxPositions[i];
		rxParticle.m_xVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		rxParticle.m_fAge = 0.5f;
		rxParticle.m_fSeed = Kelvo_Random::s_xSharedGenerator.NextUnit();
	}
}

// Frees the particles only; the points belong to the caller.
Vand_PFX_ParticleObject::~Vand_PFX_ParticleObject() { delete[] m_pxParticles; }

void Vand_PFX_ParticleObject::SetPosition(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	if (m_pxParticles && m_bActive)
	{
		// Starts inside out so that the first particle sets every bound. Points (0,0,0) and
		// (1,2,0), unturned at (10,0,0), give x 10 to 11, y 0 to 2 and z 0 to 0.
		Kelvo_Bounding_Box xBox(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
		for (u32 i = 0; i < m_uNumberOfParticles; ++i)
		{
			const Kelvo_Vector_3& p = m_pxParticlePositions[i];
			const Kelvo_Vector_3 xPlaced = xPosition + Kelvo_Vector_3(xOrientation.e11 * p.x + xOrientation.e12 * p.y + xOrientation.e13 * p.z,
																	  xOrientation.e21 * p.x + xOrientation.e22 * p.y + xOrientation.e23 * p.z,
																	  xOrientation.e31 * p.x + xOrientation.e32 * p.y + xOrientation.e33 * p.z);
			m_pxParticles[i].m_xPosition = xPlaced;
			xBox.MinX = std::min(xBox.MinX, xPlaced.x), xBox.MaxX = std::max(xBox.MaxX, xPlaced.x);
			xBox.MinY = std::min(xBox.MinY, xPlaced.y), xBox.MaxY = std::max(xBox.MaxY, xPlaced.y);
			xBox.MinZ = std::min(xBox.MinZ, xPlaced.z), xBox.MaxZ = std::max(xBox.MaxZ, xPlaced.z);
		}
		SetBoundingBox(xBox);
	}
	// While the object is inactive only this follows the owner; the particles and the box keep
	// their last placing.
	m_xObjectPosition = xPosition;
}

void Vand_PFX_ParticleObject::Render()
{
	if (m_pxParticles && m_pxParticleTemplate && m_bActive)
		RenderParticles(m_pxParticles, m_uNumberOfParticles, m_pxParticleTemplate, Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f), nullptr);
}
