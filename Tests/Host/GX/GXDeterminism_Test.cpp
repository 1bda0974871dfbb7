// Determinism: a fixed scene of clipped, blended, Gouraud-shaded and 16-bit-dithered primitives gives
// a frame whose hash is pinned here, so that every build (debug and optimised alike) must draw the
// same pixels bit for bit.
#include "Host/GX/Host_GXEfb.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
u64 HashEfb()
{
	u64 uHash = 1469598103934665603ull; // FNV-1a over colour and depth
	const u8* puc = reinterpret_cast<const u8*>(&g_xHostGXEfb);
	for (size_t i = 0; i < sizeof(Host_GXEfb); ++i)
		uHash = (uHash ^ puc[i]) * 1099511628211ull;
	return uHash;
}

class GXDeterminismTest : public GXTestScene
{
protected:
	static void DrawScene();
};

void GXDeterminismTest::DrawScene()
{
	const f32 aafP[4][4] = {{0.75f, 0, 0.1f, 0}, {0, 1, 0, 0}, {0, 0, -0.01f, -1.01f}, {0, 0, -1, 0}};
	GXSetProjection(aafP, GX_PERSPECTIVE);
	u32 uSeed = 7;
	auto Next = [&uSeed]() {
		uSeed = uSeed * 1664525u + 1013904223u;
		return static_cast<f32>(uSeed >> 8) / 16777216.0f;
	};
	for (int iPass = 0; iPass < 3; ++iPass)
	{
		GXSetBlendMode(iPass == 1 ? GX_BM_BLEND : GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
		GXBegin(iPass == 2 ? GX_TRIANGLESTRIP : GX_TRIANGLES, GX_VTXFMT0, 60);
		for (int v = 0; v < 60; ++v)
			Vertex(Next() * 8 - 4, Next() * 6 - 3, -Next() * 10 + 0.5f, uSeed);
		GXEnd();
	}
	GXBegin(GX_LINESTRIP, GX_VTXFMT0, 20);
	for (int v = 0; v < 20; ++v)
		Vertex(Next() * 8 - 4, Next() * 6 - 3, -Next() * 10, uSeed | 0xFF);
	GXEnd();
}

TEST_F(GXDeterminismTest, SceneHashIsPinned)
{
	DrawScene();
	GXSetPixelFmt(GX_PF_RGB565_Z16, GX_ZC_LINEAR);
	GXSetCullMode(GX_CULL_BACK);
	DrawScene();
	EXPECT_EQ(HashEfb(), 5412201320423887448ull);
}
} // namespace
