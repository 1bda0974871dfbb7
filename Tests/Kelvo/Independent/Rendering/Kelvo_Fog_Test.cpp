// Fog: the parameters with their derived values, the fog curve, and "FOG " chunks read through the
// loader (version 0 flags only, version 1 with its body, a cut body refused whole, colours past any
// byte).
#include <gtest/gtest.h>

#include <limits>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_FogChunkWriter.h"

namespace
{
// Checks the fog parameters, the values derived from them, the curve through the graph point, and
// what a fog chunk changes in each version. Kelvo_Fog keeps all of this in static members, so
// Clear puts them back before and after each test. Load writes a chunk, can shorten its body, and
// sends it through the loader, while Points reads the curve's spline back as plain numbers. Order
// matters between the setters: a new far value reaches an existing curve only when the graph point
// is set afterwards.
class Kelvo_FogTest : public ::testing::Test
{
protected:
	void SetUp() override { Clear(); }
	void TearDown() override { Clear(); }

	static void Clear()
	{
		Kelvo_Fog::Shutdown();
		Kelvo_Fog::EnableFog(false);
		// Switched off before the graph point is set below, because setting the point with graph
		// fog on rebuilds the curve.
		Kelvo_Fog::EnableGraphFog(false);
		Kelvo_Fog::SetFogColour(Kelvo_RGBA());
		Kelvo_Fog::SetFogValueAtFarPlane(0.0f);
		Kelvo_Fog::SetFogNearPlane(0.0f);
		// Both planes end at 0, the equal planes case, for which the stored reciprocal is 1 and
		// not the result of a division by zero.
		Kelvo_Fog::SetFogFarPlane(0.0f);
		Kelvo_Fog::SetSkyboxFogBlendFactor(0.0f);
		Kelvo_Fog::SetGraphFogPoint(Kelvo_Vector_2(0.5f, 0.5f));
	}
	// A non-zero uCut drops that many bytes from the end of the chunk's body, to make a chunk that
	// is well formed but too short.
	bool Load(s32 iVersion, u32 uFlags, const Tool_FogValues& rxValues, u32 uCut = 0)
	{
		Tool_ChunkWriter xFile;
		Tool_FogChunkWriter::Write(xFile, iVersion, uFlags, rxValues);
		std::vector<u8> aucFile = xFile.EndID().Data();
		if (uCut)
		{
			// The file's last 4 bytes stay in place, so the cut takes the bytes just before them.
			// With uCut = 4, those from 8 to 5 before the end go.
			aucFile.erase(aucFile.end() - 4 - uCut, aucFile.end() - 4);
			// The size stored at byte 12 shrinks by the same amount. Without this it would
			// disagree with the bytes present, and the test would meet a broken file instead of a
			// short body.
			Kelvo_Endian::Store<u32>(&aucFile[12], Kelvo_Endian::Load<u32>(&aucFile[12]) - uCut);
		}
		return m_xDisc.LoadChunkFile("envs/fog.wii", aucFile);
	}
	// Walks the linked points in order and appends a time and a value for each, so point n is at
	// 2n and 2n + 1. The curve must exist: callers assert that s_pxGraphFogGraph is not null
	// first.
	static std::vector<f32> Points()
	{
		std::vector<f32> af;
		for (auto* px = Kelvo_Fog::s_pxGraphFogGraph->m_pxGraphSourceData->m_pxSpline_Points; px; px = px->m_pxNext)
		{
			af.push_back(px->m_fTime);
			af.push_back(px->m_xValue);
		}
		return af;
	}

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_FogTest, DerivedValues)
{
	Kelvo_Fog::SetFogFarPlane(50.0f);
	Kelvo_Fog::SetFogNearPlane(10.0f);
	EXPECT_EQ(Kelvo_Fog::s_fOneOverFogPlaneSeparation, 1.0f / 40.0f);
	Kelvo_Fog::SetFogNearPlane(50.0f);
	// 50 - 50 is 0, which has no reciprocal, so 1 is stored.
	EXPECT_EQ(Kelvo_Fog::s_fOneOverFogPlaneSeparation, 1.0f) << "equal planes";
	Kelvo_Fog::SetFogFarPlane(48.0f);
	// The sign is kept when the far plane is nearer than the near one: 1 / (48 - 50) = -0.5.
	EXPECT_EQ(Kelvo_Fog::s_fOneOverFogPlaneSeparation, -0.5f);

	const struct
	{
		f32 m_fIn, m_fStored;
	} axBlends[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}};
	// The factor is clamped to 0 to 1 as it is stored: 1.5 becomes 1, -0.2 becomes 0, and 0.25
	// passes unchanged.
	for (const auto& rx : axBlends)
	{
		Kelvo_Fog::SetSkyboxFogBlendFactor(rx.m_fIn);
		EXPECT_EQ(Kelvo_Fog::s_fSkyboxFogBlendFactor, rx.m_fStored) << rx.m_fIn;
	}

	// Half away from zero: 0.5 x 255 = 127.5 -> 128; 0.1 x 255 = 25.5 -> 26; the alpha is dropped.
	Kelvo_Fog::SetFogColour(Kelvo_RGBA(1.0f, 0.5f, 0.1f, 0.75f));
	// Red is in bits 16 to 23, then green, then blue: 255, 128 and 26 are FF, 80 and 1A, with the
	// top byte 0.
	EXPECT_EQ(Kelvo_Fog::s_uFogColourRGB, 0x00FF801Au);
	EXPECT_EQ(Kelvo_Fog::s_xFogColour.m_fA, 0.0f);
	// The float colour is kept as given. Rounding to a byte touches only the packed form.
	EXPECT_EQ(Kelvo_Fog::s_xFogColour.m_fG, 0.5f);
}

TEST_F(Kelvo_FogTest, TheFogCurveRunsFromZeroToTheFarValueThroughItsMiddlePoint)
{
	Kelvo_Fog::SetFogValueAtFarPlane(0.8f);
	Kelvo_Fog::SetGraphFogPoint(Kelvo_Vector_2(0.25f, 0.6f));
	EXPECT_EQ(Kelvo_Fog::s_pxGraphFogGraph, nullptr) << "no curve while graph fog is off";
	Kelvo_Fog::EnableGraphFog(true);
	const Kelvo_Graph<f32>* pxGraph = Kelvo_Fog::s_pxGraphFogGraph;
	ASSERT_NE(pxGraph, nullptr);
	// The two samples are the curve's ends, at times 0 and 1. The middle point appears only in the
	// spline.
	ASSERT_EQ(pxGraph->m_uNumberOfDiscreteSamples, 2u);
	EXPECT_EQ(pxGraph->m_pxDiscreteSamples[0], 0.0f);
	EXPECT_FLOAT_EQ(pxGraph->m_pxDiscreteSamples[1], 0.8f);
	// (-1, 0 - 0.6), (0, 0), (0.25, 0.6), (1, 0.8), (2, 2 x 0.8 - 0.6): the ends extrapolated again.
	const std::vector<f32> afPoints = Points();
	// Five points with two floats each.
	ASSERT_EQ(afPoints.size(), 10u);
	const f32 afExpected[10] = {-1.0f, -0.6f, 0.0f, 0.0f, 0.25f, 0.6f, 1.0f, 0.8f, 2.0f, 1.0f};
	for (size_t i = 0; i < 10; ++i)
		EXPECT_FLOAT_EQ(afPoints[i], afExpected[i]) << i;

	Kelvo_Fog::EnableGraphFog(true);
	EXPECT_EQ(Kelvo_Fog::s_pxGraphFogGraph, pxGraph) << "built once";
	Kelvo_Fog::SetFogValueAtFarPlane(0.4f);
	EXPECT_FLOAT_EQ(Kelvo_Fog::s_pxGraphFogGraph->m_pxDiscreteSamples[1], 0.8f) << "the far value alone rebuilds nothing";
	Kelvo_Fog::SetGraphFogPoint(Kelvo_Vector_2(0.5f, 0.1f));
	// Read through the static member again and not through pxGraph, since a rebuild may replace
	// the graph object. The 0.4 set earlier takes effect only now.
	EXPECT_FLOAT_EQ(Kelvo_Fog::s_pxGraphFogGraph->m_pxDiscreteSamples[1], 0.4f) << "the point rebuilds the curve";

	Kelvo_Fog::Reset();
	EXPECT_EQ(Kelvo_Fog::s_pxGraphFogGraph, nullptr);
	// The flag and the curve are separate, so an enabled flag does not promise a graph pointer
	// that can be followed.
	EXPECT_TRUE(Kelvo_Fog::s_bGraphFogEnabled) << "graph fog stays on without a curve";
	EXPECT_EQ(Kelvo_Fog::s_fFogValueAtFarPlane, 0.4f) << "the parameters outlive the reset";
	Kelvo_Fog::EnableGraphFog(false);
	EXPECT_FALSE(Kelvo_Fog::s_bGraphFogEnabled);
}

TEST_F(Kelvo_FogTest, ChunksOfEachVersion)
{
	Tool_FogValues xValues;
	xValues.m_afColour[0] = 0.2f;
	xValues.m_afColour[3] = 1.0f;
	xValues.m_fNearPlane = 5.0f;
	xValues.m_fFarPlane = 25.0f;
	xValues.m_fValueAtFarPlane = 0.9f;
	xValues.m_fSkyboxBlendFactor = 3.0f;
	xValues.m_afGraphPoint[0] = 0.3f;
	xValues.m_afGraphPoint[1] = 0.4f;
	ASSERT_TRUE(Load(1, Tool_FogChunkWriter::kuFlagFog | Tool_FogChunkWriter::kuFlagGraphFog, xValues));
	EXPECT_TRUE(Kelvo_Fog::s_bFogIsEnabled);
	EXPECT_EQ(Kelvo_Fog::s_xFogColour.m_fR, 0.2f);
	EXPECT_EQ(Kelvo_Fog::s_xFogColour.m_fA, 0.0f) << "the chunk's alpha is dropped";
	EXPECT_EQ(Kelvo_Fog::s_fOneOverFogPlaneSeparation, 1.0f / 20.0f);
	EXPECT_EQ(Kelvo_Fog::s_fSkyboxFogBlendFactor, 1.0f);
	ASSERT_NE(Kelvo_Fog::s_pxGraphFogGraph, nullptr);
	// A far value set alone rebuilds nothing, so this holds only if the chunk's far value is in
	// place before the curve is built.
	EXPECT_FLOAT_EQ(Kelvo_Fog::s_pxGraphFogGraph->m_pxDiscreteSamples[1], 0.9f) << "the curve has the new far value";
	// Index 5 is the value of the third point, the middle one, after the extrapolated point and
	// (0, 0).
	EXPECT_FLOAT_EQ(Points()[5], 0.4f);

	// Version 0: flags only, every value as it was.
	ASSERT_TRUE(Load(0, 0, Tool_FogValues()));
	EXPECT_FALSE(Kelvo_Fog::s_bFogIsEnabled);
	// Clearing the graph fog flag through a chunk drops the curve too, as EnableGraphFog(false)
	// does.
	EXPECT_EQ(Kelvo_Fog::s_pxGraphFogGraph, nullptr);
	ASSERT_TRUE(Load(0, Tool_FogChunkWriter::kuFlagFog | Tool_FogChunkWriter::kuFlagGraphFog, Tool_FogValues()));
	EXPECT_TRUE(Kelvo_Fog::s_bFogIsEnabled);
	EXPECT_TRUE(Kelvo_Fog::s_bGraphFogEnabled);
	// These values come from the version 1 chunk loaded first, not from the default values handed
	// to the writer here.
	EXPECT_EQ(Kelvo_Fog::s_fFogNearPlane, 5.0f);
	EXPECT_EQ(Kelvo_Fog::s_fFogValueAtFarPlane, 0.9f);
	EXPECT_EQ(Kelvo_Fog::s_xGraphFogExtraPoint.x, 0.3f);
	// Another version carries no body either.
	ASSERT_TRUE(Load(7, 0, xValues));
	// Fog was on from the chunk before, so this shows that the flags are applied for an unknown
	// version as well.
	EXPECT_FALSE(Kelvo_Fog::s_bFogIsEnabled);
	EXPECT_EQ(Kelvo_Fog::s_fFogNearPlane, 5.0f);
}

// A chunk's colour can be any float: channels past any byte saturate (high gives 0xFF, low 0x00) and
// NaN packs as 0, where converting them to an integer went out of its range.
TEST_F(Kelvo_FogTest, ColourChannelsPastAnyIntegerPackWithoutFault)
{
	Tool_FogValues xValues;
	xValues.m_afColour[0] = 1.0e30f;
	xValues.m_afColour[1] = std::numeric_limits<f32>::quiet_NaN();
	xValues.m_afColour[2] = -3.94593e28f;
	ASSERT_TRUE(Load(1, Tool_FogChunkWriter::kuFlagFog, xValues));
	// Red saturates to FF, the NaN in green gives 0, and the large negative blue gives 0.
	EXPECT_EQ(Kelvo_Fog::s_uFogColourRGB, 0x00FF0000u);
	Kelvo_Fog::SetFogColour(Kelvo_RGBA(-std::numeric_limits<f32>::infinity(), std::numeric_limits<f32>::infinity(), 0.5f, 1.0f));
	// The infinities saturate like any other value out of range, and 0.5 still rounds to 80 hex
	// beside them.
	EXPECT_EQ(Kelvo_Fog::s_uFogColourRGB, 0x0000FF80u);
}

TEST_F(Kelvo_FogTest, AShortBodyIsRefusedWhole)
{
	Tool_FogValues xValues;
	xValues.m_fNearPlane = 7.0f;
	// The full body is 40 bytes, so a cut of 4 leaves the 36 named in the log.
	EXPECT_FALSE(Load(1, Tool_FogChunkWriter::kuFlagFog, xValues, 4));
	// The log writes the path with a backslash although the file was loaded with a forward slash.
	EXPECT_NE(m_xDisc.LoadLog().find("envs\\fog.wii: chunk FOG refused: its body of 36 bytes"), std::string::npos) << m_xDisc.LoadLog();
	EXPECT_NE(m_xDisc.LoadLog().find("at offset 24"), std::string::npos) << m_xDisc.LoadLog();
	EXPECT_FALSE(Kelvo_Fog::s_bFogIsEnabled) << "the flags are not applied";
	// The chunk carries 7 and Clear left 0, so 0 shows that the values in the short body were not
	// applied.
	EXPECT_EQ(Kelvo_Fog::s_fFogNearPlane, 0.0f);
}
} // namespace
