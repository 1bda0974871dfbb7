#pragma once
// Glass shards: the live shard effects in a tracking-handle pool (8 a node) and their shards in a
// resizing pool (64 a node). Every frame each effect not finished advances; the draw releases the
// handles of finished effects and draws the rest for the cameras that see them. CreateEffect makes an
// effect by splitting a textured quad into a grid of triangles (at most 64; more are dropped).
// Main thread only.
#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_Effect.h"

class Kelvo_ResizingMempool;
struct Kelvo_Shard;

// What CreateEffect needs: a quad (corners in order round it, with their texture coordinates) split
// into columns x rows cells of two triangles each.
struct Kelvo_Shard_EffectDesc
{
	Kelvo_Vector_3 m_axCorners[4];
	f32 m_afU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
	f32 m_afV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	u32 m_uColumns = 1, m_uRows = 1;
	f32 m_fLifeTime = 3.0f;		   // each shard's life: this plus up to m_fLifeJitter
	f32 m_fLifeJitter = 0.0f;
	f32 m_fAlphaOutTime = 1.0f;	   // the fade that follows the first shard
	f32 m_fTimeToStayStill = 0.0f; // before the shards start to move
	f32 m_fStartSpeed = 0.0f;	   // each shard's start velocity: a drawn direction times up to this
	u32 m_uColour = 0xFFFFFFFFu;   // alpha, red, green, blue
	s32 m_iTextureIndex = -2;
};

class Kelvo_Shard_System
{
public:
	static constexpr u32 kuEffectsPerNode = 8;
	static constexpr u32 kuShardsPerNode = 64;

	static void Initialise();
	static void Reset();
	static void Shutdown();
	static void Update();
	static void Render();
	static void RenderCallback(Kelvo_Shard_Effect& rxEffect);
	// A shard from the pool (the active count raised), or null.
	static Kelvo_Shard* AllocateShard();
	// Back to its node (a node emptied is freed); the active count drops in every case.
	static void DeallocateShard(Kelvo_Shard* pxShard);
	// A new effect from the description; its handle, or -1 when no effect or shard could be had.
	static int CreateEffect(const Kelvo_Shard_EffectDesc& rxDesc);
	static Kelvo_Shard_Effect* GetEffect(int iHandle);

	static void Platform_BeginRender();
	static void Platform_EndRender();

	static Kelvo_TrackingHandlePool<Kelvo_Shard_Effect>* s_pxShardEffectList;
	static Kelvo_ResizingMempool* s_pxShardPool;
	static s32 s_iNumberOfActiveShards;
};
