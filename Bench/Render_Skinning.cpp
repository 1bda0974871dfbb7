// The smooth-skin skinning on one core: 10,000 vertices of four bone weights each over 20 posed
// bones, on the full path (every weight) and the first-bone path, bone matrices included; reported
// in microseconds per skin.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"

namespace
{
// Both benchmarks share one skin, built and posed on first use and kept for the rest of the
// process. It has two halves joined by kuHash: the vertex data registered with the renderer, and
// the hierarchy skin that holds the bones' rest pose. Each timed pass works out the bone offsets
// first and then the vertices, so the two calls must stay in that order.
constexpr u32 kuVertices = 10000;
constexpr u32 kuBones = 20;
constexpr u32 kuHash = 0x5C1A;

Kelvo_Hierarchy_Skin* PosedSkin()
{
	static Kelvo_Hierarchy_Skin* s_pxSkin = nullptr;
	if (s_pxSkin)
		return s_pxSkin;
	Tool_ModelMeshWriter::Skin xSkin{kuHash, 2, -1, 0, {}, {}, {}, {}};
	for (u32 v = 0; v < kuVertices; ++v)
	{
		const f32 a = f32(v) * 0.01f;
		Tool_ModelMeshWriter::SkinVertex xVertex{Kelvo_Vector_3(std::sin(a), f32(v % 100) * 0.02f, std::cos(a)),
												 Kelvo_Vector_3(std::sin(a), 0, std::cos(a)), 0.0f, 0.0f, {}};
		// The bones lie five apart, so the four are distinct: vertex 18 gets bones 18, 3, 8 and
		// 13. The weights 64 + 64 + 64 + 63 add up to 255.
		for (u8 k = 0; k < 4; ++k)
			xVertex.m_axBones.push_back({u8((v + k * 5) % kuBones), u8(k == 3 ? 63 : 64)});
		xSkin.m_axVertices.push_back(xVertex);
		xSkin.m_ausStrip.push_back(u16(v));
	}
	const std::vector<u8> aucData = Tool_ModelMeshWriter::SkinData(xSkin);
	// Without registered vertices there is nothing to time, so a failure here ends the whole
	// program.
	if (!Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(aucData.data(), u32(aucData.size()), 2, "bench", 0))
		std::abort();
	s_pxSkin = new Kelvo_Hierarchy_Skin;
	s_pxSkin->NumberOfBones = kuBones;
	s_pxSkin->NumberOfVertices = kuVertices;
	s_pxSkin->m_uNameHashID = kuHash;
	s_pxSkin->BoneRestPosition = new Kelvo_Vector_3[kuBones];
	s_pxSkin->BoneRestOrientation = new Kelvo_Matrix_3x3[kuBones];
	Kelvo_Hierarchy_System::s_bBonesInWorldspace = true;
	for (u32 b = 0; b < kuBones; ++b)
	{
		// Bone b is turned by 0.1 b radians about z and placed at (b, 0, 5): bone 10 is turned by
		// one radian and stands at x = 10.
		const f32 c = std::cos(f32(b) * 0.1f), s = std::sin(f32(b) * 0.1f);
		s_pxSkin->BoneRestPosition[b] = Kelvo_Vector_3(0, 0, 0); // so that the overwritten workspace stays as posed
		s_pxSkin->BoneRestOrientation[b].Identity();
		Kelvo_Hierarchy_System::s_axBoneOri[b] = Kelvo_Matrix_3x3(c, -s, 0, s, c, 0, 0, 0, 1);
		Kelvo_Hierarchy_System::s_axBonePos[b] = Kelvo_Vector_3(f32(b), 0, 5);
	}
	return s_pxSkin;
}

void Skinning(benchmark::State& rxState, bool bFirstBone)
{
	// CalculateBoneOffsets is static and takes no skin, so the skin has to be made current before
	// the loop.
	Kelvo_Hierarchy_System::s_pxSkin = PosedSkin();
	const Kelvo_GX_SmoothSkin* pxSkin = Kelvo_GX_SmoothSkinRenderer::GetSkin(kuHash);
	for (auto _ : rxState)
	{
		Kelvo_GX_SmoothSkin::CalculateBoneOffsets();
		pxSkin->CalculateAndConvertVertexPositions(bFirstBone);
		benchmark::DoNotOptimize(Kelvo_GX_SmoothSkin::s_axRenderVertices[kuVertices - 1].m_xPosition.x);
	}
	// Vertices count as the items, so the reported rate is vertices per second.
	rxState.SetItemsProcessed(rxState.iterations() * kuVertices);
}

void BM_Skinning_Full(benchmark::State& rxState) { Skinning(rxState, false); }
void BM_Skinning_FirstBone(benchmark::State& rxState) { Skinning(rxState, true); }
BENCHMARK(BM_Skinning_Full)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skinning_FirstBone)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
