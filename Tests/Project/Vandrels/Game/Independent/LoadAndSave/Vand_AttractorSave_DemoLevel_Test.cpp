// The in-game attractor state over the real demo level: the grapple point over the pit (attractor
// 5004) disabled by message 140, an in-game save taken, the level started afresh (the point enabled
// again, as the level's chunk holds it) and the save loaded: the point is disabled again, and Jorv,
// standing before the pit facing it, finds no grapple point, where with the point enabled he finds it.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"

namespace
{
constexpr u32 kuGrapplePoint = 5004;
constexpr u32 kuJorv_AttractorSaveDemoLevel = 2001;

class Vand_AttractorSaveDemoLevel : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Vand_AttractorSaveDemoLevel()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
	}
	~Vand_AttractorSaveDemoLevel() override { EndLevel(); }

	static bool PointEnabled()
	{
		const Kelvo_Attractor_Compiled* pxPoint = Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(kuGrapplePoint);
		return pxPoint && pxPoint->IsEnabled();
	}
	// Message 140 from the server to every client, as an attractor controller sends it: the enabled
	// bit of the grapple point set or cleared.
	static void SendEnable(bool bEnable)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_Attractor_System::MSG_ATTRACTOR_FLAGS,
															 sizeof(Kelvo_Message_AttractorFlags) + 4, 0, nullptr);
		ASSERT_NE(pxMsg, nullptr);
		Kelvo_Message_AttractorFlags* pxHead = pxMsg->GetPayloadToFill<Kelvo_Message_AttractorFlags>();
		pxHead->m_uFlagsToSet = 1;
		pxHead->m_uFlags = bEnable ? 1 : 0;
		pxHead->m_uNumAttractorIDs = 1;
		Kelvo_Endian::Store<u32>(static_cast<u8*>(pxMsg->GetData()) + sizeof(Kelvo_Message_AttractorFlags), kuGrapplePoint);
		pxMsg->To = Kelvo_Network::TO_ALL_CLIENTS;
		pxMsg->From = 999;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// The grapple point Jorv picks standing on the floor 6 m before the pit's near edge, facing it
	// (-Z); 0 for none.
	static u32 GrapplePointChosen()
	{
		auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(Vand_ClientEntity_Player::FindPlayer(kuJorv_AttractorSaveDemoLevel));
		if (!pxJorv)
			return 0xFFFFFFFFu;
		pxJorv->TeleportTo(Kelvo_Vector_3(5.0f, 0.0f, -33.0f), Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1));
		pxJorv->m_xLastGrappleAttractorCachePoint = Kelvo_Vector_3(1e30f, 1e30f, 1e30f);
		pxJorv->UpdateGrappleAttractors();
		return pxJorv->m_uBestGrappleAttractorID;
	}
};
} // namespace

TEST_F(Vand_AttractorSaveDemoLevel, ASaveKeepsTheGrapplePointDisabledAndTheGrappleIsRefused)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	ASSERT_TRUE(PointEnabled());
	EXPECT_EQ(GrapplePointChosen(), kuGrapplePoint) << "the point over the pit, in sight and in range";

	SendEnable(false);
	Frame();
	ASSERT_FALSE(PointEnabled()) << "message 140 reached the clients' attractors";
	Kelvo_StaticSaveBlock xBlock(0x40000);
	Vand_Game_Core::SaveToBlock(&xBlock);
	ASSERT_GT(xBlock.GetSpaceUsed(), Vand_Game_Core::kuEmptySaveBlockSize);

	EndLevel();
	StartLevel();
	ASSERT_TRUE(PointEnabled()) << "a new start reads the level's own flags";
	ASSERT_TRUE(Vand_Game_Core::LoadFromBlock(&xBlock));
	EXPECT_FALSE(PointEnabled()) << "the save's flags";
	EXPECT_EQ(GrapplePointChosen(), 0u) << "the disabled point is not collected";
	EXPECT_EQ("", m_xDisc.LoadLog());

	SendEnable(true);
	Frame();
	EXPECT_EQ(GrapplePointChosen(), kuGrapplePoint);
}
