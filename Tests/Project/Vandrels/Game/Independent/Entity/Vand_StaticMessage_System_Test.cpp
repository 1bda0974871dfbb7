// The game's filter of static messages by their flags against the number of local players.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_StaticMessage_System.h"

// Runs the filter over a table of flag words, once with the shared player count at 1 and once at
// 2, and compares both answers with the row's.
TEST(Vand_StaticMessage_System, Bit16HoldsBackWithOnePlayerBit17WithTwoBit16Deciding)
{
	// 0x30000 sets both bits and expects the answers of 0x10000 alone, false then true, which
	// shows bit 16 deciding.
	const struct
	{
		u32 m_uFlags;
		bool m_bOnePlayer, m_bTwoPlayers;
	} axCases[] = {
		{0, true, true}, {0x10000, false, true}, {0x20000, true, false}, {0x30000, false, true}, {0x1, true, true},
	};
	// The count is static and outlives the test, so it is put back at the end.
	const u32 uSaved = Vand_Settings::s_uNumberOfLocalPlayers;
	for (const auto& rxCase : axCases)
	{
		Kelvo_StaticMessage xMessage;
		xMessage.m_uFlags = rxCase.m_uFlags;
		Vand_Settings::s_uNumberOfLocalPlayers = 1;
		EXPECT_EQ(Vand_StaticMessage_System::MessageFilterCallback(&xMessage), rxCase.m_bOnePlayer) << rxCase.m_uFlags;
		Vand_Settings::s_uNumberOfLocalPlayers = 2;
		EXPECT_EQ(Vand_StaticMessage_System::MessageFilterCallback(&xMessage), rxCase.m_bTwoPlayers) << rxCase.m_uFlags;
	}
	Vand_Settings::s_uNumberOfLocalPlayers = uSaved;
}
