// The game's start-up halves and its shutdown: their steps in order, and what each leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_StepRecorder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"

namespace
{
// Runs one start-up or shutdown sequence and returns the names of the steps reported through the
// core's step observer, in the order they ran.
std::vector<std::string> RunRecorded(void (*pfnSequence)())
{
	return Test_RecordSteps(Vand_Core::SetStepObserver, pfnSequence);
}

// The sequence test compares each of these lists as a whole, so a step added, dropped, renamed or
// moved in the core has to be changed here too. The parser step must stay in this early half,
// because the late half reads its files through that parser.
const std::vector<std::string> kEarly = {
	"Kelvo_LocalisedText::Initialise",
	"SetProjectSpecificChunkParser",
	"Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity",
	"Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity",
	"Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity",
	"Kelvo_StaticMessage_System::SetMessageFilterCallback",
	"Vand_Core::Platform_EarlyInitialise",
};

// One entry for each step of the late half, since the length is also checked against the core's
// own step table. The two file loads are separate entries, told apart by their path.
const std::vector<std::string> kLate = {
	"Vand_Core::Platform_LateInitialise",
	"Kelvo_Dynamic_Extents::SetExtentsHandler",
	"Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback",
	"Vand_LoadAndSave::Initialise",
	"LoadKelvoFile(Misc\\Goals_en.klvBE)",
	"LoadKelvoFile(Misc\\common.klv)",
	"Vand_ThoughtBubble::SetupStatics",
	"Vand_HUD::Initialise",
	"Vand_HUD_System::Initialise",
	"Vand_PlayerUpgrades::Initialise",
	"Vand_Settings::Initialise",
};

// The network step is listed although neither start-up list has a step that starts the message
// layer: it is reported even when there is nothing to end.
const std::vector<std::string> kShutdown = {
	"Vand_LoadAndSave::Shutdown",
	"Kelvo_Network::Shutdown",
	"Vand_HUD::Shutdown",
	"Vand_HUD_System::Shutdown",
};

// Starts with only a scratch disc and calls the start-up halves itself, unlike the flow tests,
// whose fixture has already brought the game up.
class Vand_Core_StartUp_Test : public ::testing::Test
{
protected:
	// The hooks, counters and save blocks are static, so what one test leaves in them would reach
	// the next test in the same program.
	~Vand_Core_StartUp_Test() override
	{
		SetProjectSpecificChunkParser(nullptr);
		Kelvo_Dynamic_Extents::SetExtentsHandler(nullptr);
		Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback(nullptr);
		Vand_Game_Core::s_fLevelTimer = 0.0f;
		Vand_Game_Core::s_uNumDeaths = 0;
		// Must bear being repeated: tests that ran the core's shutdown have already released the
		// save blocks by now.
		Vand_LoadAndSave::Shutdown();
	}
	Test_Disc m_xDisc;
};

TEST_F(Vand_Core_StartUp_Test, EachSequenceRunsItsStepsInOrder)
{
	// The order matters, as each half builds on the one before. This test writes no files to the
	// disc, so the load steps are reported whether or not their reads succeed.
	EXPECT_EQ(RunRecorded(Vand_Core::EarlyInitialise), kEarly);
	EXPECT_EQ(RunRecorded(Vand_Core::LateInitialise), kLate);
	EXPECT_EQ(RunRecorded(Vand_Core::Shutdown), kShutdown);
	// Filled in by the call below. Comparing it with the list catches a step that is in the table
	// but was not reported.
	u32 uCount = 0;
	EXPECT_NE(Vand_Core::GetSteps(VAND_CORE_SEQUENCE_LATE_INITIALISE, uCount), nullptr);
	EXPECT_EQ(uCount, kLate.size());
}

TEST_F(Vand_Core_StartUp_Test, TheEarlyHalfSetsTheLanguageTheParserTheEntityHooksTheFilterAndTheSeededGenerator)
{
	// Language 3 and seed 12, 34 differ from the values expected below (0, and -1 with 0), so the
	// checks cannot pass on what was there before.
	Kelvo_LocalisedText::Initialise(3);
	Kelvo_Random::s_xSeededGenerator.Seed(12, 34);
	// The fixture's destructor does not reset these three hooks, so the test keeps their old
	// values and puts them back itself.
	const auto pfnDelivery = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
	const auto pfnTeleport = Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity;
	const auto pfnAttract = Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity;
	Vand_Core::EarlyInitialise();
	EXPECT_EQ(Kelvo_LocalisedText::GetCurrentLanguage(), 0u);
	EXPECT_EQ(Kelvo_ChunkLoading_System::GetProjectSpecificChunkParser(), &Vand_ChunkLoading_System::ParseChunk);
	EXPECT_EQ(Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity,
			  &Vand_Entity_System::DeliverMessageToMetaGUID);
	EXPECT_EQ(Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity, &Vand_Entity_System::TeleportServerEntity);
	EXPECT_EQ(Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity,
			  &Vand_Entity_System::SendAttractionPulseToMetaGUID);
	// Reached even when a check above fails, because EXPECT goes on where ASSERT would return and
	// leave the game's hooks installed.
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = pfnDelivery;
	Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity = pfnTeleport;
	Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity = pfnAttract;
	// The game's filter holds back a message for two players while one plays.
	Kelvo_StaticMessage xTwoPlayers;
	xTwoPlayers.m_fProbability = 1.0f;
	xTwoPlayers.m_uFlags = 0x10000;
	Vand_Settings::SetNumberOfLocalPlayers(1);
	EXPECT_FALSE(Kelvo_StaticMessage_System::ShouldSendMessage(&xTwoPlayers));
	// The same message passes once the filter is gone, which shows that the filter refused it and
	// not the message's own settings. This also keeps the filter from outliving the test.
	Kelvo_StaticMessage_System::SetMessageFilterCallback(nullptr);
	EXPECT_TRUE(Kelvo_StaticMessage_System::ShouldSendMessage(&xTwoPlayers));
	EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.m_xGenerator.m_iHigh, -1);
	EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.m_xGenerator.m_iLow, 0);
}

// The common data is read through the game's parser, installed by the early half: a "stat" chunk in
// "Misc\common.klv" reaches the game core. The goals file is read first.
TEST_F(Vand_Core_StartUp_Test, TheLateHalfInstallsThePhysicsHooksAndReadsTheCommonData)
{
	// Only the common file is written. The goals file stays missing on purpose, so the load log
	// must hold exactly one failure, and the late half must carry on past it to read this one.
	Tool_ChunkWriter xCommon;
	Tool_GameChunkWriter::WriteGameStats(xCommon, 4.0f, 1);
	m_xDisc.Write("Misc/common.klv", xCommon.Terminator().Data());
	Kelvo_Random::s_xSeededGenerator.Seed(12, 34);
	// Values the late half has to overwrite: the glide level goes from 2 to 1 and the last level
	// from 4 to 999.
	Vand_PlayerUpgrades::m_uJorvGlideLevel = 2;
	Vand_Settings::s_axPlayerProfile[0].m_uLastLevel = 4;
	Vand_Core::EarlyInitialise();
	// Seeded again because the early half has just set the generator; without this, the -1 and 0
	// below could be left from there and would prove nothing about the late half.
	Kelvo_Random::s_xSeededGenerator.Seed(12, 34);
	Vand_Core::LateInitialise();

	EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.m_xGenerator.m_iHigh, -1);
	EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.m_xGenerator.m_iLow, 0);
	EXPECT_EQ(Kelvo_Dynamic_Extents::s_pfnProjectHandler, &Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
	// The ignore-flags callback is checked by its effect on a real body, which has to be created
	// after the late half has installed it.
	Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxBody->GetFlagsOfPolysToIgnore(), 0x6104);
	Kelvo_Physics_Object::Destroy(pxBody);
	// ASSERT, because the lines below read through the block and a null pointer would crash the
	// whole test program.
	ASSERT_NE(Vand_LoadAndSave::s_pxMainSaveBlock, nullptr);
	ASSERT_NE(Vand_LoadAndSave::s_pxMidLevelSaveBlock, nullptr);
	EXPECT_EQ(Vand_LoadAndSave::s_pxMainSaveBlock->GetSpaceUsed(), 24u) << "an empty save";
	EXPECT_EQ(Vand_LoadAndSave::s_pxMainSaveBlock->GetSize(), 0x40000u);
	// The 4.0 written into the stat chunk above. It arrives only if the early half's parser was in
	// place when the common file was read, and no later step resets it.
	EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, 4.0f);
	EXPECT_EQ(m_xDisc.LoadLog(), "failed to load Misc\\Goals_en.klvBE\n");
	EXPECT_EQ(Vand_PlayerUpgrades::m_xFlags.m_uAllFlags, 0x9D800000u);
	EXPECT_EQ(Vand_PlayerUpgrades::m_uJorvGlideLevel, 1u);
	EXPECT_EQ(Vand_Settings::s_axPlayerProfile[0].m_uLastLevel, 999u);

	// Remembered before the second call, so that a block allocated anew would show as a different
	// pointer.
	Kelvo_StaticSaveBlock* pxMain = Vand_LoadAndSave::s_pxMainSaveBlock;
	Vand_LoadAndSave::Initialise();
	EXPECT_EQ(Vand_LoadAndSave::s_pxMainSaveBlock, pxMain) << "a block that exists is kept";
}

// The message layer ends with the game only while it runs.
TEST_F(Vand_Core_StartUp_Test, ShutdownEndsTheMessageLayerOnlyWhileItRuns)
{
	// Creates the save blocks first; otherwise the null checks below would hold without the
	// shutdown having released anything.
	Vand_LoadAndSave::Initialise();
	Kelvo_Network::Initialise(false, true, Vand_Server::MessageHandler, Vand_Client::MessageHandler, 2, 2, 1, nullptr);
	Vand_Core::Shutdown();
	EXPECT_FALSE(Kelvo_Network::IsInitialised());
	EXPECT_EQ(Vand_LoadAndSave::s_pxMainSaveBlock, nullptr);
	EXPECT_EQ(Vand_LoadAndSave::s_pxMidLevelSaveBlock, nullptr);
	// The second call finds the message layer stopped and the save blocks gone, and has to get
	// through its steps all the same.
	Vand_Core::Shutdown();
	EXPECT_FALSE(Kelvo_Network::IsInitialised());
}
} // namespace
