// The state carried across a level transition: the 160-byte record, emptied whole; SaveData over the
// characters of the level left (the last of a list wins); LoadData on the characters of the next
// level, by the valid flag alone.
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

#include "Project/Vandrels/Game/Independent/Core/Vand_TransitionData.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"

namespace
{
// Builds characters on the stack, saves them into a record and loads that record into others.
// Neither SaveData nor LoadData is given a character: both reach them through the lists the living
// objects are in, so an object's scope decides which level it belongs to. Records are often filled
// with junk first, so that a byte left unwritten shows up.
typedef Vand_TransitionData Data;

// Compares raw bytes over the whole size, so fields that no test names are covered too.
bool IsAllZero(const Data& rxData)
{
	const u8 aucZero[sizeof(Data)] = {};
	return std::memcmp(&rxData, aucZero, sizeof(Data)) == 0;
}

Data Filled()
{
	Data xData;
	// 0x5A in every byte makes each field non-zero. The cast to void* marks the raw write over a
	// class object as deliberate.
	std::memset(static_cast<void*>(&xData), 0x5A, sizeof(xData));
	return xData;
}

TEST(Vand_TransitionData, ClearEmptiesAllOfItsBytes)
{
	Data xData = Filled();
	xData.Clear();
	EXPECT_TRUE(IsAllZero(xData));
	EXPECT_FALSE(xData.IsValid());
}

TEST(Vand_TransitionData, TheFlagBitsCountFromTheMostSignificant)
{
	EXPECT_EQ(Data::kuValid, 1u << 31);
	EXPECT_EQ(Data::kuJorv, 1u << 30);
	EXPECT_EQ(Data::kuTovik, 1u << 29);
	EXPECT_EQ(Data::kuWenn, 1u << 28);
	EXPECT_EQ(Data::kuHalda, 1u << 27);
}

TEST(Vand_TransitionData, SavingWithNoCharactersLeavesOnlyTheValidFlag)
{
	Data xData = Filled();
	xData.SaveData();
	EXPECT_EQ(xData.m_uFlags, Data::kuValid);
	// With the valid flag taken out, the rest must be zero, which shows that SaveData empties the
	// old contents before it records anything.
	xData.m_uFlags = 0;
	EXPECT_TRUE(IsAllZero(xData));
}

TEST(Vand_TransitionData, SavingRecordsEachCharacterPresentAndTheLastOfAList)
{
	Vand_ServerEntity_Jorv xJorv;
	for (u32 i = 0; i < Data::kuNumAmmoTypes; ++i)
		xJorv.m_auAmmoCounts[i] = 100 + i;
	// The two differ in both values, so the record tells which of them was saved.
	Vand_ServerEntity_Tovik xFirstTovik, xSecondTovik;
	xFirstTovik.m_fTovikCalories = 1.0f;
	xFirstTovik.m_fGummi = 2.0f;
	xSecondTovik.m_fTovikCalories = 3.0f;
	xSecondTovik.m_fGummi = 4.0f;
	Vand_ServerEntity_Halda xHalda;

	Data xData = Filled();
	xData.SaveData();
	EXPECT_EQ(xData.m_uFlags, Data::kuValid | Data::kuJorv | Data::kuTovik | Data::kuHalda);
	// Types 2 to 13 keep their count, so type 2 gives 102. Type 1 holds 101 in the array but is
	// saved as 65535, the same figure GetAmmoCount reports for it in the loading test.
	for (u32 i = 0; i < Data::kuNumAmmoTypes; ++i)
		EXPECT_EQ(xData.m_auJorvAmmo[i], i >= 2 && i <= 13 ? 100 + i : 65535u) << i;
	// The list's order is its buckets' order: the Tovik walked last wins.
	const Vand_ServerEntity_Tovik* pxLast = nullptr;
	// Walks the list to find the expected winner, since construction order does not settle it.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Tovik> xIt(Vand_ServerEntity_Tovik::s_xList); !xIt.Done(); xIt.Next())
		pxLast = xIt.GetCurrent();
	ASSERT_NE(pxLast, nullptr);
	EXPECT_EQ(xData.m_fTovikCalories, pxLast->m_fTovikCalories);
	EXPECT_EQ(xData.m_fTovikGummi, pxLast->m_fGummi);
	for (u32 uSkin : xData.m_xMobSkinHashes)
		EXPECT_EQ(uSkin, 0u);

	// Added only after the first save, so its bit must be missing above and present once the same
	// record is saved again.
	Vand_ServerEntity_Wenn xWenn;
	xData.SaveData();
	EXPECT_EQ(xData.m_uFlags, Data::kuValid | Data::kuJorv | Data::kuTovik | Data::kuWenn | Data::kuHalda);
}

// A level without the second character saves no ammunition, so the next level's second character has
// none of any type, the unlimited types included.
TEST(Vand_TransitionData, LoadingAppliesAValidRecordToTheNewLevelsCharacters)
{
	Data xData;
	xData.Clear();
	{
		// The level being left: this character is gone at the end of the block, before those of
		// the next level are built.
		Vand_ServerEntity_Tovik xTovik;
		xTovik.m_fTovikCalories = 7.5f;
		xTovik.m_fGummi = 0.25f;
		xData.SaveData();
	}
	Vand_ServerEntity_Jorv xJorv;
	Vand_ServerEntity_Tovik xTovik;
	// Non-zero counts, so the zeros expected below must have been written by LoadData. The record
	// lacks kuJorv, yet its empty ammunition is still applied.
	for (u32& ru : xJorv.m_auAmmoCounts)
		ru = 9;
	xData.LoadData();
	for (u32 i = 0; i < Data::kuNumAmmoTypes; ++i)
		EXPECT_EQ(xJorv.m_auAmmoCounts[i], 0u) << i;
	EXPECT_EQ(xJorv.GetAmmoCount(1), 65535u) << "types outside 2 to 13 stay unlimited to the character";
	EXPECT_EQ(xTovik.m_fTovikCalories, 7.5f);
	EXPECT_EQ(xTovik.m_fGummi, 0.25f);
	EXPECT_TRUE(xData.IsValid()) << "loading keeps the record";
}

TEST(Vand_TransitionData, AnInvalidRecordChangesNothingWhateverItsCharacterBits)
{
	Data xData;
	xData.Clear();
	// Character bits without kuValid. Had the record been applied, the count of 4 would become 0
	// and the calories would go from 1 to 5.
	xData.m_uFlags = Data::kuJorv | Data::kuTovik;
	xData.m_fTovikCalories = 5.0f;
	Vand_ServerEntity_Jorv xJorv;
	xJorv.m_auAmmoCounts[3] = 4;
	Vand_ServerEntity_Tovik xTovik;
	xTovik.m_fTovikCalories = 1.0f;
	xData.LoadData();
	EXPECT_EQ(xJorv.m_auAmmoCounts[3], 4u);
	EXPECT_EQ(xTovik.m_fTovikCalories, 1.0f);
}
} // namespace
