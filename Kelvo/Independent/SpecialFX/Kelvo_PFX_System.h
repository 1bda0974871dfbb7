#pragma once
// The particle system: the template registry (particle, source and effect templates in stores of
// 1024, 1024 and 512, each found by name hash through its own tree; the first template under a hash
// stays), the effect handler with the effect ids (from 1, over the whole run), the render queue that
// batches particle draws by template, grouped by texture, and the frame's heat-haze sources.
//
// The special-effects front initialises, resets and shuts it down, updates it once a frame and draws
// it in its passes. The Platform_ hooks are the platform renderer's.
#include "Kelvo/Independent/Core/Kelvo_HashTree.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"

class Kelvo_PFX_Effect_Template;
class Kelvo_PFX_Particle_Template;
class Kelvo_PFX_Source_Template;

// One queued draw: a source's particles, their count and light colour, the effect that draws them,
// and the next draw queued for the same particle template.
struct Kelvo_PFX_QueuedRenderCommand
{
	const Kelvo_PFX_Particle* m_pxParticles;
	u32 m_uNumParticles;
	Kelvo_RGBA m_xLightColour;
	Kelvo_PFX_Effect* m_pxEffect;
	Kelvo_PFX_QueuedRenderCommand* m_pxNextCommand;
};

class Kelvo_PFX_System
{
public:
	static constexpr u32 kuMaxParticleTemplates = 1024, kuMaxSourceTemplates = 1024, kuMaxEffectTemplates = 512;
	static constexpr s32 kiRenderQueueSize = 128;

	static Kelvo_PFX_Handler s_xHandler;
	static u32 s_uNextEffectID;
	static Kelvo_PFX_QueuedRenderCommand* s_pxRenderQueue;
	static s32 s_iNumRenderQueueEntries;
	static bool s_bIsRenderingHeatHazeSources;
	static KELVO_PFX_RENDER_TYPE s_eCurrentRenderType;
	static u32 s_uNumPFXSounds;

	static Kelvo_PFX_Particle_Template** s_ppxParticleTempStorage;
	static Kelvo_PFX_Particle_Template** s_ppxParticleTempStorageSorted;
	static Kelvo_PFX_Source_Template** s_ppxSourceTempStorage;
	static Kelvo_PFX_Effect_Template** s_ppxEffectTempStorage;
	static u32 s_uNumParticleTemps, s_uNumSourceTemps, s_uNumEffectTemps;
	static Kelvo_HashTree s_xParticleTempTree, s_xSourceTempTree, s_xEffectTempTree;

	// Ids from 1, empty stores and queue.
	static void Initialise();
	// Before every level: every effect and template destroyed; the id count goes on.
	static void Reset();
	static void Shutdown();
	// Updates the running and stopping effects.
	static void Update();
	// The pass of one render type, when "Render.Enable.PFX" is on.
	static void Render(KELVO_PFX_RENDER_TYPE eType);
	// Draws the heat-haze sources collected since the last heat-haze pass, then forgets them.
	static void RenderHeatHaze();
	// For the saved-game load: every effect destroyed, the heat-haze sources forgotten; the templates
	// and the id count stay.
	static void ClearAllEffects();
	// True while fewer than 1024 effects are live.
	static bool CanCreateEffect() { return s_xHandler.m_uNumEffects < Kelvo_PFX_Handler::kuMaxEffects; }
	// True when the source need not draw now: the platform draws no heat haze, or it is kept for the
	// heat-haze pass (16 a frame at most); false while that pass draws.
	static bool AddHeatHazeSource(Kelvo_PFX_Source* pxSource);
	// Queues a draw in front of the template's list; a full queue is drawn first.
	static void QueueParticles(Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_PFX_Particle* pxParticles, u32 uNumParticles,
							   const Kelvo_RGBA& rxLightColour, Kelvo_PFX_Effect* pxEffect, void* pUserData);
	// Draws the queue in the grouped template order, each template's draws newest first, and empties it.
	static void FlushQueue();

	// Registers a template under the hash and answers its store index; -1 when the store is full or the
	// hash is taken (the caller keeps and destroys the template).
	static s32 AddParticleTemplate(u32 uHash, Kelvo_PFX_Particle_Template* pxTemplate);
	static s32 AddSourceTemplate(u32 uHash, Kelvo_PFX_Source_Template* pxTemplate);
	static s32 AddEffectTemplate(u32 uHash, Kelvo_PFX_Effect_Template* pxTemplate);
	static Kelvo_PFX_Particle_Template* GetParticleTempByHash(unsigned int uHash);
	static Kelvo_PFX_Source_Template* GetSourceTempByHash(unsigned int uHash);
	static Kelvo_PFX_Effect_Template* GetEffectTempByHash(unsigned int uHash);
	static bool DoesSourceHashExist(unsigned int uHash) { return GetSourceTempByHash(uHash) != nullptr; }
	// Destroys every template, the last of each store first, and empties the trees.
	static void ClearAllTemplates();
	// The texture of particle templates older than the texture name.
	static const char* GetParticleTextureName();

	// The platform renderer's particle state.
	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_Shutdown();
	static void Platform_BeginRender();
	static void Platform_EndRender();
	static bool Platform_SupportsHeatHaze();
};
