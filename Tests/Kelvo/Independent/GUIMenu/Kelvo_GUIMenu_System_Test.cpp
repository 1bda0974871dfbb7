// The menu update's first steps: the notification drain (records for the game to its callback, or to
// the player entity as message 134, or nowhere), the menu input word read from the menu control map
// while it is pushed, and the platform's text input that ends at the next update.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"

#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Tests/Kelvo/Independent/Network/Kelvo_NetworkTest.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RemoteInput.h"

extern bool g_bDoingTextInput;

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_GUIMenu_MessagePump Pump;

std::vector<Kelvo_Message_GUIMenu_Notify> g_axReceived;

void Record(const Kelvo_Message_GUIMenu_Notify* pxNotify) { g_axReceived.push_back(*pxNotify); }

// Posts a second record for the game while the first is being delivered.
void RecordAndPostAgain(const Kelvo_Message_GUIMenu_Notify* pxNotify)
{
	Record(pxNotify);
	if (pxNotify->uData == 1)
		Pump::PostMessage(0xFFFFFFFF, pxNotify->uFromID, 3, 2001, 2);
}

// The menu system started on a scratch disc (no audio file on it), with nothing received yet.
class Kelvo_GUIMenu_SystemTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_SystemTest()
	{
		GUI::Initialise();
		g_axReceived.clear();
	}
	~Kelvo_GUIMenu_SystemTest() override { GUI::Shutdown(); }

	Test_Disc m_xDisc;
};
} // namespace

TEST_F(Kelvo_GUIMenu_SystemTest, RecordsForTheGameReachTheCallbackAndThoseItsHandlerPostsInTheSameDrain)
{
	GUI::RegisterExternalMessageCallback(RecordAndPostAgain);
	Pump::PostMessage(0xFFFFFFFF, 0xB077, 3, 2001, 1);
	Pump::PostMessage(0x1234, 0, 7, 0, 0); // for a page: none is listed
	GUI::Update();
	ASSERT_EQ(g_axReceived.size(), 2u);
	EXPECT_EQ(g_axReceived[0].uFromID, 0xB077u);
	EXPECT_EQ(g_axReceived[0].uActionType, 3u);
	EXPECT_EQ(g_axReceived[1].uData, 2u);
	EXPECT_EQ(Pump::GetNextMessage(), nullptr);
	GUI::Update();
	EXPECT_EQ(g_axReceived.size(), 2u);
}

TEST_F(Kelvo_GUIMenu_SystemTest, WithoutCallbackOrMessageLayerRecordsForTheGameAreDropped)
{
	ASSERT_FALSE(Kelvo_Network::IsInitialised());
	Pump::PostMessage(0xFFFFFFFF, 5, 3, 2001, 1);
	GUI::Update();
	EXPECT_EQ(Pump::m_uMessageIndexCanPostTo, 0u);
}

TEST_F(Kelvo_GUIMenu_SystemTest, ClearingForgetsTheCallbackAndShutdownRefusesPosts)
{
	GUI::RegisterExternalMessageCallback(Record);
	GUI::ClearLocalVariables();
	EXPECT_EQ(GUI::s_pfMessageCallback, nullptr);
	GUI::Shutdown();
	EXPECT_FALSE(Pump::PostMessage(0xFFFFFFFF, 5, 3, 2001, 1));
	GUI::Initialise();
	EXPECT_TRUE(Pump::PostMessage(0xFFFFFFFF, 5, 3, 2001, 1));
}

// Without a callback a record for the game goes to this client's player as message 134, its payload
// the record's five words big-endian.
class Kelvo_GUIMenu_SystemNetworkTest : public Kelvo_NetworkTest
{
protected:
	void SetUp() override
	{
		Kelvo_NetworkTest::SetUp();
		GUI::Initialise();
	}
	void TearDown() override
	{
		GUI::Shutdown();
		Kelvo_NetworkTest::TearDown();
	}
	Test_Disc m_xDisc;
};

class Kelvo_GUIMenu_TestPlayer : public Kelvo_NetworkTest_Player
{
public:
	using Kelvo_NetworkTest_Player::Kelvo_NetworkTest_Player;
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
		m_aucPayload.assign(pucData, pucData + pxMsg->GetDataSize());
		return Kelvo_NetworkTest_Player::HandleMessage(pxMsg);
	}
	std::vector<u8> m_aucPayload;
};

TEST_F(Kelvo_GUIMenu_SystemNetworkTest, WithoutCallbackRecordsForTheGameGoToThePlayerAsMessage134)
{
	Kelvo_GUIMenu_TestPlayer xPlayer(Kelvo_Network::GetClientID());
	Pump::PostMessage(0xFFFFFFFF, 0x01020304, 3, 2001, 9);
	GUI::Update();
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 1u);
	EXPECT_EQ(g_axNetworkTestDeliveries[0].m_usMsgID, 134);
	EXPECT_EQ(g_axNetworkTestDeliveries[0].m_uPlayer, Kelvo_Network::GetClientID());
	EXPECT_EQ(g_axNetworkTestDeliveries[0].m_uFrom, Kelvo_Network::GetClientID());
	const std::vector<u8> aucExpected = {0, 0, 0, 3, 0, 0, 0x07, 0xD1, 0xFF, 0xFF, 0xFF, 0xFF,
										 1, 2, 3, 4, 0, 0, 0,	 9};
	EXPECT_EQ(xPlayer.m_aucPayload, aucExpected);
}

// The word frame by frame with the map pushed as a focused page pushes it: presses report once,
// holds every frame; button 1 also opens the debug-variable menu. Not pushed, the map reads nothing.
TEST_F(Kelvo_GUIMenu_SystemTest, InputWordFollowsTheRemoteWhileTheMenuMapIsPushed)
{
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_CommandConsole::LateInitialise();
	{
		Test_RemoteInput xInput("1 0 buttons=A\n3 0 buttons=none\n4 0 buttons=B\n5 0 buttons=none\n"
								"6 0 buttons=UP,RIGHT\n7 0 buttons=none\n8 0 buttons=DOWN,LEFT,2\n9 0 buttons=none\n"
								"10 0 buttons=1\n11 0 buttons=none\n");
		Kelvo_ControlManager::PushOverrideControls(&GUI::s_xMenuControlMap);
		GUI::s_bControlMapOnStack = true;
		const struct
		{
			u32 m_uWord;
			bool m_bDebugMenu;
		} axFrames[] = {
			{0, false},
			{GUI::INPUT_SELECT | GUI::INPUT_SELECT_HELD, false},
			{GUI::INPUT_SELECT_HELD, false},
			{0, false},
			{GUI::INPUT_BACK | GUI::INPUT_BACK_HELD, false},
			{0, false},
			{GUI::INPUT_UP | GUI::INPUT_RIGHT | GUI::INPUT_UP_HELD | GUI::INPUT_RIGHT_HELD, false},
			{0, false},
			{GUI::INPUT_DOWN | GUI::INPUT_LEFT | GUI::INPUT_BUTTON_2 | GUI::INPUT_DOWN_HELD | GUI::INPUT_LEFT_HELD |
				 GUI::INPUT_BUTTON_2_AGAIN,
			 false},
			{0, false},
			{GUI::INPUT_BUTTON_1 | GUI::INPUT_BUTTON_1_AGAIN, true},
		};
		for (u32 uFrame = 0; uFrame < std::size(axFrames); ++uFrame)
		{
			xInput.Frame();
			if (Kelvo_DebugVariableSystem::IsShown())
				break;
			GUI::Update();
			EXPECT_EQ(GUI::s_uButtonInput, axFrames[uFrame].m_uWord) << "frame " << uFrame;
			EXPECT_EQ(Kelvo_DebugVariableSystem::IsShown(), axFrames[uFrame].m_bDebugMenu) << "frame " << uFrame;
		}
	}
	Kelvo_DebugVariableSystem::Close();

	GUI::SetFocusedMenuByID(0);
	EXPECT_FALSE(GUI::s_bControlMapOnStack);
	Test_RemoteInput xAgain("1 0 buttons=A,1\n");
	for (u32 uFrame = 0; uFrame < 3; ++uFrame)
	{
		xAgain.Frame();
		GUI::Update();
		EXPECT_EQ(GUI::s_uButtonInput, 0u) << "frame " << uFrame;
	}
	EXPECT_FALSE(Kelvo_DebugVariableSystem::IsShown());
	Kelvo_CommandConsole::Shutdown();
}

TEST_F(Kelvo_GUIMenu_SystemTest, TextInputEndsAtTheNextUpdateWithTheBufferUnchanged)
{
	char16_t awcBuffer[8] = u"Name";
	GUI::StartTextInput(0xABCD, awcBuffer, 7, nullptr);
	EXPECT_EQ(GUI::s_uTextInputID, 0xABCDu);
	EXPECT_TRUE(g_bDoingTextInput);
	GUI::Update();
	EXPECT_EQ(GUI::s_uTextInputID, 0u);
	EXPECT_FALSE(g_bDoingTextInput);
	EXPECT_EQ(std::u16string(awcBuffer), u"Name");
}
