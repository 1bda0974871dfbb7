// Texture binding and overlay drawing on one core: binds of a registered texture (plain, with its alpha
// map, colour-indexed with its palette), the render-state cache's skipped bind, and overlay quads of
// several sizes through the render front end (a glyph, a HUD element, the whole screen), alone and a
// HUD's worth of 300 glyph quads over two textures in one frame. The textures live on a disc in a
// temporary folder of the benchmark's own, removed when it ends.
#include <benchmark/benchmark.h>

#include <vector>

#include "Bench/Bench_RenderDisc.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

namespace
{
Tool_TPLImage Image(u32 uFormat, u16 usSide, u32 uSeed)
{
	std::vector<u32> auTexels;
	for (u32 i = 0; i < u32(usSide) * usSide; ++i)
		auTexels.push_back(uFormat == TOOL_TPL_C8 ? (i * 7 + uSeed) % 256 : 0xFF000000u | (i * 0x9E3779B1u + uSeed) >> 8);
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = usSide;
	xImage.m_uFormat = uFormat;
	xImage.m_xTexels = Tool_TileTexels(uFormat, auTexels, usSide, usSide);
	return xImage;
}

struct BenchTextures
{
	BenchTextures() : m_xDisc("vandrels-bench-tex")
	{
		m_xDisc.Write("graphics/a.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGBA8, 64, 1)}));
		m_xDisc.Write("graphics/b.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGB5A3, 64, 2)}));
		m_xDisc.Write("graphics/pair.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGB565, 64, 3), Image(TOOL_TPL_I8, 64, 4)}));
		Tool_TPLImage xWhiteLinear;
		xWhiteLinear.m_usWidth = xWhiteLinear.m_usHeight = 1;
		xWhiteLinear.m_xTexels = Tool_TileRGB5A3({0xFFFFFFFF}, 1, 1);
		m_xDisc.Write("graphics/white_linear.tpl", Tool_WriteTPL({xWhiteLinear}));
		Tool_TPLImage xIndexed = Image(TOOL_TPL_C8, 64, 5);
		xIndexed.m_bHasPalette = true;
		xIndexed.m_ausPalette.assign(256, 0x7C1F);
		m_xDisc.Write("graphics/indexed.tpl", Tool_WriteTPL({xIndexed}));
		m_iA = Kelvo_Texture_Management::AddTexture("a.bmp", -1);
		m_iB = Kelvo_Texture_Management::AddTexture("b.bmp", -1);
		m_iPair = Kelvo_Texture_Management::AddTexture("pair.bmp", -1);
		m_iIndexed = Kelvo_Texture_Management::AddTexture("indexed.bmp", -1);
		m_iWhiteLinear = Kelvo_Texture_Management::AddTexture("white_linear.bmp", -1);
		Kelvo_Texture_Management::LoadTextures();
	}

	Bench_RenderDisc m_xDisc;
	int m_iA = -1, m_iB = -1, m_iPair = -1, m_iIndexed = -1, m_iWhiteLinear = -1;
};

BenchTextures& Textures()
{
	static BenchTextures s_xTextures;
	return s_xTextures;
}

// Argument: 0 a plain texture, 1 one with its alpha map, 2 a colour-indexed one with its palette.
void BM_SetTextureIndex(benchmark::State& rxState)
{
	const BenchTextures& rxTextures = Textures();
	const int aiIndex[] = {rxTextures.m_iA, rxTextures.m_iPair, rxTextures.m_iIndexed};
	const int iIndex = aiIndex[rxState.range(0)];
	for (auto _ : rxState)
		Kelvo_GX_Texture_Management::SetTextureIndex(0, iIndex);
}
BENCHMARK(BM_SetTextureIndex)->Arg(0)->Arg(1)->Arg(2);

// Two textures requested in turn on stage 0 (a bind each time), and one requested again (skipped).
void BM_RequestTextureIndex(benchmark::State& rxState)
{
	const BenchTextures& rxTextures = Textures();
	const bool bAlternate = rxState.range(0) != 0;
	int i = 0;
	for (auto _ : rxState)
		Kelvo_Render::CurrentStates.RequestTextureIndex(0, bAlternate && (++i & 1) ? rxTextures.m_iB : rxTextures.m_iA);
}
BENCHMARK(BM_RequestTextureIndex)->Arg(0)->Arg(1);

void DrawQuad(f32 x, f32 y, f32 fWidth, f32 fHeight, int iTexture)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(x, y, fWidth, fHeight);
	rxQuad.SetRectUV(0, 0, 1, 1);
	rxQuad.TextureIndex = iTexture;
	rxQuad.Colour = 0xFFFFFFFF;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.Render(true);
}

// One translucent quad: textured, of the given side, or (480) the whole screen with the white pixel, as
// a fade draws it.
void BM_OverlayQuad(benchmark::State& rxState)
{
	const BenchTextures& rxTextures = Textures();
	const f32 fSide = f32(rxState.range(0));
	Kelvo_Render::BeginFrame();
	for (auto _ : rxState)
	{
		if (fSide >= 480)
			DrawQuad(0, 0, 640, 480, -1);
		else
			DrawQuad(100, 100, fSide, fSide, rxTextures.m_iA);
	}
	Kelvo_Render::EndFrame();
	Host_TimeEndOfFrame();
}
BENCHMARK(BM_OverlayQuad)->Arg(16)->Arg(64)->Arg(480)->Unit(benchmark::kMicrosecond);

// A full-screen fade with a 1 x 1 white texture sampled bilinear, as a texture without the overlay's
// own nearest white pixel draws it.
void BM_OverlayFadeLinearWhite(benchmark::State& rxState)
{
	const BenchTextures& rxTextures = Textures();
	Kelvo_Render::BeginFrame();
	for (auto _ : rxState)
		DrawQuad(0, 0, 640, 480, rxTextures.m_iWhiteLinear);
	Kelvo_Render::EndFrame();
	Host_TimeEndOfFrame();
}
BENCHMARK(BM_OverlayFadeLinearWhite)->Unit(benchmark::kMicrosecond);

// A HUD's worth: 300 glyph-sized quads across the screen over two textures in turn, and the frame's
// bracket around them.
void BM_OverlayHUDFrame(benchmark::State& rxState)
{
	const BenchTextures& rxTextures = Textures();
	for (auto _ : rxState)
	{
		Kelvo_Render::BeginFrame();
		for (int i = 0; i < 300; ++i)
			DrawQuad(f32(16 + (i % 30) * 20), f32(16 + (i / 30) * 20), 16, 16, (i / 10) & 1 ? rxTextures.m_iB : rxTextures.m_iA);
		Kelvo_Render::EndFrame();
		Kelvo_Timers::HandlePrimaryTimer();
		Host_TimeEndOfFrame();
	}
}
BENCHMARK(BM_OverlayHUDFrame)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
