// The level's weather chunk: version 9 skips its old block and records before the sun, version 10 has
// none; the sun, glare sizes, glow tint (bytes over 255) and level are set and the fog reset. An
// old-record count that does not fit in the chunk, or a short body, refuses it with a load-log line
// and leaves weather and glow as they were.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Glow_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Weather_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_WeatherChunkWriter.h"

namespace
{
typedef Kelvo_Weather_System Weather;

class Kelvo_Chunk_WeatherSystemTest : public ::testing::Test
{
protected:
	~Kelvo_Chunk_WeatherSystemTest() override
	{
		Weather::Initialise();
		Kelvo_Glow_System::SetGlowTint(0.5f, 0.5f, 0.5f);
		Kelvo_Glow_System::SetGlowLevel(0.605f);
	}
	static Tool_WeatherValues Values(u32 uSunFlags)
	{
		Tool_WeatherValues xValues;
		xValues.m_uSunFlags = uSunFlags;
		xValues.m_afSunPosition[1] = -100.0f;
		xValues.m_afSunColour[0] = 1.0f, xValues.m_afSunColour[1] = 0.75f;
		xValues.m_uGlowTint = 0x00FF8033u;
		xValues.m_fGlowLevel = 0.25f;
		xValues.m_fHorizonGlareSizeDown = 3.0f, xValues.m_fHorizonGlareSizeUp = 1.5f;
		return xValues;
	}
	// The chunk loaded with its old-record count replaced (version 9) or its body cut short; true when
	// the load log gained no line.
	bool Load(s32 iVersion, const Tool_WeatherValues& rxValues, s64 iCount = -1, u32 uCut = 0)
	{
		Tool_ChunkWriter xFile;
		Tool_WeatherChunkWriter::Write(xFile, iVersion, rxValues);
		std::vector<u8> aucData = xFile.Data();
		const size_t uChunk = 8;
		if (uCut)
		{
			aucData.resize(aucData.size() - uCut);
			const u32 uSize = u32(aucData.size() - uChunk);
			for (int i = 0; i < 4; ++i)
				aucData[uChunk + 4 + i] = u8(uSize >> (24 - 8 * i));
		}
		if (iCount >= 0)
			for (int i = 0; i < 4; ++i)
				aucData[uChunk + 16 + i] = u8(u64(iCount) >> (24 - 8 * i));
		aucData.insert(aucData.end(), 16, 0); // the terminator
		return m_xDisc.LoadChunkFile("Envs/weather.wii", aucData);
	}
	static void ExpectValues(u32 uSunFlags)
	{
		EXPECT_EQ(Weather::s_uSunFlags, uSunFlags);
		EXPECT_EQ(Weather::s_xSunPos.y, -100.0f);
		EXPECT_EQ(Weather::s_fSunColourR, 1.0f);
		EXPECT_EQ(Weather::s_fSunColourG, 0.75f);
		EXPECT_EQ(Weather::s_fSunColourB, 0.0f);
		EXPECT_EQ(Weather::s_fHorizonGlareSizeDown, 3.0f);
		EXPECT_EQ(Weather::s_fHorizonGlareSizeUp, 1.5f);
		EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[0], 1.0f);
		EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[1], 128.0f / 255.0f);
		EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[2], 51.0f / 255.0f);
		EXPECT_EQ(Kelvo_Glow_System::s_afColorParams[3], 0.25f);
	}
	Test_Disc m_xDisc;
};
} // namespace

TEST_F(Kelvo_Chunk_WeatherSystemTest, Version9SkipsItsOldRecordsAndVersion10HasNone)
{
	Tool_WeatherValues xValues = Values(4);
	xValues.m_axOldRecords = {std::vector<u8>(36, 0x7F), std::vector<u8>(36, 0x7F)};
	Kelvo_Fog::EnableGraphFog(true);
	ASSERT_TRUE(Load(9, xValues)) << m_xDisc.LoadLog();
	ExpectValues(4);
	EXPECT_EQ(Kelvo_Fog::s_pxGraphFogGraph, nullptr) << "the weather, and the fog with it, reset";
	ASSERT_TRUE(Load(10, Values(3))) << m_xDisc.LoadLog();
	ExpectValues(3);
	Kelvo_Fog::EnableGraphFog(false);
}

TEST_F(Kelvo_Chunk_WeatherSystemTest, ACountOrABodyThatDoesNotFitKeepsTheWeatherInForce)
{
	ASSERT_TRUE(Load(10, Values(6)));
	const struct
	{
		const char* m_szCase;
		s32 m_iVersion;
		s64 m_iCount;
		u32 m_uCut;
		const char* m_szLogged;
	} axCases[] = {
		{"one old record too many", 9, 1, 0, "1 old records of 36 bytes do not fit"},
		{"a count that would wrap", 9, 0x71C71C72, 0, "old records of 36 bytes do not fit"},
		{"the largest count", 9, 0xFFFFFFFF, 0, "old records of 36 bytes do not fit"},
		{"a short body", 10, -1, 4, "shorter than its version needs"},
		{"an old block cut short", 9, -1, 40, "old records of 36 bytes do not fit"},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		EXPECT_FALSE(Load(c.m_iVersion, Values(1), c.m_iCount, c.m_uCut));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("Envs\\weather.wii: chunk WTHR refused: ", {c.m_szLogged})) << m_xDisc.LoadLog();
		ExpectValues(6);
	}
}
