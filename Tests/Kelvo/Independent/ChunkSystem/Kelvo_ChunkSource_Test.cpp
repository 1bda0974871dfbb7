#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"

// A source keeps its own terminated copy of the name, cut to what it holds; no name leaves the stand-in.
TEST(Kelvo_ChunkSource, KeepsATerminatedCopyOfTheNameCutToItsSize)
{
	const std::string sLongest(Kelvo_ChunkSource::kuNameSize - 1, 'a'), sTooLong = sLongest + "bcd";
	const struct
	{
		const char* m_szName;
		std::string m_sKept;
	} axCases[] = {
		{nullptr, "(unnamed)"},
		{"", ""},
		{"levels\\demo.wii", "levels\\demo.wii"},
		{sLongest.c_str(), sLongest},
		{sTooLong.c_str(), sLongest},
	};
	for (const auto& rxCase : axCases)
	{
		const std::string sName = rxCase.m_szName ? rxCase.m_szName : "(null)";
		const Kelvo_ChunkSource xSource(rxCase.m_szName, 77);
		EXPECT_EQ(std::string(xSource.GetName()), rxCase.m_sKept) << sName.substr(0, 20);
		EXPECT_EQ(xSource.GetOffset(), 77u);
	}
	std::string sChanging = "first.wii";
	const Kelvo_ChunkSource xSource(sChanging.c_str(), 0);
	sChanging = "other.wii";
	EXPECT_STREQ(xSource.GetName(), "first.wii");
}
