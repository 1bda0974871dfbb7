// The console's particle renderer, by the pixels it leaves: a camera-facing quad of the particle's
// colour, the fades near the camera (linear, and cut where the two distances are equal), depth with
// and without always-on-top, four fixed rotations by seed, the motion-blur stretch, a project batch's
// tag colour, a draw per camera in the statistics, and the particle queue's order and flush.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_Render.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Kelvo_PFX_Particle_Template PT;
constexpr u32 kuRed = 0xFF0000, kuGreen = 0x00FF00;

class Kelvo_Wii_PFX_EffectTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xDisc.WriteWhitePixel();
		Kelvo_PFX_System::Initialise();
		m_iWhite = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 1, nullptr);
		Kelvo_Texture_Management::LoadTextures();
		m_pxEffect = new Kelvo_PFX_Effect(0x000F);
		m_pxEffect->m_uCameraFlagsFrameStamp = Kelvo_Timers::s_uFrameNumber;
		m_pxEffect->m_ucCameraFlags = 1;
	}
	void TearDown() override
	{
		Kelvo_PFX_System::Shutdown();
		Kelvo_Camera::SetNumberOfCameras(1);
	}
	// A template of one colour and size (half-extent) on the white texture, translucency off.
	PT& Template(const Kelvo_RGBA& xColour, f32 fSize = 0.5f)
	{
		m_axTemplates.emplace_back(new PT);
		PT& rxTemplate = *m_axTemplates.back();
		rxTemplate.m_iTextureHandle = m_iWhite;
		rxTemplate.m_fMinLifetime = 1.0f;
		Test_ConstantCurve(rxTemplate.m_xColour, xColour);
		Test_ConstantCurve(rxTemplate.m_xSize, fSize);
		return rxTemplate;
	}
	// The colours (RGB) at the pixels after the batches are drawn, in a frame of their own.
	std::vector<u32> Drawn(const std::function<void()>& rxDraw, const std::vector<std::pair<u16, u16>>& axPixels)
	{
		std::vector<u32> auColours;
		Test_Render::Frame([&] {
			// The effect's camera flags stand for this frame.
			m_pxEffect->m_uCameraFlagsFrameStamp = Kelvo_Timers::s_uFrameNumber;
			Kelvo_PFX_System::Platform_BeginRender();
			rxDraw();
			for (const auto& rxPixel : axPixels)
			{
				u32 uARGB = 0;
				GXPeekARGB(rxPixel.first, rxPixel.second, &uARGB);
				auColours.push_back(uARGB & 0xFFFFFF);
			}
		});
		return auColours;
	}
	u32 Centre(const Kelvo_PFX_Particle& rxParticle, const PT& rxTemplate)
	{
		return Drawn([&] { m_pxEffect->RenderParticles(&rxParticle, 1, &rxTemplate, Kelvo_RGBA(1, 1, 1, 1), nullptr); }, {{320, 240}})[0];
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	int m_iWhite = -1;
	Kelvo_PFX_Effect* m_pxEffect = nullptr;
	std::vector<std::unique_ptr<PT>> m_axTemplates;
};

// The pixel where the world point shows with the camera at its defaults.
std::pair<u16, u16> Pixel_PFXEffect(V xPoint)
{
	Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xPoint, true);
	return {u16(xPoint.x + 0.5f), u16(xPoint.y + 0.5f)};
}

// Each channel of the frame buffer's colour within a step of its storage of the wanted one.
void ExpectColour(u32 uGot, u32 uWanted, const std::string& xWhat)
{
	for (int s = 0; s < 24; s += 8)
		EXPECT_NEAR(int((uGot >> s) & 0xFF), int((uWanted >> s) & 0xFF), 4) << xWhat << " channel " << s / 8;
}

Kelvo_PFX_Particle At(const V& xPosition, f32 fSeed = 0.0f, const V& xVelocity = V(0, 0, 0), f32 fAge = 0.5f)
{
	return {xPosition, xVelocity, fAge, fSeed};
}
} // namespace

// A quad of the particle's colour about its place; counted once a camera; nothing for an unseen effect.
TEST_F(Kelvo_Wii_PFX_EffectTest, ACameraFacingQuadOfItsColour)
{
	ASSERT_GE(m_iWhite, 0);
	const PT& rxRed = Template(Kelvo_RGBA(1, 0, 0, 1));
	const Kelvo_PFX_Particle xParticle = At(V(0, 0, 5));
	Kelvo_Render::s_uNumParticlesRendered = 0;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[9] = 0;
	// The quad is 1 unit across.
	const std::vector<u32> auPixels = Drawn([&] { m_pxEffect->RenderParticles(&xParticle, 1, &rxRed, Kelvo_RGBA(1, 1, 1, 1), nullptr); },
											{Pixel_PFXEffect(V(0, 0, 5)), Pixel_PFXEffect(V(0.4f, 0.4f, 5)), Pixel_PFXEffect(V(0.6f, 0, 5))});
	ExpectColour(auPixels[0], kuRed, "centre");
	ExpectColour(auPixels[1], kuRed, "within half a unit");
	EXPECT_EQ(auPixels[2], 0u) << "beyond it";
	EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 1u);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[9], 2);

	// Two cameras seeing the effect: drawn once for each.
	Kelvo_Camera::SetNumberOfCameras(2);
	Kelvo_Camera::s_axCameraStorage[1] = Kelvo_Camera::s_axCameraStorage[0];
	m_pxEffect->m_ucCameraFlags = 3;
	Centre(xParticle, rxRed);
	EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 2u) << "the frame's count, from 0 at its start";
	m_pxEffect->m_ucCameraFlags = 0;
	EXPECT_EQ(Centre(xParticle, rxRed), 0u) << "no camera sees it";
}

// Near fades: at the zero distance or nearer alpha 0 (skipped, still counted), between the two faded
// (without an alpha map a drawn particle's alpha is 1, so it shows whole); with equal distances a
// particle nearer than them is cut and one at or beyond them is whole.
TEST_F(Kelvo_Wii_PFX_EffectTest, NearFadesAndEqualFadeDistances)
{
	PT& rxWhite = Template(Kelvo_RGBA(1, 1, 1, 1));
	rxWhite.m_uFlags = PT::kuNearCameraFade;
	rxWhite.m_eTranslucency = KELVO_TRANSLUCENCY_NORMAL;
	rxWhite.m_fNearZeroDistance = 2.0f;
	rxWhite.m_fNearFadeDistance = 4.0f;
	struct Case
	{
		f32 m_fZero, m_fFade, m_fDistance;
		u32 m_uGrey;
	} axCases[] = {{2, 4, 2, 0x00}, {2, 4, 1.5f, 0x00}, {2, 4, 3, 0xFF}, {2, 4, 5, 0xFF}, {3, 3, 2.5f, 0x00}, {3, 3, 3, 0xFF}, {3, 3, 3.5f, 0xFF}};
	for (const Case& rxCase : axCases)
	{
		rxWhite.m_fNearZeroDistance = rxCase.m_fZero;
		rxWhite.m_fNearFadeDistance = rxCase.m_fFade;
		Kelvo_Render::s_uNumParticlesRendered = 0;
		const u32 uPixel = Centre(At(V(0, 0, rxCase.m_fDistance)), rxWhite);
		EXPECT_NEAR(int(uPixel & 0xFF), int(rxCase.m_uGrey), 2) << rxCase.m_fZero << " " << rxCase.m_fFade << " " << rxCase.m_fDistance;
		EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 1u) << "skipped particles are counted";
	}
}

// A green particle in front of a red one: the red one drawn after it is hidden, unless the effect is
// always on top.
TEST_F(Kelvo_Wii_PFX_EffectTest, AlwaysOnTopDrawsOverWhatIsInFront)
{
	const PT& rxGreen = Template(Kelvo_RGBA(0, 1, 0, 1));
	const PT& rxRed = Template(Kelvo_RGBA(1, 0, 0, 1));
	const Kelvo_PFX_Particle xNear = At(V(0, 0, 3)), xFar = At(V(0, 0, 6), 0.0f);
	const Kelvo_RGBA xWhite(1, 1, 1, 1);
	for (bool bOnTop : {false, true})
	{
		const u32 uPixel = Drawn(
			[&] {
				m_pxEffect->m_usPFXFlags = u16(0x000F);
				m_pxEffect->RenderParticles(&xNear, 1, &rxGreen, xWhite, nullptr);
				m_pxEffect->m_usPFXFlags = u16(bOnTop ? 0x080F : 0x000F);
				m_pxEffect->RenderParticles(&xFar, 1, &rxRed, xWhite, nullptr);
			},
			{{320, 240}})[0];
		ExpectColour(uPixel, bOnTop ? kuRed : kuGreen, bOnTop ? "on top" : "normal");
	}
}

// Fixed rotations: quarter turns by the seed keep a square's footprint (the turn shows in its texture);
// a fixed 45 degrees stands it on its corner. A long motion-blurred tail stretches the quad back along it.
TEST_F(Kelvo_Wii_PFX_EffectTest, FixedRotationsAndTheMotionBlurStretch)
{
	PT& rxSquare = Template(Kelvo_RGBA(1, 1, 1, 1));
	rxSquare.m_uFlags = PT::kuFixedRotation;
	rxSquare.m_uNumFixedRotations = 4;
	const auto Probe = [&](f32 fSeed) {
		const Kelvo_PFX_Particle xParticle = At(V(0, 0, 5), fSeed);
		return Drawn([&] { m_pxEffect->RenderParticles(&xParticle, 1, &rxSquare, Kelvo_RGBA(1, 1, 1, 1), nullptr); },
					 {Pixel_PFXEffect(V(0.6f, 0, 5)), Pixel_PFXEffect(V(0.4f, 0.4f, 5))});
	};
	for (f32 fSeed : {0.1f, 0.3f, 0.6f, 0.9f})
	{
		const std::vector<u32> auSquare = Probe(fSeed);
		EXPECT_EQ(auSquare[0], 0u) << fSeed << ": beyond the side";
		EXPECT_NE(auSquare[1], 0u) << fSeed << ": inside the corner";
	}
	rxSquare.m_fFixedRotation = 45.0f;
	const std::vector<u32> auDiamond = Probe(0.3f);
	EXPECT_NE(auDiamond[0], 0u) << "a corner reaches 0.71";
	EXPECT_EQ(auDiamond[1], 0u) << "the side cuts inside (0.4, 0.4)";

	// Moving 10 units a second to the right, half a 1 s life old, blur 0.2 s: the tail 2 units back.
	PT& rxBlur = Template(Kelvo_RGBA(1, 1, 1, 1), 0.25f);
	rxBlur.m_uFlags = PT::kuUseMotionBlur;
	rxBlur.m_fBlurLength = 0.2f;
	const Kelvo_PFX_Particle xMoving = At(V(0, 0, 5), 0.0f, V(10, 0, 0));
	const std::vector<u32> auPixels =
		Drawn([&] { m_pxEffect->RenderParticles(&xMoving, 1, &rxBlur, Kelvo_RGBA(1, 1, 1, 1), nullptr); },
			  {Pixel_PFXEffect(V(-1.5f, 0, 5)), Pixel_PFXEffect(V(0.3f, 0, 5)), Pixel_PFXEffect(V(-2.5f, 0, 5))});
	EXPECT_NE(auPixels[0], 0u) << "1.5 units back along the tail";
	EXPECT_NE(auPixels[1], 0u) << "0.1 beyond the head, plus the size";
	EXPECT_EQ(auPixels[2], 0u) << "2.5 units back: past the tail";
}

// A project batch draws the tag colour of outline id 0 with the colour's red at age 0 in its top byte.
TEST_F(Kelvo_Wii_PFX_EffectTest, AProjectBatchDrawsItsTagColour)
{
	PT& rxTagged = Template(Kelvo_RGBA(0.5f, 1, 1, 1));
	m_pxEffect->m_usPFXFlags = 0x200F;
	const u32 uPixel = Centre(At(V(0, 0, 5)), rxTagged);
	ExpectColour(uPixel, (127u << 16) | (Kelvo_PFX_Effect::Project_GetEncodedTagColour(0) >> 8 & 0xFFFF), "tag");
}

// Three draws for A, then one for B whose texture group comes first: B, then A's newest first, A's
// first last of all (its green on top); the 129th draw of a pass first draws the 128 queued.
TEST_F(Kelvo_Wii_PFX_EffectTest, TheQueueDrawsInGroupedOrderAndFlushesWhenFull)
{
	auto* pxA = new PT;
	auto* pxB = new PT;
	for (PT* px : {pxA, pxB})
	{
		px->m_iTextureHandle = m_iWhite;
		px->m_fMinLifetime = 1.0f;
		Test_ConstantCurve(px->m_xSize, 0.5f);
	}
	Kelvo_PFX_System::AddParticleTemplate(0xA, pxA);
	Kelvo_PFX_System::AddParticleTemplate(0xB, pxB); // B goes in front of A in A's texture group
	const Kelvo_PFX_Particle axParticles[3] = {At(V(0, 0, 5)), At(V(0, 0, 5)), At(V(0, 0, 5))};
	const Kelvo_PFX_Particle xGreen = At(V(0, 0, 5), 0.0f, V(0, 0, 0), 0.0f), xRed = At(V(0, 0, 5), 0.0f, V(0, 0, 0), 1.0f);
	// A's colour runs from green at age 0 to red at age 1.
	Test_ConstantCurve(pxB->m_xColour, Kelvo_RGBA(0, 0, 1, 1));
	delete[] pxA->m_xColour.m_pxDiscreteSamples;
	pxA->m_xColour.m_pxDiscreteSamples = new Kelvo_RGBA[2]{Kelvo_RGBA(0, 1, 0, 1), Kelvo_RGBA(1, 0, 0, 1)};
	pxA->m_xColour.m_uNumberOfDiscreteSamples = 2;
	const Kelvo_RGBA xWhite(1, 1, 1, 1);
	Kelvo_Render::s_uNumParticlesRendered = 0;
	const u32 uPixel = Drawn(
		[&] {
			Kelvo_PFX_System::QueueParticles(pxA, &xGreen, 1, xWhite, m_pxEffect, nullptr);
			Kelvo_PFX_System::QueueParticles(pxA, axParticles, 2, xWhite, m_pxEffect, nullptr);
			Kelvo_PFX_System::QueueParticles(pxA, &xRed, 1, xWhite, m_pxEffect, nullptr);
			Kelvo_PFX_System::QueueParticles(pxB, axParticles, 3, xWhite, m_pxEffect, nullptr);
			EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 0u) << "queued, not drawn";
			Kelvo_PFX_System::FlushQueue();
		},
		{{320, 240}})[0];
	EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 7u);
	ExpectColour(uPixel, kuGreen, "A's first draw is the last");
	EXPECT_EQ(pxA->m_pxRenderCommand, nullptr);

	Kelvo_Render::s_uNumParticlesRendered = 0;
	Drawn(
		[&] {
			for (s32 i = 0; i < Kelvo_PFX_System::kiRenderQueueSize; ++i)
				Kelvo_PFX_System::QueueParticles(pxA, &xGreen, 1, xWhite, m_pxEffect, nullptr);
			EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 0u);
			Kelvo_PFX_System::QueueParticles(pxA, axParticles, 2, xWhite, m_pxEffect, nullptr);
			EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 128u) << "the 129th draws the queue first";
			EXPECT_EQ(Kelvo_PFX_System::s_iNumRenderQueueEntries, 1);
			Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL);
			EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 130u) << "a pass ends with the queue drawn";
			EXPECT_EQ(Kelvo_PFX_System::s_iNumRenderQueueEntries, 0);
		},
		{});
}
