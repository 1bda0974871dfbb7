// The console's decals, by the pixels and counters they leave: a buffer of the chain drawn as one
// strip doubling the colour beneath it, once for each active camera, nothing with the decal switch
// off, the stage left empty for a template without texture, Z writes back on after; resets free the
// chain and the handler's buffer.
#include <gtest/gtest.h>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Kelvo/Wii/SpecialFX/Kelvo_GX_DecalBuffer.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"

namespace
{
// A buffer whose template and destruction the test sees.
class CountedBuffer : public Kelvo_GX_DecalBuffer
{
public:
	explicit CountedBuffer(int& riDestroyed) : m_riDestroyed(riDestroyed) {}
	~CountedBuffer() override { ++m_riDestroyed; }
	int& m_riDestroyed;
};

class Kelvo_Wii_Decal_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xDisc.WriteWhitePixel();
		m_xTemplate.m_iTextureIndex = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 1, nullptr);
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_Decal_System::Initialise();
	}
	void TearDown() override
	{
		Kelvo_Decal_System::Reset();
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS] = m_bWasOn;
	}
	// A buffer chained first (or last): a square strip of two triangles 2 units across at z = 5, with uTrailing
	// vertices past the strip that must not be drawn.
	CountedBuffer* Chain(Kelvo_Decal_Template* pxTemplate, bool bLast = false)
	{
		CountedBuffer* pxBuffer = new CountedBuffer(m_iDestroyed);
		const f32 afXY[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
		for (u32 v = 0; v < 4; ++v)
			pxBuffer->m_axVertices[v] = {afXY[v][0], afXY[v][1], 5.0f, 0.0f, 0.0f};
		pxBuffer->m_axVertices[4] = {100.0f, 100.0f, 5.0f, 0.0f, 0.0f};
		pxBuffer->m_uNumberOfStripTris = 2;
		pxBuffer->m_pxDecalTemplate = pxTemplate;
		Kelvo_GX_DecalBuffer** ppxLink = &g_pxFirstDecalBuffer;
		while (bLast && *ppxLink)
			ppxLink = &(*ppxLink)->m_pxNextDecalBuffer;
		pxBuffer->m_pxNextDecalBuffer = *ppxLink;
		*ppxLink = pxBuffer;
		return pxBuffer;
	}
	// The centre pixel and one outside the square, over a mid-grey screen with the decals drawn.
	std::pair<u32, u32> Drawn()
	{
		u32 uCentre = 0, uOutside = 0;
		Test_Render::Frame([&] {
			Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
			rxQuad.Colour = 0xFF808080u;
			rxQuad.TextureIndex = -1;
			rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
			rxQuad.SetRectXY(0.0f, 0.0f, f32(Kelvo_Viewport::Width), f32(Kelvo_Viewport::Height));
			rxQuad.Render(true);
			Kelvo_Camera::SetCameraIndex(0);
			Kelvo_Render::CurrentStates.RequestZBufferWriteEnabled(true);
			Kelvo_Decal_System::Render();
			GXPeekARGB(320, 240, &uCentre);
			GXPeekARGB(20, 20, &uOutside);
		});
		return {uCentre & 0xFFFFFF, uOutside & 0xFFFFFF};
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Kelvo_Decal_Template m_xTemplate;
	int m_iDestroyed = 0;
	bool m_bWasOn = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS];
};

int& OtherTriangles() { return Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER]; }
} // namespace

TEST_F(Kelvo_Wii_Decal_SystemTest, EachBufferIsAStripDrawnOncePerActiveCamera)
{
	ASSERT_GE(m_xTemplate.m_iTextureIndex, 0);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS] = true;
	OtherTriangles() = 0;
	Kelvo_Render::CurrentStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	Drawn();
	EXPECT_EQ(OtherTriangles(), 0);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TranslucencyMode, KELVO_TRANSLUCENCY_OFF) << "an empty chain sets nothing up";

	Chain(&m_xTemplate);
	OtherTriangles() = 0;
	auto [uCentre, uOutside] = Drawn();
	// The white texel doubling the grey beneath it; the trailing vertex is not part of the strip.
	for (int s = 0; s < 24; s += 8)
	{
		EXPECT_GE(int((uCentre >> s) & 0xFF), 0xF8) << "channel " << s / 8;
		EXPECT_NEAR(int((uOutside >> s) & 0xFF), 0x80, 4) << "channel " << s / 8;
	}
	EXPECT_EQ(OtherTriangles(), 2);
	EXPECT_TRUE(Kelvo_Render::CurrentStates.ZBufferWriteEnabled) << "Z writes on again after";
	EXPECT_EQ(Kelvo_Render::CurrentStates.TranslucencyMode, KELVO_TRANSLUCENCY_DOUBLECOLOUR);

	// Two active cameras: each buffer once for each; a template without texture leaves stage 0 empty.
	Kelvo_Camera::SetNumberOfCameras(2);
	Kelvo_Camera::s_axCameraStorage[1] = Kelvo_Camera::s_axCameraStorage[0];
	Kelvo_Decal_Template xBare;
	Chain(&xBare, true);
	OtherTriangles() = 0;
	Drawn();
	EXPECT_EQ(OtherTriangles(), 2 * 2 * 2);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], Kelvo_Render_States::kiNotTracked);

	// The switch off: nothing drawn, no state touched.
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS] = false;
	OtherTriangles() = 0;
	Kelvo_Render::CurrentStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	std::tie(uCentre, uOutside) = Drawn();
	EXPECT_NEAR(int(uCentre & 0xFF), 0x80, 4);
	EXPECT_EQ(OtherTriangles(), 0);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TranslucencyMode, KELVO_TRANSLUCENCY_OFF);
}

TEST_F(Kelvo_Wii_Decal_SystemTest, AResetFreesTheChainAndTheHandlersBuffer)
{
	Chain(&m_xTemplate);
	Chain(&m_xTemplate);
	int iHandlerDestroyed = 0;
	Kelvo_Decal_System::s_xHandler.m_pxFirstDecalBuffer = new CountedBuffer(iHandlerDestroyed);
	Kelvo_Decal_System::Reset();
	EXPECT_EQ(m_iDestroyed, 2);
	EXPECT_EQ(iHandlerDestroyed, 1) << "through the base's virtual destructor";
	EXPECT_EQ(g_pxFirstDecalBuffer, nullptr);
	EXPECT_EQ(Kelvo_Decal_System::s_xHandler.m_pxFirstDecalBuffer, nullptr);
	Chain(&m_xTemplate);
	Kelvo_Decal_System::Shutdown();
	EXPECT_EQ(m_iDestroyed, 3);
	EXPECT_EQ(g_pxFirstDecalBuffer, nullptr);
}
