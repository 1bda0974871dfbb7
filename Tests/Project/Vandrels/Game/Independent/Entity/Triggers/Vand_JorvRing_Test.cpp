// Flight rings over the real loader and the game's factory rows for 0x8027: the record of both twins,
// the flight test of the second character's way (the 0.5 m offset, the 3 m hoop, the plane and its
// 15 m reach), scoring and missing through the trigger's update, Reset, and activation passed on to
// the client twin.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tools/Lib/Tool_GameTriggerWriter.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"

namespace
{
typedef Tool_GameTriggerWriter W_JorvRing;
typedef std::vector<u8> Bytes;
typedef Vand_ServerEntity_JorvRing Ring;
typedef Kelvo_Vector_3 V;

constexpr u32 kuJorv_JorvRing = 1000;

// A ring at the centre, facing along Z (version 0), scoring 25: trigger block 0, untrigger block 1.
W_JorvRing::JorvRing Record(const V& xCentre, bool bActive = true, u32 uVersion = 0)
{
	W_JorvRing::JorvRing xRing;
	xRing.m_uVersion = uVersion;
	xRing.m_xHead.m_bActive = bActive;
	xRing.m_xHead.m_ausBlocks[2] = 0;
	xRing.m_xHead.m_ausBlocks[4] = 1;
	xRing.m_afPosition[0] = xCentre.x;
	xRing.m_afPosition[1] = xCentre.y;
	xRing.m_afPosition[2] = xCentre.z;
	xRing.m_iScore = 25;
	return xRing;
}

class Vand_JorvRing : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		m_pxJorv = new Vand_ServerEntity_Jorv(kuJorv_JorvRing); // the entity system's from here on
		m_pxJorv->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		m_pxJorv->m_uOwnerGUID = kuJorv_JorvRing;
		Vand_Score_System::Initialise();
	}
	void TearDown() override
	{
		Vand_Score_System::Initialise();
		Vand_GameObjectLevelTest::TearDown();
	}
	// He flies from one reported place to the other, and the ring tests the way.
	void Fly(Ring& rxRing, const V& xFrom, const V& xTo)
	{
		m_pxJorv->m_xPrevPositionForJorvRing = xFrom;
		m_pxJorv->SetPosition(xTo);
		rxRing.TestActor(m_pxJorv);
	}
	Vand_ServerEntity_Jorv* m_pxJorv = nullptr;
};
} // namespace

// Each case its own ring at (0, -2, 20), facing along Z; he is tested 0.5 m above his reported place.
TEST_F(Vand_JorvRing, TheFlightTestScoresWithinTheHoopAndClosesOnAMiss)
{
	enum OUTCOME
	{
		NOTHING,
		SCORED,
		MISSED
	};
	const V c(0, -2, 20);
	const f32 y = c.y + 0.5f; // the reported height tested at the centre's (up is -Y)
	const struct
	{
		const char* m_szCase;
		V m_xFrom, m_xTo;
		OUTCOME m_eOutcome;
	} axCases[] = {
		{"through 2.9 m from the centre", V(2.9f, y, 19), V(2.9f, y, 21), SCORED},
		{"through 3.1 m from the centre", V(3.1f, y, 19), V(3.1f, y, 21), MISSED},
		{"the other way", V(0, y, 22), V(0, y, 18), SCORED},
		{"reported 3.2 m below the centre, tested 2.7 m", V(0, c.y + 3.2f, 19), V(0, c.y + 3.2f, 21), SCORED},
		{"reported 2.7 m above the centre, tested 3.2 m", V(0, c.y - 2.7f, 19), V(0, c.y - 2.7f, 21), MISSED},
		{"onto the plane", V(1, y, 19), V(1, y, 20), SCORED},
		{"staying in the plane", V(1, y, 20), V(2, y, 20), NOTHING},
		{"on one side", V(0, y, 18), V(0, y, 19.9f), NOTHING},
		{"across, but more than 15 m beyond now", V(0, y, 19), V(0, y, 35.5f), NOTHING},
		{"across, ending 14.5 m beyond", V(0, y, 19), V(0, y, 34.5f), SCORED},
		{"across diagonally, crossing 2.5 m off", V(-1, y, 19), V(6, y, 21), SCORED},
	};
	std::vector<Entity> axEntities;
	for (u32 i = 0; i < std::size(axCases); ++i)
		axEntities.push_back({700 + i, Ring::CLASSIFICATION, W_JorvRing::JorvRingRecord(Record(c))});
	ASSERT_TRUE(Load(axEntities));
	for (u32 i = 0; i < std::size(axCases); ++i)
	{
		const auto& rxCase = axCases[i];
		SCOPED_TRACE(rxCase.m_szCase);
		Ring* pxRing = Ring::s_xList.Find(700 + i);
		ASSERT_NE(pxRing, nullptr);
		EXPECT_EQ(pxRing->GetNormal(), V(0, 0, 1));
		g_axEntityTestLog.clear();
		Fly(*pxRing, rxCase.m_xFrom, rxCase.m_xTo);
		EXPECT_EQ(pxRing->m_uLastActorToTrigger, rxCase.m_eOutcome == SCORED ? kuJorv_JorvRing : Kelvo_Entity::NO_GUID);
		EXPECT_EQ(pxRing->m_bAlreadyTriggered, rxCase.m_eOutcome == MISSED);
		EXPECT_EQ(Fired(), rxCase.m_eOutcome == MISSED ? std::vector<u16>{1} : std::vector<u16>{});
	}
}

// A ring he flew through scores at its next update, once; one missed never scores, even through its
// centre, until Reset opens it again.
TEST_F(Vand_JorvRing, AScoredRingFiresAtItsUpdateAndResetOpensIt)
{
	ASSERT_TRUE(Load({{710, Ring::CLASSIFICATION, W_JorvRing::JorvRingRecord(Record(V(0, 0, 10)))},
					  {711, Ring::CLASSIFICATION, W_JorvRing::JorvRingRecord(Record(V(0, 0, 30)))}}));
	Ring* pxScored = Ring::s_xList.Find(710);
	Ring* pxMissed = Ring::s_xList.Find(711);
	ASSERT_NE(pxScored, nullptr);
	ASSERT_NE(pxMissed, nullptr);
	ASSERT_TRUE(Updates(*pxScored));
	Fly(*pxScored, V(0, 0.5f, 9), V(0, 0.5f, 11));
	Fly(*pxMissed, V(5, 0.5f, 29), V(5, 0.5f, 31));
	g_axEntityTestLog.clear();
	Frame();
	Frame();
	EXPECT_EQ(Fired(), std::vector<u16>{0});
	EXPECT_TRUE(pxScored->m_bAlreadyTriggered);
	EXPECT_EQ(Vand_Score_System::GetScoreForActivePlayer(), 25);
	Fly(*pxMissed, V(0, 0.5f, 29), V(0, 0.5f, 31));
	Fly(*pxScored, V(0, 0.5f, 9), V(0, 0.5f, 11));
	Frame();
	EXPECT_EQ(Vand_Score_System::GetScoreForActivePlayer(), 25) << "both closed";
	pxMissed->Reset();
	EXPECT_FALSE(pxMissed->IsTriggered());
	Fly(*pxMissed, V(0, 0.5f, 29), V(0, 0.5f, 31));
	Frame();
	EXPECT_EQ(Vand_Score_System::GetScoreForActivePlayer(), 50);
}

// Version 1 carries the orientation, on both twins; the record cut short is refused on both sides.
// An inactive ring tests nothing; activation starts its updates and reaches the client twin, which
// shows the ring's effect at its place until deactivation takes both away; a second activation
// changes nothing and is still answered.
TEST_F(Vand_JorvRing, RecordsAndActivationReachBothTwins)
{
	Kelvo_PFX_System::Initialise();
	// The ring's effect: one looping emitter of a particle.
	typedef Tool_ParticleTemplateWriter TW;
	Tool_ChunkWriter xTemplates;
	TW::Particle xParticle;
	xParticle.m_xName = "ring_particle";
	TW::Source xSource;
	xSource.m_xName = "ring_source";
	xSource.m_uParticleTemplateHash = Kelvo_GetHashID("ring_particle");
	xSource.m_uFlags = 0x02000000u; // looping
	TW::Effect xEffect;
	xEffect.m_xName = "jwing_ring_01_E";
	xEffect.m_axEmitters.resize(1);
	xEffect.m_axEmitters[0].m_uTemplate = Kelvo_GetHashID("ring_source");
	xEffect.m_uFlags = 0x40000000u; // looping
	for (const Bytes& rxChunk : {TW::ParticleChunk(Kelvo_GetHashID("ring_particle"), xParticle),
								 TW::SourceChunk(Kelvo_GetHashID("ring_source"), xSource),
								 TW::EffectChunk(Vand_ClientEntity_JorvRing::uJORV_RING_PFX_TEMPLATE, xEffect)})
		xTemplates.Bytes(rxChunk.data(), u32(rxChunk.size()));
	m_xWorld.LoadBytes(xTemplates.EndID().Data()); // the template alone: no world yet
	ASSERT_NE(Kelvo_PFX_System::GetEffectTempByHash(Vand_ClientEntity_JorvRing::uJORV_RING_PFX_TEMPLATE), nullptr);
	W_JorvRing::JorvRing xTurned = Record(V(4, 0, 0), false, 1);
	const f32 afTurned[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0}; // its normal along +X
	std::copy(std::begin(afTurned), std::end(afTurned), xTurned.m_afOrientation);
	const Bytes aucWhole = W_JorvRing::JorvRingRecord(xTurned);
	ASSERT_TRUE(Load({{720, Ring::CLASSIFICATION, aucWhole},
					  {721, Ring::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.end() - 4)}}));
	Ring* pxRing = Ring::s_xList.Find(720);
	Vand_ClientEntity_JorvRing* pxClient = Vand_ClientEntity_JorvRing::s_xList.Find(720);
	ASSERT_NE(pxRing, nullptr);
	ASSERT_NE(pxClient, nullptr);
	EXPECT_EQ(pxRing->GetNormal(), V(1, 0, 0));
	EXPECT_EQ(pxRing->m_iScore, 25);
	EXPECT_EQ(pxClient->m_xPosition, V(4, 0, 0));
	EXPECT_EQ(pxClient->m_xOrientation.e13, 1.0f);
	EXPECT_EQ(pxClient->m_xOrientation.e31, -1.0f);
	EXPECT_EQ(Ring::s_xList.Find(721), nullptr);
	EXPECT_EQ(Vand_ClientEntity_JorvRing::s_xList.Find(721), nullptr);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 721, classification 0x8027 refused"), std::string::npos);

	EXPECT_FALSE(Updates(*pxRing));
	Fly(*pxRing, V(3, 0.5f, 0), V(5, 0.5f, 0));
	EXPECT_EQ(pxRing->m_uLastActorToTrigger, Kelvo_Entity::NO_GUID) << "inactive";
	Frame();
	EXPECT_TRUE(pxClient->m_bInitialised);
	EXPECT_FALSE(pxClient->IsActive());

	SendTo(720, Kelvo_ServerEntity_Activatable::MSG_ACTIVATE);
	Frame();
	EXPECT_TRUE(pxRing->IsActive());
	EXPECT_TRUE(Updates(*pxRing));
	EXPECT_TRUE(pxClient->IsActive());
	ASSERT_NE(pxClient->m_uPFXEffectID, 0u);
	ASSERT_EQ(Kelvo_PFX_System::s_xHandler.m_uNumEffects, 1u);
	const auto* pxEffect = static_cast<const Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.m_ppxEffects[0]);
	EXPECT_EQ(pxEffect->m_pxTemplate, Kelvo_PFX_System::GetEffectTempByHash(Vand_ClientEntity_JorvRing::uJORV_RING_PFX_TEMPLATE));
	EXPECT_EQ(pxEffect->m_xPosition, V(4, 0, 0));
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_Activatable::MSG_ACTIVATE, 0, 0, nullptr);
	EXPECT_TRUE(pxRing->HandleMessage(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
	Fly(*pxRing, V(3, 0.5f, 0), V(5, 0.5f, 0));
	EXPECT_EQ(pxRing->m_uLastActorToTrigger, kuJorv_JorvRing);

	SendTo(720, Kelvo_ServerEntity_Activatable::MSG_DEACTIVATE);
	Frame();
	EXPECT_FALSE(pxRing->IsActive());
	EXPECT_FALSE(Updates(*pxRing));
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_EQ(pxClient->m_uPFXEffectID, 0u);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	Kelvo_PFX_System::Shutdown();

	// The save stream carries version 1 and reads back whole.
	Kelvo_Chunk_Memory_Stream xSave(128);
	pxRing->WriteToChunkStream(xSave);
	Ring xCopy(900);
	Kelvo_Chunk_Memory_Stream xLoad(xSave.GetBuffer(), xSave.GetPosition());
	xCopy.ReadFromChunkStream(xLoad);
	EXPECT_FALSE(xLoad.HasReadFailed());
	EXPECT_EQ(xLoad.GetPosition(), xSave.GetPosition());
	EXPECT_EQ(xCopy.GetNormal(), V(1, 0, 0));
	EXPECT_EQ(xCopy.m_xPosition, V(4, 0, 0));
	EXPECT_EQ(xCopy.m_iScore, 25);
}
