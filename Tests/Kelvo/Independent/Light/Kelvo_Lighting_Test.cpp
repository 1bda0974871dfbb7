// Lights from LITE (ambient colours, records, static photons, replacement by a later chunk, reset),
// the lighting solution's caches and move rule, and the global-illumination samples from GISN (the
// six-nearest search against brute force, the weighting, the dynamic part), with bad chunks refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Light.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"

namespace
{
// Builds LITE and GISN chunks with the tool-side writer, loads them through a test disc and checks
// the static state they leave in the lighting, photon and global-illumination systems. Most tests
// go through the fixture's Load, which returns false when a chunk is refused; the refusal tests
// then read the load log and check what survived. Because that state is shared by the whole
// process, the fixture resets it both before and after each test. The last tests compute
// irradiance from live photons and follow how a lighting solution stores its static part and drops
// it on a move.
typedef Tool_LightingChunkWriter LightingWriter;
typedef Kelvo_Lighting_System L;
typedef Kelvo_SphericalHarmonics_Order2_RGB SH;

class Kelvo_LightingTest : public ::testing::Test
{
protected:
	Kelvo_LightingTest()
	{
		// The systems hold static state, so Reset follows Initialise to clear whatever an earlier
		// test left behind.
		L::Initialise();
		L::Reset();
		Kelvo_GI_Solution::Reset();
	}
	~Kelvo_LightingTest() override
	{
		L::Reset();
		Kelvo_GI_Solution::Reset();
	}
	// Writes the caller's chunks into a fresh file, closes it with the end marker and loads it.
	// Every call uses the same path, so a later load stands for a new version of the same level
	// file.
	bool Load(const std::function<void(Tool_ChunkWriter&)>& fnWrite)
	{
		Tool_ChunkWriter xFile;
		fnWrite(xFile);
		return m_xDisc.LoadChunkFile("levels/light.wii", xFile.EndID().Data());
	}
	bool LoadLights(const LightingWriter::Lights& rxLights)
	{
		return Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteLights(rxOut, rxLights); });
	}
	// The last load-log line holds all the texts.
	void ExpectLogged(std::initializer_list<const char*> aszTexts, const char* szCase = "")
	{
		// Searching from the last entry for this file keeps messages of earlier loads from
		// satisfying the check. The log spells the path with backslashes although Load passes
		// forward slashes.
		const std::string xLog = m_xDisc.LoadLog();
		const size_t uLine = xLog.rfind("levels\\light.wii: ");
		ASSERT_NE(uLine, std::string::npos) << szCase << "\n" << xLog;
		for (const char* sz : aszTexts)
			EXPECT_NE(xLog.find(sz, uLine), std::string::npos) << szCase << "\n" << xLog.substr(uLine);
	}

	Test_Disc m_xDisc;
};

// Colour, brightness and the other fields keep the writer's defaults; the tests rely on colour 1
// and brightness 255 giving a photon colour of 0.5.
LightingWriter::Light MakeLight(Kelvo_Vector_3 xPosition, u32 uFlags, f32 fRange = 10.0f)
{
	LightingWriter::Light xLight;
	xLight.m_xPosition = xPosition;
	xLight.m_uFlags = uFlags;
	xLight.m_fRange = fRange;
	return xLight;
}

TEST_F(Kelvo_LightingTest, LightsGiveTheirAmbientsRecordsAndStaticPhotons)
{
	LightingWriter::Lights xLights;
	// Only the first channel is changed; the others keep the writer's default of 20, which is why
	// AmbientG is expected to be 20.
	xLights.m_afAmbient[0] = 0.25f;
	xLights.m_afEntityAmbient[0] = 1.0f;
	xLights.m_afEntityAmbient[1] = 0.5f;
	xLights.m_afGroundAmbient[2] = 0.75f;
	xLights.m_bHemisphere = true;
	LightingWriter::Light xWhite = MakeLight(Kelvo_Vector_3(1, 2, 3), Kelvo_Light::kuAffectsEntities | Kelvo_Light::kuHasCorona);
	xWhite.m_fInnerRange = 4.0f;
	LightingWriter::Light xHalf = MakeLight(Kelvo_Vector_3(5, 0, 0), Kelvo_Light::kuAffectsEntities | Kelvo_Light::kuUseBoundingBox);
	xHalf.m_afColour[0] = 0.5f;
	// A fifth of 255, so the red channel gives 0.5 * 51 / 255 * 0.5 = 0.05, and green, left at
	// colour 1, gives 0.1.
	xHalf.m_fBrightness = 51.0f;
	xHalf.m_xBox = Kelvo_Bounding_Box(4, 6, -1, 1, -1, 1);
	LightingWriter::Light xShadow = MakeLight(Kelvo_Vector_3(9, 0, 0), Kelvo_Light::kuAffectsEntities | Kelvo_Light::kuIsShadowVolume);
	xShadow.m_fShadowStrength = 0.3f;
	// Five lights are stored but only the first, fourth and fifth become photons, so photon 1 is
	// xHalf and photon 2 is xShadow: photon indices do not match light indices.
	xLights.m_axLights = {xWhite, MakeLight(Kelvo_Vector_3(), Kelvo_Light::kuAffectsEnvironment),
						  MakeLight(Kelvo_Vector_3(), Kelvo_Light::kuAffectsEntities, 0.0f), xHalf, xShadow};
	ASSERT_TRUE(LoadLights(xLights)) << m_xDisc.LoadLog();

	EXPECT_EQ(L::AmbientR, 0.25f);
	EXPECT_EQ(L::AmbientG, 20.0f);
	// Red 1 gives FF, green 0.5 gives 127.5 rounded up to 80 hexadecimal, and blue 0 gives 00.
	EXPECT_EQ(L::s_uEntityAmbientRGB, 0xFF8000u);
	EXPECT_EQ(L::s_fBottomAmbientB, 0.75f);
	EXPECT_TRUE(L::s_bUseHemisphereAmbient);
	ASSERT_EQ(L::NumberOfActiveLights, 5u);
	const Kelvo_Light& rxFirst = L::LightStorage[0];
	EXPECT_EQ(rxFirst.Position.z, 3.0f);
	EXPECT_EQ(rxFirst.m_fInnerRange, 4.0f);
	EXPECT_EQ(rxFirst.m_uFlags, Kelvo_Light::kuAffectsEntities | Kelvo_Light::kuHasCorona);
	// Loading sets the old position and range to the new ones and still marks the light as
	// changed.
	EXPECT_EQ(rxFirst.OldPosition.z, 3.0f);
	EXPECT_EQ(rxFirst.OldRange, 10.0f);
	EXPECT_TRUE(rxFirst.HasChanged);

	// Neither the light that only lights the world nor the one of range 0 makes a photon.
	ASSERT_EQ(Kelvo_Photon_System::s_uNumberOfStaticPhotons, 3u);
	const Kelvo_Photon* pxPhotons = Kelvo_Photon_System::s_pxStaticPhotonStorage;
	EXPECT_EQ(pxPhotons[0].m_fR, 0.5f) << "colour 1 at brightness 255 gives 0.5";
	EXPECT_EQ(pxPhotons[0].m_uFlags, Kelvo_Photon::kuActive | Kelvo_Photon::kuIsStatic);
	EXPECT_NEAR(pxPhotons[1].m_fR, 0.05f, 1e-6f);
	EXPECT_NEAR(pxPhotons[1].m_fG, 0.1f, 1e-6f);
	EXPECT_EQ(pxPhotons[1].m_xBoundingBox.MaxX, 6.0f);
	EXPECT_TRUE(pxPhotons[1].m_uFlags & Kelvo_Photon::kuUseBoundingBox);
	EXPECT_EQ(pxPhotons[2].m_fB, 0.3f) << "a shadow volume's colour is its strength";
	EXPECT_TRUE(pxPhotons[2].m_uFlags & Kelvo_Photon::kuIsShadowVolume);
	EXPECT_EQ(pxPhotons[2].m_xPosition.x, 9.0f);
	EXPECT_NE(Kelvo_Photon_System::s_pxStaticPhotonTree, nullptr);

	// A second, smaller LITE replaces the lights (the count starts again from 0).
	xLights.m_axLights = {xHalf};
	ASSERT_TRUE(LoadLights(xLights));
	EXPECT_EQ(L::NumberOfActiveLights, 1u);
	EXPECT_EQ(L::LightStorage[0].Position.x, 5.0f);
	EXPECT_EQ(Kelvo_Photon_System::s_uNumberOfStaticPhotons, 1u);

	// This one call must also clear the static photons made from the lights, and it brings the
	// ambient back to 20 rather than to 0.
	L::Reset();
	EXPECT_EQ(L::NumberOfActiveLights, 0u);
	EXPECT_EQ(L::LightStorage, nullptr);
	EXPECT_EQ(L::AmbientB, 20.0f);
	EXPECT_EQ(L::s_uEntityAmbientRGB, 0u);
	EXPECT_FALSE(L::s_bUseHemisphereAmbient);
	EXPECT_EQ(Kelvo_Photon_System::s_uNumberOfStaticPhotons, 0u);
}

// Each channel of the entity ambient's byte colour is 255 times the colour rounded half away from
// zero, and clamped: around the halves, at the ends and past them.
TEST_F(Kelvo_LightingTest, TheEntityAmbientBytesRoundHalvesAwayFromZeroAndClamp)
{
	// The NaN case must be handled before the conversion to an integer, because converting NaN is
	// undefined in C++; the expected byte is 0.
	const struct
	{
		f32 m_fColour;
		u32 m_uByte;
	} axCases[] = {
		{0.001f, 0u},	// 0.255
		{0.002f, 1u},	// 0.51
		{0.5f, 128u},	// 127.5 exactly
		{0.998f, 254u}, // 254.49
		{0.999f, 255u}, // 254.745
		{1.0f, 255u},	{1.5f, 255u}, {0.0f, 0u}, {-0.5f, 0u}, {-0.001f, 0u}, {std::nanf(""), 0u},
	};
	for (const auto& rxCase : axCases)
	{
		// Red sits in bits 16 to 23 and blue in the lowest byte, so a fixed blue of 1 adds FF. The
		// second call tests green alone in bits 8 to 15, which shows that no channel spills into
		// its neighbour.
		L::SetEntityAmbient(rxCase.m_fColour, 0.0f, 1.0f);
		EXPECT_EQ(L::s_uEntityAmbientRGB, rxCase.m_uByte << 16 | 0xFFu) << "colour " << rxCase.m_fColour;
		L::SetEntityAmbient(0.0f, rxCase.m_fColour, 0.0f);
		EXPECT_EQ(L::s_uEntityAmbientRGB, rxCase.m_uByte << 8) << "colour " << rxCase.m_fColour;
	}
}

TEST_F(Kelvo_LightingTest, BadLightChunksAreRefusedAndPastTheLimitTheLightsReadStay)
{
	LightingWriter::Lights xLights;
	// Placed at x = 1 so that it can be told apart from the 2049 lights at x = 2 loaded at the
	// end.
	xLights.m_axLights = {MakeLight(Kelvo_Vector_3(1, 0, 0), Kelvo_Light::kuAffectsEntities)};
	ASSERT_TRUE(LoadLights(xLights));
	Tool_ChunkWriter xGood;
	LightingWriter::WriteLights(xGood, xLights);
	const std::vector<u8> aucGood = xGood.Body();
	// Each entry patches the raw chunk, where the size is at byte 4 and the light count at byte
	// 16. The shortened chunk also gets a matching size and a count of 0, so that it fails on the
	// missing colours and not on its lights.
	const struct
	{
		const char* m_szCase;
		std::function<void(std::vector<u8>&)> m_fnSpoil;
	} axCases[] = {
		{"a negative count", [](auto& d) { Test_PutU32(d, 16, 0xFFFFFFFF); }},
		{"a count beyond the bytes", [](auto& d) { Test_PutU32(d, 16, 2); }},
		{"a huge count", [](auto& d) { Test_PutU32(d, 16, 0x7FFFFFFF); }},
		{"colours cut short", [](auto& d) { d.resize(40), Test_PutU32(d, 4, 40), Test_PutU32(d, 16, 0); }},
	};
	for (const auto& rxCase : axCases)
	{
		// A new copy for each case, so that the damage does not add up.
		std::vector<u8> aucBad = aucGood;
		rxCase.m_fnSpoil(aucBad);
		EXPECT_FALSE(Load([&](Tool_ChunkWriter& rxOut) { rxOut.Bytes(aucBad.data(), u32(aucBad.size())); }))
			<< rxCase.m_szCase;
		ExpectLogged({"chunk LITE refused", "do not fit", "at offset"}, rxCase.m_szCase);
		EXPECT_EQ(L::NumberOfActiveLights, 1u) << rxCase.m_szCase << ": the lights before stay";
		EXPECT_EQ(Kelvo_Photon_System::s_uNumberOfStaticPhotons, 1u) << rxCase.m_szCase;
	}

	// 2049 lights: the reader stops at the 2049th; the 2048 read stay, the photons are not rebuilt.
	xLights.m_axLights.assign(2049, MakeLight(Kelvo_Vector_3(2, 0, 0), Kelvo_Light::kuAffectsEntities));
	EXPECT_FALSE(LoadLights(xLights));
	ExpectLogged({"chunk LITE refused", "light 2048"});
	EXPECT_EQ(L::NumberOfActiveLights, 2048u);
	// The last slot holds a new light while the photon checked below still comes from the old one
	// at x = 1: after this failure the lights and the static photons no longer belong together.
	EXPECT_EQ(L::LightStorage[2047].Position.x, 2.0f);
	EXPECT_EQ(Kelvo_Photon_System::s_uNumberOfStaticPhotons, 1u);
	EXPECT_EQ(Kelvo_Photon_System::s_pxStaticPhotonStorage[0].m_xPosition.x, 1.0f);
}

// A cloud of n points with coefficient k of point i = i + k / 16.
std::vector<LightingWriter::Sample> Cloud(u32 n, u32 uSeed)
{
	// The fixed seed makes a failing query repeatable.
	std::mt19937 xRandom(uSeed);
	std::uniform_real_distribution<f32> xCoordinate(-50.0f, 50.0f);
	std::vector<LightingWriter::Sample> axPoints(n);
	for (u32 i = 0; i < n; ++i)
	{
		axPoints[i].m_xPosition = Kelvo_Vector_3(xCoordinate(xRandom), xCoordinate(xRandom), xCoordinate(xRandom));
		// The first part wraps at 200, so in the 301-point cloud point 200 starts again from 0.
		for (u32 k = 0; k < 12; ++k)
			axPoints[i].m_afCoefficients[k] = f32(i % 200) + f32(k) / 16.0f;
	}
	return axPoints;
}

f32 Square(f32 f) { return f * f; }

TEST_F(Kelvo_LightingTest, TheSixNearestSamplesMatchBruteForceAndBlendByInverseSquaredDistance)
{
	auto& rxGI = Kelvo_GI_Solution::s_xHandler;
	// One and five points are fewer than the six wanted, seven is just above, and 301 makes the
	// search go through a deeper tree.
	for (const u32 uPoints : {1u, 5u, 7u, 301u})
	{
		const LightingWriter::Solution xSolution = LightingWriter::BuildSolution(Cloud(uPoints, uPoints));
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteSolution(rxOut, xSolution); })) << m_xDisc.LoadLog();
		// Entry 0 is a placeholder and not a sample, so the count is one higher and the loops
		// below start at 1.
		ASSERT_EQ(rxGI.m_uNumberOfSamples, uPoints + 1);
		std::mt19937 xRandom(99);
		// Reaches past the cloud's 50 on each side, so some queries lie outside all the samples.
		std::uniform_real_distribution<f32> xCoordinate(-60.0f, 60.0f);
		for (int q = 0; q < 50; ++q)
		{
			const Kelvo_Vector_3 xQuery(xCoordinate(xRandom), xCoordinate(xRandom), xCoordinate(xRandom));
			std::vector<f32> afAll;
			for (u32 i = 1; i <= uPoints; ++i)
			{
				// Read from the loaded samples and not from the cloud, because the writer reorders
				// the points into a tree and keeps the split axis in the lowest bits of y.
				const f32* p = rxGI.m_pxSamples[i].m_afPosition;
				afAll.push_back(Square(xQuery.x - p[0]) + Square(xQuery.y - p[1]) + Square(xQuery.z - p[2]));
			}
			std::sort(afAll.begin(), afAll.end());
			afAll.resize(std::min<size_t>(afAll.size(), 6));
			SH xSH;
			rxGI.GetStaticIrradiance(xSH, xQuery);
			ASSERT_EQ(rxGI.m_uNumberOfProximalSamples, afAll.size()) << uPoints;
			std::vector<f32> afFound(rxGI.m_fProximalSampleDistancesSquared,
									 rxGI.m_fProximalSampleDistancesSquared + afAll.size());
			// The order in which the search leaves its results is not part of the check, so both
			// lists are sorted.
			std::sort(afFound.begin(), afFound.end());
			// The stored squared distances include an added 0.001, which keeps the inverse finite
			// when the query is exactly on a sample.
			for (size_t j = 0; j < afAll.size(); ++j)
				EXPECT_FLOAT_EQ(afFound[j], afAll[j] + 0.001f) << uPoints << " query " << q;
		}
	}

	// Count 2 (one sample besides entry 0): its coefficients whatever the distance.
	std::vector<LightingWriter::Sample> axOne = Cloud(1, 1);
	LightingWriter::Solution xOne = LightingWriter::BuildSolution(axOne);
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteSolution(rxOut, xOne, 3); }));
	SH xSH, xExpected;
	rxGI.GetStaticIrradiance(xSH, Kelvo_Vector_3(500, 500, 500));
	// Expected values come from the stored bytes, so the loss from packing the coefficients does
	// not disturb the comparison.
	rxGI.Decompress(1, xExpected);
	for (u32 k = 0; k < 12; ++k)
		EXPECT_FLOAT_EQ(xSH.m_afCoefficient[k], xExpected.m_afCoefficient[k]);

	// At a sample's position it weighs 1000 against a sample at distance 1 (weight 1 / 1.001).
	std::vector<LightingWriter::Sample> axThree(3);
	for (u32 i = 0; i < 3; ++i)
	{
		axThree[i].m_xPosition = Kelvo_Vector_3(f32(i), 0, 0);
		axThree[i].m_afCoefficients.fill(f32(i) * 255.0f);
	}
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteSolution(rxOut, LightingWriter::BuildSolution(axThree)); }));
	rxGI.GetStaticIrradiance(xSH, Kelvo_Vector_3(0, 0, 0));
	const f32 w0 = 1000.0f, w1 = 1.0f / 1.001f, w2 = 1.0f / 4.001f;
	// Works out to about 0.38. The coefficients span 510, so one byte step is worth 2 and the
	// middle value 255 falls between two steps; the tolerance has to absorb that error, which the
	// small weight of this sample scales down.
	EXPECT_NEAR(xSH.m_afCoefficient[5], (0 * w0 + 255 * w1 + 510 * w2) / (w0 + w1 + w2), 1e-3f);
}

TEST_F(Kelvo_LightingTest, NoSamplesGiveMinusOneYTermsAndUnreadOrBadSolutionsKeepWhatStood)
{
	auto& rxGI = Kelvo_GI_Solution::s_xHandler;
	// The twelve coefficients are three colour channels of four, so k % 4 == 2 picks the y term of
	// each channel.
	const auto ExpectNoSamples = [&](const char* szCase) {
		SH xSH;
		rxGI.GetStaticIrradiance(xSH, Kelvo_Vector_3(1, 2, 3));
		for (u32 k = 0; k < 12; ++k)
			EXPECT_EQ(xSH.m_afCoefficient[k], k % 4 == 2 ? -1.0f : 0.0f) << szCase << " " << k;
	};
	ExpectNoSamples("nothing loaded");
	// A count of 1 is entry 0 alone.
	LightingWriter::Solution xSolution = LightingWriter::BuildSolution(Cloud(1, 3));
	// The samples and their packed bytes are parallel arrays and must be cut together.
	xSolution.m_axSamples.resize(1);
	xSolution.m_aaucBytes.resize(1);
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteSolution(rxOut, xSolution); }));
	EXPECT_EQ(rxGI.m_uNumberOfSamples, 1u);
	ExpectNoSamples("count 1");

	const LightingWriter::Solution xGood = LightingWriter::BuildSolution(Cloud(5, 5));
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteSolution(rxOut, xGood); }));
	// Kept to compare addresses later: a refused chunk must leave the very same array in place,
	// not an equal copy.
	const Kelvo_GI_IrradianceSample* pxGood = rxGI.m_pxSamples;
	Tool_ChunkWriter xGoodChunk;
	LightingWriter::WriteSolution(xGoodChunk, xGood);
	const std::vector<u8> aucGood = xGoodChunk.Body();
	// The samples start at byte 116, take 24 bytes each and have y at byte 4. The words are
	// big-endian, so the byte at +3 holds the lowest bits, where the split axis is kept.
	const u32 uSample3Y = 116 + 3 * 24 + 4;
	// The size is at byte 4, the version at 8 and the count at 16. Five points plus entry 0 make
	// six entries, so a count of 7 is the smallest that runs past the end.
	const struct
	{
		const char* m_szCase;
		std::function<void(std::vector<u8>&)> m_fnSpoil;
		const char* m_szLogged;
	} axCases[] = {
		{"version 4", [](auto& d) { Test_PutU32(d, 8, 4); }, "version 4 is not read"},
		{"samples past the chunk", [](auto& d) { Test_PutU32(d, 16, 7); }, "run past the chunk"},
		{"a huge count", [](auto& d) { Test_PutU32(d, 16, 0xFFFFFFFF); }, "run past the chunk"},
		{"split axis 3", [&](auto& d) { d[uSample3Y + 3] |= 3; }, "split axis is 3"},
		{"version 3 without its word", [](auto& d) { Test_PutU32(d, 8, 3), d.resize(d.size() - 4), Test_PutU32(d, 4, u32(d.size())); },
		 "run past the chunk"},
	};
	for (const auto& rxCase : axCases)
	{
		std::vector<u8> aucBad = aucGood;
		rxCase.m_fnSpoil(aucBad);
		EXPECT_FALSE(Load([&](Tool_ChunkWriter& rxOut) { rxOut.Bytes(aucBad.data(), u32(aucBad.size())); }))
			<< rxCase.m_szCase;
		ExpectLogged({"chunk GISN refused", rxCase.m_szLogged, "at offset"}, rxCase.m_szCase);
		EXPECT_EQ(rxGI.m_pxSamples, pxGood) << rxCase.m_szCase;
		EXPECT_EQ(rxGI.m_uNumberOfSamples, 6u) << rxCase.m_szCase;
	}
	// Count 0 is not read, and says nothing.
	std::vector<u8> aucEmpty = aucGood;
	// Unlike the cases above, this load succeeds, and the samples already loaded stay in use.
	Test_PutU32(aucEmpty, 16, 0);
	EXPECT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { rxOut.Bytes(aucEmpty.data(), u32(aucEmpty.size())); }));
	EXPECT_EQ(rxGI.m_pxSamples, pxGood);
	Kelvo_GI_Solution::Reset();
	ExpectNoSamples("after reset");
}

TEST_F(Kelvo_LightingTest, TheWritersBytes)
{
	LightingWriter::Lights xLights;
	xLights.m_axLights = {MakeLight(Kelvo_Vector_3(1, 0, 0), 0x20000000)};
	Tool_ChunkWriter xOut;
	LightingWriter::WriteLights(xOut, xLights);
	const std::vector<u8> aucLights = xOut.Body();
	// 60 bytes come before the first light and each light takes 108, which gives the 168 in the
	// size word.
	ASSERT_EQ(aucLights.size(), 32u + 28u + 108u);
	EXPECT_EQ(std::vector<u8>(aucLights.begin(), aucLights.begin() + 24),
			  (std::vector<u8>{'E', 'T', 'I', 'L', 0, 0, 0, 168, 0, 0, 0, 0, 0, 0, 0, 0, // 168 bytes
							   0, 0, 0, 1, 0x41, 0xA0, 0, 0}));						   // one light, ambient 20
	// The first light starts at byte 60 with its x position, here 1.0.
	EXPECT_EQ(std::vector<u8>(aucLights.begin() + 60, aucLights.begin() + 64), (std::vector<u8>{0x3F, 0x80, 0, 0}));
	EXPECT_EQ(std::vector<u8>(aucLights.begin() + 60 + 80, aucLights.begin() + 60 + 84),
			  (std::vector<u8>{0x20, 0, 0, 0})) << "the flags at 80";

	// Three points along x: the median in node 1 splitting on x (bits 0), the lower under node 2.
	std::vector<LightingWriter::Sample> axPoints(3);
	for (u32 i = 0; i < 3; ++i)
	{
		// The points are given with x falling from 2 to 0, so the expected node order can only
		// come from the writer's own sorting.
		axPoints[i].m_xPosition = Kelvo_Vector_3(f32(2 - i), 1.0f, 0.0f);
		axPoints[i].m_afCoefficients.fill(f32(i));
	}
	Tool_ChunkWriter xGI;
	LightingWriter::WriteSolution(xGI, LightingWriter::BuildSolution(axPoints), 3);
	const std::vector<u8> aucGI = xGI.Body();
	// Version 3 has one extra word before the samples, so here they start at byte 120 instead of
	// 116. The fourth entry is the placeholder at index 0.
	ASSERT_EQ(aucGI.size(), 116u + 4u + 4u * 24u);
	EXPECT_EQ(std::vector<u8>(aucGI.begin() + 8, aucGI.begin() + 20), (std::vector<u8>{0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4}));
	EXPECT_EQ(std::vector<u8>(aucGI.begin() + 20 + 48, aucGI.begin() + 24 + 48), (std::vector<u8>{0x3C, 0, 0x80, 0x81}))
		<< "scale 2 / 255";
	const std::vector<u8> aucNode1(aucGI.begin() + 120 + 24, aucGI.begin() + 120 + 48);
	EXPECT_EQ(aucNode1, (std::vector<u8>{0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, // (1, 1, 0), axis x
										 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127}))
		<< "1 / (2 / 255) is 127.49... in single precision";
	// The first byte is enough to tell the nodes apart: 0.0 begins with 00 and 2.0 with 40
	// hexadecimal.
	EXPECT_EQ(aucGI[120 + 2 * 24], 0) << "node 2 holds x = 0";
	EXPECT_EQ(aucGI[120 + 3 * 24], 0x40) << "node 3 holds x = 2";
}

TEST_F(Kelvo_LightingTest, DynamicIrradianceSumsTheLivePhotons)
{
	auto& rxGI = Kelvo_GI_Solution::s_xHandler;
	const auto Photon = [](Kelvo_Vector_3 xPosition, f32 fRange, f32 fColour) {
		Kelvo_Photon* pxPhoton = Kelvo_Photon_System::CreatePhoton();
		pxPhoton->m_xPosition = xPosition;
		pxPhoton->m_fRange = fRange;
		pxPhoton->m_fR = pxPhoton->m_fG = pxPhoton->m_fB = fColour;
		return pxPhoton;
	};
	Photon(Kelvo_Vector_3(0, 0, 0), 4.0f, 1.0f);
	SH xSH;
	rxGI.GetDynamicIrradiance(xSH, Kelvo_Vector_3(0, 0, 0));
	EXPECT_FLOAT_EQ(xSH.m_afRedCoefficients[0], 0.23529412f) << "at distance 0 only the constant term";
	EXPECT_EQ(xSH.m_afRedCoefficients[1], 0.0f);
	EXPECT_EQ(xSH.m_afBlueCoefficients[3], 0.0f);
	Photon(Kelvo_Vector_3(0, 2, 0), 4.0f, 2.0f);   // half way out: f = 0.5, towards +y
	Photon(Kelvo_Vector_3(0, 0, 5), 4.0f, 9.0f);   // out of range
	Photon(Kelvo_Vector_3(0, 0, 1), 0.0f, 9.0f);   // no range
	// The other photons are never given a flag here and still count, so CreatePhoton hands them
	// out active; clearing the flags is what takes this one out.
	Photon(Kelvo_Vector_3(1, 0, 0), 4.0f, 9.0f)->m_uFlags = 0; // inactive
	rxGI.GetDynamicIrradiance(xSH, Kelvo_Vector_3(0, 0, 0));
	// The photon at the query point adds 1 and the one half way out adds 2 * 0.5 = 1, so the
	// constant term is doubled.
	EXPECT_FLOAT_EQ(xSH.m_afGreenCoefficients[0], 2.0f * 0.23529412f);
	// Only the photon at y = 2 has a direction, so the y term holds its share of 2 * 0.5 = 1
	// alone.
	EXPECT_FLOAT_EQ(xSH.m_afGreenCoefficients[2], 1.0f * 0.47058827f);
	EXPECT_EQ(xSH.m_afGreenCoefficients[1], 0.0f);
	// Photons from CreatePhoton are static state too, and the fixture does not call this reset
	// itself.
	Kelvo_Photon_System::Reset();
}

TEST_F(Kelvo_LightingTest, ASolutionKeepsItsPartsUntilItMoves)
{
	LightingWriter::Solution xSolution = LightingWriter::BuildSolution(Cloud(7, 7));
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { LightingWriter::WriteSolution(rxOut, xSolution); }));
	SH xStatic;
	// Taken as the reference while the samples are loaded; they are dropped further down.
	Kelvo_GI_Solution::s_xHandler.GetStaticIrradiance(xStatic, Kelvo_Vector_3(0, 0, 0));
	Kelvo_Photon* pxPhoton = Kelvo_Photon_System::CreatePhoton();
	pxPhoton->m_xPosition = Kelvo_Vector_3(0, 0, 0);
	pxPhoton->m_fRange = 4.0f;
	pxPhoton->m_fR = pxPhoton->m_fG = pxPhoton->m_fB = 1.0f;
	const f32 fDynamic = 0.23529412f;
	// A reference into the shared result, so each check below reads what the latest
	// RecalculateLighting wrote.
	const f32& rfResult = Kelvo_GI_Solution::s_xSHForCurrentRender.m_afRedCoefficients[0];

	// Set up to keep its static part but not its dynamic one, as the two valid flags show after
	// the first calculation.
	Kelvo_Lighting_Solution xSolutionOfObject(true, false);
	xSolutionOfObject.RecalculateLighting(true, true);
	EXPECT_FLOAT_EQ(rfResult, xStatic.m_afRedCoefficients[0] + fDynamic);
	EXPECT_TRUE(xSolutionOfObject.m_bStaticValid);
	EXPECT_FALSE(xSolutionOfObject.m_bDynamicValid);
	// The samples go and the photon brightens: the static part is served from its store, the dynamic
	// part computed again.
	Kelvo_GI_Solution::Reset();
	pxPhoton->m_fR = 2.0f;
	xSolutionOfObject.RecalculateLighting(true, true);
	EXPECT_FLOAT_EQ(rfResult, xStatic.m_afRedCoefficients[0] + 2.0f * fDynamic);
	// With both parts switched off the result is zero, but the stored static part is not lost: it
	// is served again after the small move below.
	xSolutionOfObject.RecalculateLighting(false, false);
	EXPECT_FLOAT_EQ(rfResult, 0.0f);

	// 0.05 away keeps the point and the store; 0.2 away makes both stale.
	xSolutionOfObject.SetPosition(Kelvo_Vector_3(0.05f, 0, 0));
	EXPECT_EQ(xSolutionOfObject.m_xLightingPosition.x, 0.0f);
	xSolutionOfObject.RecalculateLighting(true, false);
	EXPECT_FLOAT_EQ(rfResult, xStatic.m_afRedCoefficients[0]);
	xSolutionOfObject.SetPosition(Kelvo_Vector_3(0.2f, 0, 0));
	EXPECT_EQ(xSolutionOfObject.m_xLightingPosition.x, 0.2f);
	EXPECT_FALSE(xSolutionOfObject.m_bStaticValid);
	xSolutionOfObject.RecalculateLighting(true, false);
	// With the samples gone, a new calculation gives the y term of -1, which proves that the store
	// was not used after the larger move.
	EXPECT_FLOAT_EQ(Kelvo_GI_Solution::s_xSHForCurrentRender.m_afRedCoefficients[2], -1.0f) << "now without samples";

	// A solution that keeps nothing never stores.
	Kelvo_Lighting_Solution xUncached(false, false);
	xUncached.RecalculateLighting(true, true);
	EXPECT_FALSE(xUncached.m_bStaticValid || xUncached.m_bDynamicValid);
	Kelvo_Photon_System::Reset();
}
} // namespace
