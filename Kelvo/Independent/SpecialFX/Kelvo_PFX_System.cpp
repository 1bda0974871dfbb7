/*
 * Keeps the particle system's shared state in static members and runs its life cycle. Templates
 * are owned by the stores and reached by hash through trees whose indices run in step with the
 * stores. Draws gather in a fixed array, chained per particle template, and go to their effects
 * when the queue is flushed or full. Heat-haze sources wait in the handler for a pass of their
 * own. Initialise must come before templates are added or draws queued, since both are refused
 * without the arrays.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"

Kelvo_PFX_Handler Kelvo_PFX_System::s_xHandler;
u32 Kelvo_PFX_System::s_uNextEffectID = 1;
Kelvo_PFX_QueuedRenderCommand* Kelvo_PFX_System::s_pxRenderQueue = nullptr;
// Slots below this count are in use, so it is also the index of the next free one.
s32 Kelvo_PFX_System::s_iNumRenderQueueEntries = 0;
bool Kelvo_PFX_System::s_bIsRenderingHeatHazeSources = false;
KELVO_PFX_RENDER_TYPE Kelvo_PFX_System::s_eCurrentRenderType = KELVO_PFX_RENDER_TYPE_INVALID;
u32 Kelvo_PFX_System::s_uNumPFXSounds = 0;
Kelvo_PFX_Particle_Template** Kelvo_PFX_System::s_ppxParticleTempStorage = nullptr;
// Holds the same pointers as the particle store, in drawing order, and owns none of them.
Kelvo_PFX_Particle_Template** Kelvo_PFX_System::s_ppxParticleTempStorageSorted = nullptr;
Kelvo_PFX_Source_Template** Kelvo_PFX_System::s_ppxSourceTempStorage = nullptr;
Kelvo_PFX_Effect_Template** Kelvo_PFX_System::s_ppxEffectTempStorage = nullptr;
u32 Kelvo_PFX_System::s_uNumParticleTemps = 0;
u32 Kelvo_PFX_System::s_uNumSourceTemps = 0;
u32 Kelvo_PFX_System::s_uNumEffectTemps = 0;
Kelvo_HashTree Kelvo_PFX_System::s_xParticleTempTree;
Kelvo_HashTree Kelvo_PFX_System::s_xSourceTempTree;
Kelvo_HashTree Kelvo_PFX_System::s_xEffectTempTree;

namespace
{
// Registers a template in its store: refused (-1) when the store is full, the hash is taken or the
// tree's new index does not match the store's count.
template <class Template>
s32 AddTemplate(Template** ppxStore, u32& ruCount, u32 uLimit, Kelvo_HashTree& rxTree, u32 uHash, Template* pxTemplate)
{
	// Tested before the tree is touched, so a full store leaves no node behind for a template it
	// did not take.
	if (!ppxStore || ruCount >= uLimit)
		return -1;
	bool bAdded = false;
	Kelvo_HashTree_Node* pxNode = rxTree.FindOrAdd(uHash, bAdded);
	if (!pxNode || !bAdded || pxNode->m_iIndex != s32(ruCount))
		return -1;
	ppxStore[ruCount] = pxTemplate;
	return s32(ruCount++);
}

template <class Template> Template* FindTemplate(Template* const* ppxStore, u32 uCount, const Kelvo_HashTree& rxTree, u32 uHash)
{
	const s32 iIndex = rxTree.GetIndex(uHash);
	// An index at or past the count gives null too, so a template that ClearTemplates is deleting
	// is no longer found.
	return ppxStore && iIndex >= 0 && u32(iIndex) < uCount ? ppxStore[iIndex] : nullptr;
}

template <class Template> void ClearTemplates(Template** ppxStore, u32& ruCount, Kelvo_HashTree& rxTree)
{
	// Without a store the count is 0, as AddTemplate refuses a null one, so the loop does not run
	// on the first Initialise.
	while (ruCount)
	{
		--ruCount;
		delete ppxStore[ruCount];
		ppxStore[ruCount] = nullptr;
	}
	rxTree.Reset();
}
} // namespace

void Kelvo_PFX_System::Initialise()
{
	// A second start-up (a test's) first lets go of what the first one gathered.
	s_xHandler.DestroyAllEffects();
	// Here, in Reset and in Shutdown the templates go after the effects, so that no effect
	// outlives them.
	ClearAllTemplates();
	s_uNextEffectID = 1;
	s_bIsRenderingHeatHazeSources = false;
	// One pointer stands for all five arrays, which are allocated and freed together; a second
	// start-up reuses them.
	if (!s_ppxParticleTempStorage)
	{
		s_ppxParticleTempStorage = new Kelvo_PFX_Particle_Template*[kuMaxParticleTemplates]();
		s_ppxParticleTempStorageSorted = new Kelvo_PFX_Particle_Template*[kuMaxParticleTemplates]();
		s_ppxSourceTempStorage = new Kelvo_PFX_Source_Template*[kuMaxSourceTemplates]();
		s_ppxEffectTempStorage = new Kelvo_PFX_Effect_Template*[kuMaxEffectTemplates]();
		s_pxRenderQueue = new Kelvo_PFX_QueuedRenderCommand[kiRenderQueueSize]();
	}
	s_xParticleTempTree.Reset();
	s_xSourceTempTree.Reset();
	s_xEffectTempTree.Reset();
	s_iNumRenderQueueEntries = 0;
	Platform_Initialise();
}

void Kelvo_PFX_System::Reset()
{
	Platform_Reset();
	s_xHandler.DestroyAllEffects();
	ClearAllTemplates();
}

void Kelvo_PFX_System::Shutdown()
{
	Platform_Shutdown();
	s_bIsRenderingHeatHazeSources = false;
	s_xHandler.DestroyAllEffects();
	ClearAllTemplates();
	delete[] s_ppxParticleTempStorage;
	delete[] s_ppxParticleTempStorageSorted;
	delete[] s_ppxSourceTempStorage;
	delete[] s_ppxEffectTempStorage;
	delete[] s_pxRenderQueue;
	// Null pointers make a later Initialise allocate again; until then adding templates and
	// queueing draws are refused.
	s_ppxParticleTempStorage = s_ppxParticleTempStorageSorted = nullptr;
	s_ppxSourceTempStorage = nullptr;
	s_ppxEffectTempStorage = nullptr;
	s_pxRenderQueue = nullptr;
	s_iNumRenderQueueEntries = 0;
}

void Kelvo_PFX_System::Update()
{
	// Starts again from 0 before the effects update, so the count does not carry over from the
	// last update.
	s_uNumPFXSounds = 0;
	s_xHandler.Update();
}

void Kelvo_PFX_System::Render(KELVO_PFX_RENDER_TYPE eType)
{
	if (Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX])
		s_xHandler.Render(eType);
}

void Kelvo_PFX_System::RenderHeatHaze()
{
	// While this is set AddHeatHazeSource adds nothing, so the list does not grow while it is
	// being walked.
	s_bIsRenderingHeatHazeSources = true;
	if (s_xHandler.m_uNumHeatHazeSources)
	{
		Platform_BeginRender();
		for (u32 i = 0; i < s_xHandler.m_uNumHeatHazeSources; ++i)
			s_xHandler.m_apxHeatHazeSources[i]->Render(false);
		// Whatever the sources queued must be drawn before Platform_EndRender closes the pass.
		FlushQueue();
		Platform_EndRender();
	}
	s_bIsRenderingHeatHazeSources = false;
	s_xHandler.m_uNumHeatHazeSources = 0;
}

void Kelvo_PFX_System::ClearAllEffects()
{
	s_bIsRenderingHeatHazeSources = false;
	s_xHandler.DestroyAllEffects();
}

bool Kelvo_PFX_System::AddHeatHazeSource(Kelvo_PFX_Source* pxSource)
{
	if (!Platform_SupportsHeatHaze())
		return true;
	if (s_bIsRenderingHeatHazeSources)
		return false;
	// A full list leaves the source out and still answers true.
	if (s_xHandler.m_uNumHeatHazeSources < Kelvo_PFX_Handler::kuMaxHeatHazeSources)
		s_xHandler.m_apxHeatHazeSources[s_xHandler.m_uNumHeatHazeSources++] = pxSource;
	return true;
}

void Kelvo_PFX_System::QueueParticles(Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_PFX_Particle* pxParticles,
									  u32 uNumParticles, const Kelvo_RGBA& rxLightColour, Kelvo_PFX_Effect* pxEffect, void*)
{
	if (!s_pxRenderQueue || !pxTemplate)
		return;
	// The flush also clears the templates' list heads, so the new command cannot link to a slot
	// that is about to be reused.
	if (s_iNumRenderQueueEntries == kiRenderQueueSize)
		FlushQueue();
	Kelvo_PFX_QueuedRenderCommand& rxCommand = s_pxRenderQueue[s_iNumRenderQueueEntries++];
	// The particles are referenced, not copied, so they and the effect must stay alive until the
	// next flush.
	rxCommand.m_pxParticles = pxParticles;
	rxCommand.m_uNumParticles = uNumParticles;
	rxCommand.m_xLightColour = rxLightColour;
	rxCommand.m_pxEffect = pxEffect;
	// The new command becomes the head: after draws A and B the list runs B, A.
	rxCommand.m_pxNextCommand = pxTemplate->m_pxRenderCommand;
	pxTemplate->m_pxRenderCommand = &rxCommand;
}

void Kelvo_PFX_System::FlushQueue()
{
	if (s_iNumRenderQueueEntries == 0)
		return;
	// Walks the templates, not the slots: draws queued for T1, T2, T1 come out with both T1 draws
	// together. A template that is not registered is not reached.
	for (u32 i = 0; i < s_uNumParticleTemps; ++i)
	{
		Kelvo_PFX_Particle_Template* pxTemplate = s_ppxParticleTempStorageSorted[i];
		for (Kelvo_PFX_QueuedRenderCommand* pxCommand = pxTemplate->m_pxRenderCommand; pxCommand; pxCommand = pxCommand->m_pxNextCommand)
			pxCommand->m_pxEffect->RenderParticles(pxCommand->m_pxParticles, pxCommand->m_uNumParticles, pxTemplate,
												   pxCommand->m_xLightColour, nullptr);
		// Slots are filled from 0 again after the flush, so a head left set would lead into other
		// draws.
		pxTemplate->m_pxRenderCommand = nullptr;
	}
	s_iNumRenderQueueEntries = 0;
}

s32 Kelvo_PFX_System::AddParticleTemplate(u32 uHash, Kelvo_PFX_Particle_Template* pxTemplate)
{
	// Taken before AddTemplate raises the count: it is the number of entries already in the sorted
	// array.
	const u32 uCount = s_uNumParticleTemps;
	const s32 iIndex = AddTemplate(s_ppxParticleTempStorage, s_uNumParticleTemps, kuMaxParticleTemplates, s_xParticleTempTree,
								   uHash, pxTemplate);
	if (iIndex < 0)
		return iIndex;
	// Grouped by texture: in front of the first template with the same texture, else at the end.
	u32 uAt = uCount;
	// With textures 5, 7, 7 a new 7 goes to position 1, giving 5, new, 7, 7; a new 9 goes to
	// position 3. The texture handle must be set before registration, as the position is not
	// revised here afterwards.
	for (u32 i = 0; i < uCount; ++i)
		if (s_ppxParticleTempStorageSorted[i]->m_iTextureHandle == pxTemplate->m_iTextureHandle)
		{
			uAt = i;
			break;
		}
	// Runs from the end down, so that an entry is copied before its place is overwritten.
	for (u32 i = uCount; i > uAt; --i)
		s_ppxParticleTempStorageSorted[i] = s_ppxParticleTempStorageSorted[i - 1];
	s_ppxParticleTempStorageSorted[uAt] = pxTemplate;
	return iIndex;
}

s32 Kelvo_PFX_System::AddSourceTemplate(u32 uHash, Kelvo_PFX_Source_Template* pxTemplate)
{
	return AddTemplate(s_ppxSourceTempStorage, s_uNumSourceTemps, kuMaxSourceTemplates, s_xSourceTempTree, uHash, pxTemplate);
}

s32 Kelvo_PFX_System::AddEffectTemplate(u32 uHash, Kelvo_PFX_Effect_Template* pxTemplate)
{
	return AddTemplate(s_ppxEffectTempStorage, s_uNumEffectTemps, kuMaxEffectTemplates, s_xEffectTempTree, uHash, pxTemplate);
}

Kelvo_PFX_Particle_Template* Kelvo_PFX_System::GetParticleTempByHash(unsigned int uHash)
{
	return FindTemplate(s_ppxParticleTempStorage, s_uNumParticleTemps, s_xParticleTempTree, uHash);
}

Kelvo_PFX_Source_Template* Kelvo_PFX_System::GetSourceTempByHash(unsigned int uHash)
{
	return FindTemplate(s_ppxSourceTempStorage, s_uNumSourceTemps, s_xSourceTempTree, uHash);
}

Kelvo_PFX_Effect_Template* Kelvo_PFX_System::GetEffectTempByHash(unsigned int uHash)
{
	return FindTemplate(s_ppxEffectTempStorage, s_uNumEffectTemps, s_xEffectTempTree, uHash);
}

void Kelvo_PFX_System::ClearAllTemplates()
{
	ClearTemplates(s_ppxParticleTempStorage, s_uNumParticleTemps, s_xParticleTempTree);
	ClearTemplates(s_ppxSourceTempStorage, s_uNumSourceTemps, s_xSourceTempTree);
	ClearTemplates(s_ppxEffectTempStorage, s_uNumEffectTemps, s_xEffectTempTree);
}

const char* Kelvo_PFX_System::GetParticleTextureName() { return Kelvo_PFX_Particle_Template::kszDefaultTextureName; }
