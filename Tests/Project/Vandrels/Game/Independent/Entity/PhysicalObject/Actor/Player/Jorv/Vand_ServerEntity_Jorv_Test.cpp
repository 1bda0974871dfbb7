// The server half of the second character: the byte images of his client update and command tail,
// his chunk state (cut records included), ammunition pickups and the spend of each shot, the command's
// costume byte, the flak hit passed on to the client half, and the low-health line.
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Message_Jorv_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_ServerEntity_Jorv Jorv_ServerEntityJorv;
typedef Vand_ClientEntity_Jorv_CommandMessage JorvCommand;
constexpr u32 kuServerJorvGuid = 2001;

template <class T> Bytes BytesOf(const T& rxRecord)
{
	const u8* puc = reinterpret_cast<const u8*>(&rxRecord);
	return Bytes(puc, puc + sizeof(T));
}

class Vand_ServerJorv : public Vand_ServerPlayerTest
{
protected:
	// An active Jorv of health 100 at the origin and, when asked, its recording twin.
	Jorv_ServerEntityJorv* MakeJorv(bool bTwin = false)
	{
		auto* pxJorv = new Jorv_ServerEntityJorv(kuServerJorvGuid);
		pxJorv->m_eCharacterType = VAND_CHARACTER_TYPE_JORV;
		pxJorv->m_fHealth = 100.0f;
		pxJorv->m_fInitialHealth = 100.0f;
		pxJorv->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		if (bTwin)
			m_pxTwin = MakeTwin(kuServerJorvGuid, VAND_CHARACTER_TYPE_JORV);
		return pxJorv;
	}
	static bool Shoot(Jorv_ServerEntityJorv& rxJorv, u32 uType)
	{
		Vand_Msg_CreateProjectile xShot{};
		xShot.m_eType = uType;
		xShot.m_uTargetGuid = 999;
		xShot.m_fSpeed = 60.0f;
		xShot.m_fPower = 1.0f;
		return Deliver(rxJorv, Vand_Msg_CreateProjectile::MSG_ID, Payload(xShot));
	}
	// The state written by the character, after the chunk header.
	static Bytes StateOf(const Jorv_ServerEntityJorv& rxJorv)
	{
		Kelvo_Chunk_Memory_Stream xOut(4096);
		xOut.WriteChunk_Start(0x12345678, 0, 0);
		rxJorv.WriteToChunkStream(xOut);
		xOut.WriteChunk_End();
		return Bytes(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());
	}

	Vand_ServerPlayerTest_Twin* m_pxTwin = nullptr;
};

} // namespace

// The tail at 144: the fall allowance -2.5 (C0200000), then the low bytes of types 2 to 13; 7 halos
// end it at 159. Stones and steel balls have no byte.
TEST_F(Vand_ServerJorv, TheClientUpdateTailCarriesTheFallAllowanceAndTheCounts)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	pxJorv->m_fMaxCapeFallSpeed = -2.5f;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_STONE] = 9;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_STEELBALL] = 9;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG] = 3;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_M80] = 255;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO] = 7;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_GUMMI] = 9;
	Vand_Message_Jorv_ClientUpdate xUpdate{};
	xUpdate.FillIn_Jorv(pxJorv);
	const Bytes aucAll = BytesOf(xUpdate);
	ASSERT_EQ(aucAll.size(), 160u);
	EXPECT_EQ(Bytes(aucAll.begin() + 144, aucAll.end()),
			  (Bytes{0xC0, 0x20, 0x00, 0x00, 3, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 7}));
	EXPECT_EQ(aucAll[159], 7u);
}

// The command's tail: byte 32 the costume, three padding bytes of 0.
TEST_F(Vand_ServerJorv, TheCommandTailIsTheCostumeByte)
{
	JorvCommand xCommand{};
	xCommand.m_bIsJorvman = 1;
	const Bytes aucCommand = BytesOf(xCommand);
	ASSERT_EQ(aucCommand.size(), 36u);
	EXPECT_EQ(Bytes(aucCommand.begin() + 32, aucCommand.end()), (Bytes{1, 0, 0, 0}));
}

// The costume byte is stored, and the command's position taken; a short payload changes nothing.
TEST_F(Vand_ServerJorv, TheCommandStoresTheCostumeByteBeforeThePlayersCommand)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	JorvCommand xCommand{};
	xCommand.m_xPosition.Set(Kelvo_Vector_3(1.0f, 0.0f, 2.0f));
	xCommand.m_bIsJorvman = 1;
	EXPECT_TRUE(Deliver(*pxJorv, JorvCommand::MSG_ID, Payload(xCommand)));
	EXPECT_TRUE(pxJorv->m_bIsJorvman);
	EXPECT_FLOAT_EQ(pxJorv->GetPosition().z, 2.0f);

	xCommand.m_bIsJorvman = 0;
	Bytes aucShort = Payload(xCommand);
	aucShort.resize(32);
	EXPECT_TRUE(Deliver(*pxJorv, JorvCommand::MSG_ID, aucShort)) << "consumed";
	EXPECT_TRUE(pxJorv->m_bIsJorvman) << "a payload without the tail is none";
	EXPECT_TRUE(Deliver(*pxJorv, JorvCommand::MSG_ID, Payload(xCommand)));
	EXPECT_FALSE(pxJorv->m_bIsJorvman);
}

// Pickups add and saturate at 255; a kind past the 29 counts changes nothing; a count that would wrap
// in 32 bits saturates too.
TEST_F(Vand_ServerJorv, AmmunitionPickupsAddUpToTheirCap)
{
	const struct
	{
		u32 m_uStart;
		u32 m_uAdd;
		u32 m_uType;
		u32 m_uExpected;
	} axCases[] = {
		{0, 200, VAND_PROJECTILE_EGG, 200},
		{200, 200, VAND_PROJECTILE_EGG, 255},
		{254, 1, VAND_PROJECTILE_HALO, 255},
		{10, 0xFFFFFFFFu, VAND_PROJECTILE_M80, 255},
		{10, 0xFFFFFFF7u, VAND_PROJECTILE_M80, 255}, // 10 + this wraps to 1 in 32 bits
		{0, 5, VAND_PROJECTILE_GUNBULLET, 5},		 // uncounted kinds keep the stored count too
	};
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(std::to_string(c.m_uStart) + " + " + std::to_string(c.m_uAdd));
		pxJorv->m_auAmmoCounts[c.m_uType] = c.m_uStart;
		pxJorv->AddAmmo(c.m_uAdd, VAND_PROJECTILE(c.m_uType));
		EXPECT_EQ(pxJorv->m_auAmmoCounts[c.m_uType], c.m_uExpected);
	}
	EXPECT_EQ(pxJorv->GetAmmoCount(VAND_PROJECTILE_GUNBULLET), 65535u) << "unlimited to the character";

	// Kinds 29 and beyond name no count: nothing changes anywhere in the character.
	const u32 uBefore = pxJorv->m_auAmmoCounts[28];
	const f32 fFall = pxJorv->m_fMaxCapeFallSpeed;
	for (u32 uType : {29u, 30u, 0xFFFFFFFFu})
		pxJorv->AddAmmo(10, VAND_PROJECTILE(uType));
	EXPECT_EQ(pxJorv->m_auAmmoCounts[28], uBefore);
	EXPECT_EQ(pxJorv->m_fMaxCapeFallSpeed, fFall);
	EXPECT_FALSE(pxJorv->m_bIsJorvman);
}

// A shot of a counted kind spends one; one whose count is already 0 spends nothing and stays 0;
// uncounted kinds and a short payload spend nothing. Every shot is handled by the player's side.
TEST_F(Vand_ServerJorv, EachShotOfACountedKindSpendsOne)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO] = 1;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG] = 3;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_STONE] = 4;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_GUMMI] = 4;
	EXPECT_TRUE(Shoot(*pxJorv, VAND_PROJECTILE_HALO));
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO], 0u);
	EXPECT_TRUE(Shoot(*pxJorv, VAND_PROJECTILE_HALO));
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO], 0u) << "a stale count still shoots, and stays 0";
	EXPECT_TRUE(Shoot(*pxJorv, VAND_PROJECTILE_EGG));
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG], 2u);
	for (u32 uType : {u32(VAND_PROJECTILE_STONE), u32(VAND_PROJECTILE_GUMMI), 29u, 0xFFFFFFFFu})
		EXPECT_TRUE(Shoot(*pxJorv, uType)) << uType;
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_STONE], 4u);
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_GUMMI], 4u);

	EXPECT_TRUE(Deliver(*pxJorv, Vand_Msg_CreateProjectile::MSG_ID, Words({VAND_PROJECTILE_EGG})));
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG], 2u) << "a short shot spends nothing";
}

// The flak hit reaches the client half from the server's GUID, not guaranteed, payload as it came.
TEST_F(Vand_ServerJorv, TheFlakHitIsPassedToTheClientHalf)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv(true);
	EXPECT_TRUE(Deliver(*pxJorv, Jorv_ServerEntityJorv::MSG_FLAK_HIT, Words({42})));
	const auto apxHits = m_pxTwin->Received(Jorv_ServerEntityJorv::MSG_FLAK_HIT);
	ASSERT_EQ(apxHits.size(), 1u);
	EXPECT_EQ(apxHits[0]->m_uFrom, kuServerJorvGuid);
	EXPECT_FALSE(apxHits[0]->m_bGuaranteed);
	EXPECT_EQ(apxHits[0]->m_aucPayload, Words({42}));
}

// Version 1, the player's state, then 29 counts: 255 eggs at index 2 and 3 M80s at index 11. Read
// back whole; the version word is not checked.
TEST_F(Vand_ServerJorv, TheChunkStateHoldsTheTwentyNineCountsAfterThePlayersState)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG] = 255;
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_M80] = 3;
	pxJorv->m_auAmmoCounts[28] = 0x01020304;
	Bytes aucState = StateOf(*pxJorv);
	delete pxJorv;
	ASSERT_GE(aucState.size(), 4u + 29u * 4u);
	EXPECT_EQ(Bytes(aucState.begin(), aucState.begin() + 4), Words({1}));
	Bytes aucExpectedCounts = Words({0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 3});
	for (u32 i = 12; i < 28; ++i)
		aucExpectedCounts.insert(aucExpectedCounts.end(), 4, 0);
	aucExpectedCounts.insert(aucExpectedCounts.end(), {1, 2, 3, 4});
	EXPECT_EQ(Bytes(aucState.end() - 29 * 4, aucState.end()), aucExpectedCounts);

	aucState[3] = 7; // any version reads alike
	Kelvo_BE_Cursor xCursor(aucState.data(), aucState.size());
	auto* pxRead = dynamic_cast<Jorv_ServerEntityJorv*>(Vand_ServerEntity_Player::CreateFromChunkBuffer(kuServerJorvGuid, Jorv_ServerEntityJorv::CLASSIFICATION, xCursor));
	ASSERT_NE(pxRead, nullptr);
	EXPECT_FALSE(xCursor.Failed());
	EXPECT_EQ(xCursor.Remaining(), 0u);
	EXPECT_EQ(pxRead->m_auAmmoCounts[VAND_PROJECTILE_EGG], 255u);
	EXPECT_EQ(pxRead->m_auAmmoCounts[VAND_PROJECTILE_M80], 3u);
	EXPECT_EQ(pxRead->m_auAmmoCounts[28], 0x01020304u);
	delete pxRead;
}

// A record cut anywhere (in the version, the player's state, any count) fails the cursor and takes
// nothing; the entity chunk's factory then refuses the whole record with a load-log line.
TEST_F(Vand_ServerJorv, ACutChunkStateIsRefusedWhole)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG] = 9;
	const Bytes aucState = StateOf(*pxJorv);
	delete pxJorv;
	for (size_t uCut : {size_t(2), size_t(4), size_t(20), aucState.size() - 29 * 4, aucState.size() - 27 * 4 - 1,
						aucState.size() - 4, aucState.size() - 1})
	{
		SCOPED_TRACE(uCut);
		Kelvo_BE_Cursor xCursor(aucState.data(), uCut);
		auto* pxRead = dynamic_cast<Jorv_ServerEntityJorv*>(Vand_ServerEntity_Player::CreateFromChunkBuffer(kuServerJorvGuid, Jorv_ServerEntityJorv::CLASSIFICATION, xCursor));
		EXPECT_TRUE(xCursor.Failed());
		ASSERT_NE(pxRead, nullptr);
		EXPECT_EQ(pxRead->m_auAmmoCounts[VAND_PROJECTILE_EGG], 0u) << "nothing taken";
		delete pxRead;
	}
}

// The line plays when the health falls from above 30 to 30 or below, once, and again only after the
// health was above 30 in some frame; a character at or below 30 from the start never plays it.
TEST_F(Vand_ServerJorv, TheLowHealthLinePlaysOncePerFallToTheThreshold)
{
	Jorv_ServerEntityJorv* pxJorv = MakeJorv();
	typedef Vand_ServerEntity_Player P;
	const struct
	{
		f32 m_fHealth;
		bool m_bPlays;
	} axFrames[] = {{31.0f, false}, {30.0f, true}, {29.0f, false}, {30.0f, false}, {31.0f, false}, {30.0f, true}, {5.0f, false}};
	int iFrame = 0;
	for (const auto& f : axFrames)
	{
		SCOPED_TRACE(iFrame++);
		const bool bCouldPlay = pxJorv->HasPlayerFlag(P::kuDialogueLowHealthCanPlay) || f.m_fHealth > 30.0f;
		pxJorv->m_fHealth = f.m_fHealth;
		pxJorv->Update();
		// A line played is a flag that could play and is now spent.
		EXPECT_EQ(bCouldPlay && !pxJorv->HasPlayerFlag(P::kuDialogueLowHealthCanPlay), f.m_bPlays);
	}
	delete pxJorv;

	Jorv_ServerEntityJorv* pxLow = MakeJorv();
	pxLow->m_fHealth = 20.0f;
	for (int i = 0; i < 3; ++i)
	{
		pxLow->Update();
		EXPECT_FALSE(pxLow->HasPlayerFlag(P::kuDialogueLowHealthCanPlay));
	}
	EXPECT_EQ(pxLow->m_fMaxCapeFallSpeed, -0.0f) << "no updraft anywhere";
}
