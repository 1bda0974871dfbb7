#include <gtest/gtest.h>

#include <cstring>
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

// A borrowing source names the buffer as it stands; every copy of it, made or assigned, keeps the name
// it had when copied, as an entity that keeps its source after the load does.
TEST(Kelvo_ChunkSource, CopiesOfABorrowingSourceKeepTheirOwnName)
{
	char acOpenName[Kelvo_ChunkSource::kuNameSize] = "envs\\level.wii";
	const Kelvo_ChunkSource xBorrowing = Kelvo_ChunkSource::Borrowing(acOpenName, 40);
	const Kelvo_ChunkSource xCopy(xBorrowing);
	Kelvo_ChunkSource xAssigned;
	xAssigned = xBorrowing;
	std::strcpy(acOpenName, "other.wii");
	EXPECT_STREQ(xBorrowing.GetName(), "other.wii");
	const Kelvo_ChunkSource* const apxKept[] = {&xCopy, &xAssigned};
	for (const Kelvo_ChunkSource* pxKept : apxKept)
	{
		EXPECT_STREQ(pxKept->GetName(), "envs\\level.wii");
		EXPECT_EQ(pxKept->GetOffset(), 40u);
	}
	// A copy of a copy, and a source assigned to itself, keep the name too.
	Kelvo_ChunkSource xAgain(xCopy);
	xAgain = *&xAgain;
	EXPECT_STREQ(xAgain.GetName(), "envs\\level.wii");
	EXPECT_STREQ(Kelvo_ChunkSource::Borrowing(nullptr, 0).GetName(), "(unnamed)");
}
