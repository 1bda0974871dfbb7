// The beam texture file missing or empty, named in the load log. The beam pool: refusals, identifiers, removal by swap, ageing by the frame's time or by the time
// slices given, the rendered-once hold, the ends moving, and message 112 with its template copied.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_BeamWriter.h"

namespace
{
typedef Kelvo_Beam_System B;
typedef Kelvo_Vector_3 V_BeamSystem;

class Kelvo_Beam_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		B::Reset();
		m_xTemplate.iTileHandle = 0;
		m_xTemplate.fDecayRate = 0.5f;
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		B::Reset();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
	}
	Kelvo_Beam* Make(f32 x = 0.0f) { return B::CreateBeam(V_BeamSystem(x, 0, 0), V_BeamSystem(x, 0, 4), m_xTemplate); }
	static std::vector<u32> LiveIDs()
	{
		std::vector<u32> auIDs;
		for (u32 i = 0; i < B::GetNumberOfActiveBeams(); ++i)
			auIDs.push_back(B::GetActiveBeam(i)->m_uID);
		return auIDs;
	}

	Kelvo_Beam_Template m_xTemplate;
	f32 m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
};
} // namespace

TEST_F(Kelvo_Beam_SystemTest, RefusalsIdentifiersAndTheSwap)
{
	Kelvo_Beam_Template xUntiled = m_xTemplate;
	xUntiled.iTileHandle = -1;
	EXPECT_EQ(B::CreateBeam(V_BeamSystem(0, 0, 0), V_BeamSystem(1, 0, 0), xUntiled), nullptr) << "an unknown tile";
	EXPECT_EQ(B::CreateBeam(V_BeamSystem(1, 2, 3), V_BeamSystem(1, 2, 3.0009f), m_xTemplate), nullptr) << "points closer than 0.001";

	Kelvo_Beam* pxFirst = Make();
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_EQ(pxFirst->m_uID, 1u);
	EXPECT_EQ(pxFirst->m_fLength, 4.0f);
	EXPECT_EQ(pxFirst->m_xDirection, V_BeamSystem(0, 0, 1));
	EXPECT_EQ(pxFirst->CalcCurFarPos(), V_BeamSystem(0, 0, 4));
	EXPECT_EQ(pxFirst->m_fDecayRate, 0.5f);
	EXPECT_EQ(pxFirst->m_fTimesliceOverride, -1.0f);
	EXPECT_EQ(pxFirst->m_eTranslucencyMode, KELVO_TRANSLUCENCY_GLOWING);
	Make();
	Make();
	B::DeallocateBeam(1);
	EXPECT_EQ(LiveIDs(), (std::vector<u32>{3, 2})) << "the last live beam takes the removed one's place";
	B::DeallocateBeam(0);
	B::DeallocateBeam(99);
	EXPECT_EQ(B::GetNumberOfActiveBeams(), 2u);
	EXPECT_EQ(B::GetBeamByID(0), nullptr);
	EXPECT_EQ(B::GetBeamByID(1), nullptr);

	for (u32 i = 2; i < B::kuMaxBeams; ++i)
		ASSERT_NE(Make(), nullptr) << i;
	EXPECT_EQ(Make(), nullptr) << "the 65th";
	Kelvo_Beam* pxDying = B::GetBeamByID(40);
	pxDying->m_fDecayRate = 100.0f;
	B::Update();
	EXPECT_EQ(B::GetBeamByID(40), nullptr) << "its life ran out";
	EXPECT_EQ(B::GetNumberOfActiveBeams(), 63u);
	EXPECT_EQ(Make(), pxDying) << "the next takes the record it left";

	B::Reset();
	EXPECT_EQ(B::GetNumberOfActiveBeams(), 0u);
	EXPECT_EQ(Make()->m_uID, 1u) << "identifiers restart at a reset";
}

TEST_F(Kelvo_Beam_SystemTest, AgeingByTheFrameOrByTheSlicesGiven)
{
	m_xTemplate.fInitialRadius = 1.0f;
	m_xTemplate.fEndRadius = 0.0f;
	m_xTemplate.fNearSpeed = 10.0f;
	m_xTemplate.fFarSpeed = 2.0f;
	m_xTemplate.xEndNearColour.m_afChannels[0] = 0.0f;
	Kelvo_Beam* pxBeam = Make();
	pxBeam->m_fNearAlphaScale = 0.5f;
	B::Update(); // the frame's 0.1 s
	EXPECT_FLOAT_EQ(pxBeam->m_fLifeTime, 0.95f);
	EXPECT_FLOAT_EQ(pxBeam->m_xNearPosition.z, 1.0f) << "the near end moved 10 x 0.1 along the beam";
	EXPECT_FLOAT_EQ(pxBeam->m_fLength, 4.0f + 0.2f - 1.0f);
	f32 fNear = 0.0f, fFar = 0.0f;
	pxBeam->CalcCurRadii(fNear, fFar);
	EXPECT_FLOAT_EQ(fNear, 0.95f);
	Kelvo_RGBA xNear, xFar;
	pxBeam->CalcCurColours(xNear, xFar);
	EXPECT_FLOAT_EQ(xNear.m_fR, 0.95f);
	EXPECT_FLOAT_EQ(xNear.m_fA, 0.5f);
	EXPECT_FLOAT_EQ(xFar.m_fR, 1.0f);

	// Two slices of 0.1 before one update age it by 0.2; a slice of 0 freezes it for one update.
	B::SetTimesliceForBeam(pxBeam->m_uID, 0.1f);
	B::SetTimesliceForBeam(pxBeam->m_uID, 0.1f);
	B::Update();
	EXPECT_FLOAT_EQ(pxBeam->m_fLifeTime, 0.85f);
	B::SetTimesliceForBeam(pxBeam->m_uID, 0.0f);
	B::Update();
	EXPECT_FLOAT_EQ(pxBeam->m_fLifeTime, 0.85f);
	EXPECT_EQ(pxBeam->m_fTimesliceOverride, -1.0f);
	B::SetTimesliceForBeam(0, 5.0f); // nothing

	// Held until drawn once.
	pxBeam->m_uBeamFlags |= Kelvo_Beam::kuDontUpdateUntilRenderedOnce;
	B::Update();
	EXPECT_FLOAT_EQ(pxBeam->m_fLifeTime, 0.85f);

	// The ends run on: the length goes negative and the beam lives on until its life is out.
	pxBeam->m_uBeamFlags = 0;
	Kelvo_Timers::s_fGameTime = 0.5f;
	B::Update();
	EXPECT_LT(pxBeam->m_fLength, 0.0f);
	B::Update();
	B::Update();
	EXPECT_NEAR(pxBeam->m_fLifeTime, 0.1f, 1e-5f);
	EXPECT_EQ(B::GetNumberOfActiveBeams(), 1u) << "drawn on with its far end behind its near end";
	B::Update();
	EXPECT_EQ(B::GetNumberOfActiveBeams(), 0u) << "dead once its life reaches 0";
}

TEST_F(Kelvo_Beam_SystemTest, Message112CopiesItsTemplate)
{
	Tool_BeamTemplate xTemplate;
	xTemplate.m_fInitialRadius = 0.25f;
	xTemplate.m_fDecayRate = 0.5f;
	xTemplate.m_uTileHash = 0xABCD;
	xTemplate.m_iTileHandle = 2;
	xTemplate.m_aafColours[3][1] = 0.75f;
	std::vector<u8> xPayload = Tool_BeamWriter::Message112({1, 2, 3}, {1, 2, 8}, xTemplate, 0.0f);
	ASSERT_EQ(xPayload.size(), B::kuMessageBytes);
	Kelvo_Message xMsg{};
	xMsg.m_usMsgID = B::kusBeamMessage;
	xMsg.m_pData = xPayload.data();
	xMsg.m_uDataSize = u32(xPayload.size());
	B::HandleMessage(&xMsg);
	ASSERT_EQ(B::GetNumberOfActiveBeams(), 1u);
	Kelvo_Beam* pxBeam = B::GetBeamByID(1);
	ASSERT_NE(pxBeam, nullptr);
	EXPECT_EQ(pxBeam->m_xNearPosition, V_BeamSystem(1, 2, 3));
	EXPECT_EQ(pxBeam->m_fLength, 5.0f);
	EXPECT_EQ(pxBeam->m_fDecayRate, 0.5f) << "0 keeps the template's rate";
	std::fill(xPayload.begin(), xPayload.end(), u8(0xEE)); // the payload goes back to its pool
	EXPECT_EQ(pxBeam->m_pxTemplate->fInitialRadius, 0.25f);
	EXPECT_EQ(pxBeam->m_pxTemplate->uTileHashID, 0xABCDu);
	EXPECT_EQ(pxBeam->m_pxTemplate->iTileHandle, 2);
	EXPECT_EQ(pxBeam->m_pxTemplate->xEndFarColour.m_afChannels[1], 0.75f);

	// A second beam keeps its own copy; the payload's rate above 0 replaces the template's.
	xPayload = Tool_BeamWriter::Message112({0, 0, 0}, {0, 1, 0}, xTemplate, 4.0f);
	xMsg.m_pData = xPayload.data();
	B::HandleMessage(&xMsg);
	ASSERT_EQ(B::GetNumberOfActiveBeams(), 2u);
	EXPECT_EQ(B::GetBeamByID(2)->m_fDecayRate, 4.0f);
	EXPECT_NE(B::GetBeamByID(2)->m_pxTemplate, pxBeam->m_pxTemplate);

	// A payload too short, an untiled template or another message: no beam.
	xMsg.m_uDataSize = B::kuMessageBytes - 1;
	B::HandleMessage(&xMsg);
	xTemplate.m_iTileHandle = -1;
	xPayload = Tool_BeamWriter::Message112({0, 0, 0}, {0, 1, 0}, xTemplate, 4.0f);
	xMsg.m_pData = xPayload.data();
	xMsg.m_uDataSize = B::kuMessageBytes;
	B::HandleMessage(&xMsg);
	xMsg.m_usMsgID = 111;
	B::HandleMessage(&xMsg);
	EXPECT_EQ(B::GetNumberOfActiveBeams(), 2u);
}

// Beams then draw untextured; the load log says which file and why.
TEST(Kelvo_Beam_System, AMissingOrEmptyBeamTextureFileLeavesALine)
{
	for (bool bEmpty : {false, true})
	{
		Test_Disc xDisc;
		if (bEmpty)
			xDisc.Write("graphics/beams.klvBE", {});
		B::Initialise();
		EXPECT_TRUE(xDisc.LastLogLineHas("graphics\\beams.klvBE: beam textures not loaded", {"missing or empty"})) << bEmpty;
		EXPECT_EQ(B::s_iTiledTextureTextureID, -1);
		B::Shutdown();
	}
}
