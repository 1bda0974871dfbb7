// The software graphics processor on a frame of 50,000 flat-shaded, depth-tested triangles at
// 640 x 480 through a perspective projection: sent vertex by vertex (as the engine's immediate draws
// do) and from a display list of 16-bit indices into big-endian arrays (as its meshes do), each frame
// ending with the display copy that clears the frame buffer. Reported in milliseconds per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
constexpr int NUM_TRIANGLES = 50000;
constexpr int BATCH = 15000; // triangles per draw command (a command holds at most 65535 vertices)

struct Scene
{
	std::vector<f32> m_afPositions; // x, y, z per vertex, view space
	std::vector<u32> m_auColours;	// RGBA per triangle
	std::vector<u8> m_aucPositionArray, m_aucColourArray;
	std::vector<std::vector<u8>> m_aaucDisplayLists; // one per batch, indices relative to the batch
};

u32 s_uSeed = 12345;
f32 Random01()
{
	s_uSeed = s_uSeed * 1664525u + 1013904223u;
	return static_cast<f32>(s_uSeed >> 8) / 16777216.0f;
}

// Scattered: each triangle alone at a random place of the view frustum, its size shrinking with
// distance so that it covers about 20 pixels on screen: some 1 million pixels a frame, three times the
// screen, in no order (the worst case for the frame buffer's caches).
void AddScattered(Scene& rxScene)
{
	for (int t = 0; t < NUM_TRIANGLES; ++t)
	{
		const f32 fDepth = 2.0f + 18.0f * Random01();
		const f32 fCx = (Random01() * 2.0f - 1.0f) * 0.77f * fDepth, fCy = (Random01() * 2.0f - 1.0f) * 0.577f * fDepth;
		for (int v = 0; v < 3; ++v)
		{
			const f32 fAngle = 2.0944f * v + Random01();
			rxScene.m_afPositions.insert(rxScene.m_afPositions.end(),
										 {fCx + 0.0095f * fDepth * std::cos(fAngle), fCy + 0.0095f * fDepth * std::sin(fAngle), -fDepth});
		}
		rxScene.m_auColours.push_back((s_uSeed & 0xFFFFFF00u) | 0xFF);
	}
}

// Meshes: 100 patches of 500 triangles (a 10 x 25 grid of quads), each about 10,000 pixels on screen
// at its own depth and tilt, drawn patch by patch as a game's models are: the same pixel count, with
// the locality of real meshes.
void AddMeshes(Scene& rxScene)
{
	for (int p = 0; p < NUM_TRIANGLES / 500; ++p)
	{
		const f32 fDepth = 2.0f + 18.0f * Random01(), fTilt = Random01() - 0.5f;
		const f32 fCx = (Random01() * 2.0f - 1.0f) * 0.6f * fDepth, fCy = (Random01() * 2.0f - 1.0f) * 0.45f * fDepth;
		const f32 fW = 0.28f * fDepth, fH = 0.21f * fDepth;
		auto Corner = [&](int i, int j) {
			const f32 u = i / 10.0f - 0.5f, v = j / 25.0f - 0.5f;
			rxScene.m_afPositions.insert(rxScene.m_afPositions.end(), {fCx + u * fW, fCy + v * fH, -fDepth + fTilt * u * fW});
		};
		for (int i = 0; i < 10; ++i)
			for (int j = 0; j < 25; ++j)
			{
				Corner(i, j), Corner(i + 1, j), Corner(i + 1, j + 1);
				Corner(i, j), Corner(i + 1, j + 1), Corner(i, j + 1);
				rxScene.m_auColours.push_back((s_uSeed & 0xFFFFFF00u) | 0xFF);
				Random01();
				rxScene.m_auColours.push_back((s_uSeed & 0xFFFFFF00u) | 0xFF);
			}
	}
}

Scene MakeScene(bool bMeshes)
{
	Scene xScene;
	bMeshes ? AddMeshes(xScene) : AddScattered(xScene);
	for (f32 f : xScene.m_afPositions)
	{
		u8 auc[4];
		Kelvo_Endian::Store<f32>(auc, f);
		xScene.m_aucPositionArray.insert(xScene.m_aucPositionArray.end(), auc, auc + 4);
	}
	for (u32 u : xScene.m_auColours)
		for (int i = 0; i < 4; ++i)
			xScene.m_aucColourArray.push_back(static_cast<u8>(u >> (24 - 8 * i)));
	for (int t0 = 0; t0 < NUM_TRIANGLES; t0 += BATCH)
	{
		const int iCount = std::min(BATCH, NUM_TRIANGLES - t0) * 3;
		std::vector<u8> aucList = {u8(GX_TRIANGLES | 1), u8(iCount >> 8), u8(iCount)};
		for (int v = 0; v < iCount; ++v)
			aucList.insert(aucList.end(), {u8(v >> 8), u8(v), u8((v / 3) >> 8), u8(v / 3)});
		xScene.m_aaucDisplayLists.push_back(aucList);
	}
	return xScene;
}

u8 s_aucFifo[64 * 1024];
u8 s_aucXfb[640 * 480 * 2];

void SetUpGX()
{
	GXInit(s_aucFifo, sizeof(s_aucFifo));
	const f32 fN = 0.5f, fF = 100.0f, fCot = 1.0f / std::tan(0.5f * 1.0472f);
	const f32 aafProj[4][4] = {{fCot / 1.3333f, 0, 0, 0}, {0, fCot, 0, 0}, {0, 0, -fN / (fF - fN), -fF * fN / (fF - fN)}, {0, 0, -1, 0}};
	GXSetProjection(aafProj, GX_PERSPECTIVE);
	GXSetNumChans(1);
	GXSetCullMode(GX_CULL_NONE);
	GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
}

void BM_GX_Triangles_Immediate(benchmark::State& rxState)
{
	const Scene xScene = MakeScene(rxState.range(0) != 0);
	SetUpGX();
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	for (auto _ : rxState)
	{
		for (int t0 = 0; t0 < NUM_TRIANGLES; t0 += BATCH)
		{
			const int iCount = std::min(BATCH, NUM_TRIANGLES - t0);
			GXBegin(GX_TRIANGLES, GX_VTXFMT0, static_cast<u16>(iCount * 3));
			for (int t = t0; t < t0 + iCount; ++t)
				for (int v = 0; v < 3; ++v)
				{
					const f32* pf = &xScene.m_afPositions[(t * 3 + v) * 3];
					GXPosition3f32(pf[0], pf[1], pf[2]);
					GXColor1u32(xScene.m_auColours[t]);
				}
			GXEnd();
		}
		GXCopyDisp(s_aucXfb, GX_TRUE);
	}
}
// Argument 0: scattered triangles; 1: meshes.
BENCHMARK(BM_GX_Triangles_Immediate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GX_Triangles_DisplayList(benchmark::State& rxState)
{
	const Scene xScene = MakeScene(rxState.range(0) != 0);
	SetUpGX();
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
	for (auto _ : rxState)
	{
		for (size_t b = 0; b < xScene.m_aaucDisplayLists.size(); ++b)
		{
			GXSetArray(GX_VA_POS, &xScene.m_aucPositionArray[b * BATCH * 3 * 12], 12);
			GXSetArray(GX_VA_CLR0, &xScene.m_aucColourArray[b * BATCH * 4], 4);
			const std::vector<u8>& raucList = xScene.m_aaucDisplayLists[b];
			GXCallDisplayList(raucList.data(), static_cast<u32>(raucList.size()));
		}
		GXCopyDisp(s_aucXfb, GX_TRUE);
	}
}
BENCHMARK(BM_GX_Triangles_DisplayList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
