/*
 * Creates, updates, draws and frees shard effects over two pools, one for the effects and one for
 * the shards they point at. CreateEffect cuts a quad into triangles and fills one pool shard for
 * each; Update ages the effects, and Render draws them or releases those that have finished. An
 * effect returns its shards through DeallocateShard, so the shard pool has to outlive the effect
 * pool. Until Initialise has made the pools, CreateEffect returns -1.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_System.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard.h"

Kelvo_TrackingHandlePool<Kelvo_Shard_Effect>* Kelvo_Shard_System::s_pxShardEffectList = nullptr;
Kelvo_ResizingMempool* Kelvo_Shard_System::s_pxShardPool = nullptr;
s32 Kelvo_Shard_System::s_iNumberOfActiveShards = 0;

namespace
{
Kelvo_Vector_3 Lerp(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b, f32 t) { return a + (b - a) * t; }

// A point of the quad at fractions (s, t) across and down it, and its texture coordinate.
struct QuadPoint
{
	Kelvo_Vector_3 m_xAt;
	f32 m_fU, m_fV;
};
// Blends along the top edge (corner 0 to 1) and the bottom edge (3 to 2) by s, then between the
// two by t. With the default texture coordinates, s = 0.5 and t = 0.25 give U 0.5 and V 0.25.
QuadPoint At(const Kelvo_Shard_EffectDesc& d, f32 s, f32 t)
{
	const Kelvo_Vector_3 xTop = Lerp(d.m_axCorners[0], d.m_axCorners[1], s), xBottom = Lerp(d.m_axCorners[3], d.m_axCorners[2], s);
	const f32 fTopU = d.m_afU[0] + (d.m_afU[1] - d.m_afU[0]) * s, fBottomU = d.m_afU[3] + (d.m_afU[2] - d.m_afU[3]) * s;
	const f32 fTopV = d.m_afV[0] + (d.m_afV[1] - d.m_afV[0]) * s, fBottomV = d.m_afV[3] + (d.m_afV[2] - d.m_afV[3]) * s;
	return {Lerp(xTop, xBottom, t), fTopU + (fBottomU - fTopU) * t, fTopV + (fBottomV - fTopV) * t};
}

void FillShard(Kelvo_Shard& rxShard, const Kelvo_Shard_EffectDesc& d, const QuadPoint (&axCorners)[3])
{
	Kelvo_RandomGenerator& rxDraws = Kelvo_Random::s_xSharedGenerator;
	rxShard.m_fLifeTimeRemaining = d.m_fLifeTime + d.m_fLifeJitter * rxDraws.NextUnit();
	rxShard.m_fTimeToStayStill = d.m_fTimeToStayStill;
	// x and y are drawn ahead of the constructor call because C++ leaves the evaluation order of
	// arguments open; this fixes the draws as life, x, y, z. The three corners share one velocity,
	// so a shard sets off without turning.
	const f32 x = rxDraws.NextInRange(-1.0f, 1.0f), y = rxDraws.NextInRange(-1.0f, 1.0f);
	const Kelvo_Vector_3 xVelocity = Kelvo_Vector_3(x, y, rxDraws.NextInRange(-1.0f, 1.0f)) * d.m_fStartSpeed;
	for (u32 c = 0; c < 3; ++c)
	{
		rxShard.m_axVertices[c] = axCorners[c].m_xAt;
		rxShard.m_axVelocities[c] = xVelocity;
		rxShard.m_afU[c] = axCorners[c].m_fU;
		rxShard.m_afV[c] = axCorners[c].m_fV;
	}
	for (u32 k = 0; k < 3; ++k)
		rxShard.m_afEdgeLengths[k] = (axCorners[(k + 1) % 3].m_xAt - axCorners[k].m_xAt).Magnitude();
}
} // namespace

void Kelvo_Shard_System::Initialise()
{
	s_iNumberOfActiveShards = 0;
	s_pxShardPool = new Kelvo_ResizingMempool(kuShardsPerNode, sizeof(Kelvo_Shard));
	s_pxShardEffectList = new Kelvo_TrackingHandlePool<Kelvo_Shard_Effect>(kuEffectsPerNode, 0);
}

void Kelvo_Shard_System::Reset()
{
	// Every slot of every node is destroyed, used or not: a slot without a live effect holds no shard.
	if (s_pxShardEffectList)
		s_pxShardEffectList->Reset();
	s_iNumberOfActiveShards = 0;
	if (s_pxShardPool && s_pxShardPool->GetHeadOfPoolList() && s_pxShardPool->GetHeadOfPoolList()->m_uNumberOfAllocatedBlocks == 0)
		s_pxShardPool->FreeAll();
}

void Kelvo_Shard_System::Shutdown()
{
	// The effects go first: their destructors hand shards back to the pool, which must still
	// exist.
	delete s_pxShardEffectList;
	s_pxShardEffectList = nullptr;
	delete s_pxShardPool;
	s_pxShardPool = nullptr;
	s_iNumberOfActiveShards = 0;
}

void Kelvo_Shard_System::Update()
{
	if (s_pxShardEffectList)
		s_pxShardEffectList->ForEachInUse([](int, Kelvo_Shard_Effect& rxEffect) {
			// A finished effect stays untouched in its slot until the next Render releases it.
			if (!rxEffect.IsFinished())
				rxEffect.Update();
		});
}

void Kelvo_Shard_System::Render()
{
	Platform_BeginRender();
	if (s_pxShardEffectList)
		s_pxShardEffectList->ForEachInUse([](int, Kelvo_Shard_Effect& rxEffect) { RenderCallback(rxEffect); });
	Platform_EndRender();
}

void Kelvo_Shard_System::RenderCallback(Kelvo_Shard_Effect& rxEffect)
{
	if (!rxEffect.IsFinished())
		return rxEffect.Render();
	s_pxShardEffectList->ReleaseHandle(rxEffect.m_iHandle);
}

Kelvo_Shard* Kelvo_Shard_System::AllocateShard()
{
	void* pvShard = s_pxShardPool ? s_pxShardPool->Allocate() : nullptr;
	if (!pvShard)
		return nullptr;
	++s_iNumberOfActiveShards;
	return new (pvShard) Kelvo_Shard();
}

void Kelvo_Shard_System::DeallocateShard(Kelvo_Shard* pxShard)
{
	// Only the block goes back and no destructor is run here, so Kelvo_Shard must not come to own
	// anything.
	if (s_pxShardPool)
		s_pxShardPool->Free(pxShard);
	--s_iNumberOfActiveShards;
}

Kelvo_Shard_Effect* Kelvo_Shard_System::GetEffect(int iHandle) { return s_pxShardEffectList ? s_pxShardEffectList->GetElement(iHandle) : nullptr; }

int Kelvo_Shard_System::CreateEffect(const Kelvo_Shard_EffectDesc& d)
{
	const int iHandle = s_pxShardEffectList ? s_pxShardEffectList->AllocateHandle() : -1;
	Kelvo_Shard_Effect* pxEffect = GetEffect(iHandle);
	if (!pxEffect)
		return -1;
	// Clear sets the handle to -1, so it has to come before the handle is stored. It also drops
	// any finished flag or old box left in a reused slot.
	pxEffect->Clear();
	pxEffect->m_iHandle = iHandle;
	pxEffect->m_fAlphaOutTime = d.m_fAlphaOutTime;
	pxEffect->m_uColour = d.m_uColour;
	pxEffect->m_iTextureIndex = d.m_iTextureIndex;
	const u32 uColumns = d.m_uColumns ? d.m_uColumns : 1, uRows = d.m_uRows ? d.m_uRows : 1;
	for (u32 r = 0; r < uRows; ++r)
		for (u32 c = 0; c < uColumns; ++c)
		{
			// Neighbouring cells get their shared edge from the same division, so no gap opens:
			// with 4 columns, cell 1 ends at 0.5 and cell 2 starts there.
			const f32 s0 = f32(c) / f32(uColumns), s1 = f32(c + 1) / f32(uColumns);
			const f32 t0 = f32(r) / f32(uRows), t1 = f32(r + 1) / f32(uRows);
			const QuadPoint a = At(d, s0, t0), b = At(d, s1, t0), e = At(d, s1, t1), f = At(d, s0, t1);
			// Both triangles run the same way round and share the diagonal a-e.
			const QuadPoint aaxTriangles[2][3] = {{a, b, e}, {a, e, f}};
			for (const auto& raxCorners : aaxTriangles)
			{
				// An 8 x 4 grid fills the effect exactly; of an 8 x 8 grid the first four rows are
				// kept. The break leaves only this cell's loop, and later cells meet the same
				// test.
				if (pxEffect->m_iNumberOfActiveShards >= s32(Kelvo_Shard_Effect::kuMaxShards))
					break; // a full effect drops the rest
				Kelvo_Shard* pxShard = AllocateShard();
				if (!pxShard)
					break;
				FillShard(*pxShard, d, raxCorners);
				pxEffect->m_apxShards[pxEffect->m_iNumberOfActiveShards++] = pxShard;
				for (const QuadPoint& rxCorner : raxCorners)
					pxEffect->m_xBB.Set(rxCorner.m_xAt);
			}
		}
	// An effect that got some of its shards is kept; only one with none gives its handle back.
	if (pxEffect->m_iNumberOfActiveShards == 0)
	{
		s_pxShardEffectList->ReleaseHandle(iHandle);
		return -1;
	}
	return iHandle;
}
