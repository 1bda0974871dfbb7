// The hand power's records as the writer writes them, checked by hand against the layouts: the hand
// in each version, the snap-to point in its oldest and newest versions and a loose object's tail.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_HandOfZantorWriter.h"

namespace
{
typedef Tool_HandOfZantorWriter HandOfZantorWriter;
typedef std::vector<u8> Bytes_HandOfZantorWriter;

Bytes_HandOfZantorWriter Cat(std::initializer_list<Bytes_HandOfZantorWriter> axParts)
{
	Bytes_HandOfZantorWriter auc;
	for (const Bytes_HandOfZantorWriter& rx : axParts)
		auc.insert(auc.end(), rx.begin(), rx.end());
	return auc;
}

Bytes_HandOfZantorWriter ZantorWords(std::initializer_list<u32> auWords)
{
	Bytes_HandOfZantorWriter auc;
	for (u32 u : auWords)
		for (int i = 3; i >= 0; --i)
			auc.push_back(u8(u >> (8 * i)));
	return auc;
}

constexpr u32 kuOne = 0x3F800000, kuTwo = 0x40000000, kuThree = 0x40400000, kuHalf = 0x3F000000;
} // namespace

// The activatable head (version 3: common head of one event, active), the place word, position
// (1, 2, 3) and orientation, then the hand's own version and fields.
TEST(Tool_HandOfZantorWriterTest, TheHandInEachVersion)
{
	HandOfZantorWriter::Hand xHand;
	xHand.m_axEvents = {{10013, 4}};
	xHand.m_afPosition[0] = 1.0f, xHand.m_afPosition[1] = 2.0f, xHand.m_afPosition[2] = 3.0f;
	xHand.m_fHoverHeight = 0.5f;
	xHand.m_uSaveFlags = 0xC0000000u;
	const Bytes_HandOfZantorWriter aucHead = Cat({ZantorWords({3, 0, 1, (10013u << 16) | 4, 1}), ZantorWords({0, kuOne, kuTwo, kuThree}),
							   ZantorWords({kuOne, 0, 0, 0, kuOne, 0, 0, 0, kuOne})});
	ASSERT_EQ(aucHead.size(), 72u);
	const struct
	{
		s32 m_iVersion;
		Bytes_HandOfZantorWriter m_aucTail;
	} axCases[] = {
		{0, ZantorWords({0})},
		{1, ZantorWords({1, kuHalf})},
		{2, Cat({ZantorWords({2, kuHalf}), Bytes_HandOfZantorWriter{1}})},
		{3, ZantorWords({3, kuHalf, 0xC0000000u})},
	};
	for (const auto& rxCase : axCases)
	{
		xHand.m_iVersion = rxCase.m_iVersion;
		EXPECT_EQ(HandOfZantorWriter::HandRecord(xHand), Cat({aucHead, rxCase.m_aucTail})) << rxCase.m_iVersion;
	}
}

// Version 0 is the place alone; version 6 adds the GUIDs, the distance, the common head, the flags and
// the volumes (min x, max x, min y, max y, min z, max z, then the turn).
TEST(Tool_HandOfZantorWriterTest, TheSnapPointInItsOldestAndNewestVersions)
{
	HandOfZantorWriter::SnapPoint xPoint;
	xPoint.m_afPosition[0] = 1.0f, xPoint.m_afPosition[1] = 2.0f, xPoint.m_afPosition[2] = 3.0f;
	xPoint.m_auGuids = {6000, 6001};
	xPoint.m_fSnapDistance = 2.0f;
	xPoint.m_uFlags = 0xB0000000u;
	HandOfZantorWriter::Volume xVolume;
	xVolume.m_afMin[0] = -1.0f, xVolume.m_afMin[1] = 0.0f, xVolume.m_afMin[2] = 0.5f;
	xVolume.m_afMax[0] = 1.0f, xVolume.m_afMax[1] = 2.0f, xVolume.m_afMax[2] = 3.0f;
	xPoint.m_axVolumes = {xVolume};
	const Bytes_HandOfZantorWriter aucPlace = ZantorWords({kuOne, kuTwo, kuThree, kuOne, 0, 0, 0, kuOne, 0, 0, 0, kuOne});
	xPoint.m_iVersion = 0;
	EXPECT_EQ(HandOfZantorWriter::SnapPointRecord(xPoint), Cat({ZantorWords({0}), aucPlace}));
	xPoint.m_iVersion = 6;
	EXPECT_EQ(HandOfZantorWriter::SnapPointRecord(xPoint),
			  Cat({ZantorWords({6}), aucPlace, ZantorWords({2, 6000, 6001, kuTwo, 0, 0, 0xB0000000u, 1}),
				   ZantorWords({0xBF800000u, kuOne, 0, kuTwo, kuHalf, kuThree, 0, 0, 0, kuOne})}));
}

// The loose object: version 3 first, the physics block's version 5 next, and the opacity and flag word
// last, after the game record's full health.
TEST(Tool_HandOfZantorWriterTest, ALooseObjectIsFramedByItsVersionOpacityAndFlags)
{
	HandOfZantorWriter::LooseObject xObject;
	xObject.m_fAlpha = 0.5f;
	xObject.m_uObjectFlags = 0x80000000u;
	xObject.m_xGame.m_fInitialHealth = 2.0f;
	const Bytes_HandOfZantorWriter auc = HandOfZantorWriter::LooseObjectRecord(xObject);
	ASSERT_GE(auc.size(), 24u);
	EXPECT_EQ(Bytes_HandOfZantorWriter(auc.begin(), auc.begin() + 8), ZantorWords({3, 5}));
	EXPECT_EQ(Bytes_HandOfZantorWriter(auc.end() - 12, auc.end()), ZantorWords({kuTwo, kuHalf, 0x80000000u}));
	EXPECT_EQ(auc.size(), 4 + Tool_PhysicalObjectWriter::WriteGamePhysicsObject(xObject.m_xBlock, 17, xObject.m_xGame, 16,
																				 xObject.m_xRecord)
								  .size() +
							  8);
}
