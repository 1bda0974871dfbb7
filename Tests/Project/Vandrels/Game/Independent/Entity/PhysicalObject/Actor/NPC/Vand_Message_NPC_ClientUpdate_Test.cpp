// The NPC client update as the client twin reads it: a hand-made 172-byte image whose NPC words sit at
// their offsets, the one-shot animation kept when a later update carries none, the four mob requests
// taken without touching the client's other flag bits, and an update shorter than the record whose
// actor part is read while the NPC fields stay as they were.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

#include <bit>
#include <cstring>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"

namespace
{
constexpr u32 kuNPCUpdateGuid = 4700;

// A big-endian image of the record: bytes written word by word at their offsets.
struct NPCUpdateImage
{
	std::vector<u8> m_aucBytes;
	explicit NPCUpdateImage(size_t uSize) : m_aucBytes(uSize, 0)
	{
		if (uSize < 140)
			return;
		Put(72, 0x02000000u);				 // active
		Put(84, 0xFFFFFFFFu);				 // no dialogue name
		PutF(88, 80.0f);					 // initial health
		Put(108, 0xFFFFFFFFu);				 // no gamescene sequence
		PutF(112, -1.0e30f);				 // its timer unset
		Put(132, 999u);						 // nothing used
	}
	NPCUpdateImage& Put(size_t uOffset, u32 uValue)
	{
		for (int i = 0; i < 4; ++i)
			m_aucBytes[uOffset + i] = u8(uValue >> (24 - 8 * i));
		return *this;
	}
	NPCUpdateImage& PutF(size_t uOffset, f32 fValue) { return Put(uOffset, std::bit_cast<u32>(fValue)); }
};

class Vand_NPCClientUpdate : public Vand_ActorTest
{
};
} // namespace

TEST_F(Vand_NPCClientUpdate, TheClientTakesTheNPCWordsAtTheirOffsets)
{
	NPCUpdateImage xFirst(172);
	xFirst.PutF(28, 55.0f)				// health, the physical object's
		.Put(140, 0x0AD6EC98u)			// flinch sound
		.Put(144, 0x889D1DDBu)			// club
		.Put(148, 0xC97840A1u)			// rock
		.Put(152, 0xB7021AC6u)			// hammer
		.PutF(156, 4.5f)				// seconds in knockdown
		.Put(160, 77u)					// the one-shot animation
		.Put(164, 0xA0000000u | 0x0FFFFFFFu) // attack and wait; the low bits carry nothing
		.Put(168, 0xDEADBEEFu);			// spare word, carries nothing
	ASSERT_TRUE(DeliverClientUpdate(Vand_ClientActor_NPC::CLASSIFICATION, kuNPCUpdateGuid, xFirst.m_aucBytes));
	Vand_ClientActor_NPC* pxNPC = Vand_ClientActor_NPC::FindNPC(kuNPCUpdateGuid);
	ASSERT_NE(pxNPC, nullptr);
	EXPECT_EQ(pxNPC->m_fHealth, 55.0f);
	EXPECT_EQ(pxNPC->m_fInitialHealth, 80.0f);
	EXPECT_EQ(pxNPC->m_uWeapon, 0x889D1DDBu);
	EXPECT_EQ(pxNPC->m_uRangedWeapon, 0xC97840A1u);
	EXPECT_EQ(pxNPC->m_uTool, 0xB7021AC6u);
	EXPECT_EQ(pxNPC->m_fSecondsSpentInKnockdown, 4.5f);
	EXPECT_EQ(pxNPC->m_uAnimToPlay, 77u);
	EXPECT_EQ(pxNPC->m_uNPCFlags, 0xA0000000u) << "only the four request bits are read";

	// The next update carries no animation and other requests: the pending animation stays, the
	// requests are replaced and the client's own low bits kept.
	pxNPC->m_uNPCFlags |= 0x00000001u;
	NPCUpdateImage xNext(172);
	xNext.Put(144, 0x20783002u).Put(164, 0x50000000u);
	ASSERT_TRUE(DeliverClientUpdate(Vand_ClientActor_NPC::CLASSIFICATION, kuNPCUpdateGuid, xNext.m_aucBytes));
	EXPECT_EQ(pxNPC->m_uAnimToPlay, 77u);
	EXPECT_EQ(pxNPC->m_uWeapon, 0x20783002u);
	EXPECT_EQ(pxNPC->m_uRangedWeapon, 0u);
	EXPECT_EQ(pxNPC->m_fSecondsSpentInKnockdown, 0.0f);
	EXPECT_EQ(pxNPC->m_uNPCFlags, 0x50000001u);
}

// An update of the actor's 140 bytes only (or one byte short of the record) gives the actor part;
// the NPC fields are not read from beyond the payload.
TEST_F(Vand_NPCClientUpdate, AShortUpdateLeavesTheNPCFieldsAsTheyWere)
{
	NPCUpdateImage xFirst(172);
	xFirst.Put(144, 0x889D1DDBu).PutF(156, 4.5f).Put(160, 77u).Put(164, 0x80000000u);
	ASSERT_TRUE(DeliverClientUpdate(Vand_ClientActor_NPC::CLASSIFICATION, kuNPCUpdateGuid, xFirst.m_aucBytes));
	Vand_ClientActor_NPC* pxNPC = Vand_ClientActor_NPC::FindNPC(kuNPCUpdateGuid);
	ASSERT_NE(pxNPC, nullptr);
	pxNPC->m_uAnimToPlay = 0;
	for (size_t uSize : {size_t(140), size_t(171)})
	{
		SCOPED_TRACE(uSize);
		// The message layer's pool holds whatever earlier messages left past the short payload.
		Kelvo_Message* pxDirty = Kelvo_Network::CreateMessage(Vand_ClientActor_NPC::MSG_CLIENT_UPDATE, 172, 0, nullptr);
		ASSERT_NE(pxDirty, nullptr);
		std::memset(pxDirty->GetData(), 0x5A, 172);
		Kelvo_Network::DestroyMessage(pxDirty);
		NPCUpdateImage xShort(uSize);
		xShort.PutF(28, 31.0f);
		EXPECT_TRUE(DeliverClientUpdate(Vand_ClientActor_NPC::CLASSIFICATION, kuNPCUpdateGuid, xShort.m_aucBytes));
		EXPECT_EQ(pxNPC->m_fHealth, 31.0f) << "the actor part is read";
		EXPECT_EQ(pxNPC->m_uWeapon, 0x889D1DDBu);
		EXPECT_EQ(pxNPC->m_fSecondsSpentInKnockdown, 4.5f);
		EXPECT_EQ(pxNPC->m_uAnimToPlay, 0u);
		EXPECT_EQ(pxNPC->m_uNPCFlags, 0x80000000u);
	}
}
