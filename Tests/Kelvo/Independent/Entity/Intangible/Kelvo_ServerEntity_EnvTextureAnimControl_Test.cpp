// The environment texture-animation control: its record through the factory, message 26, its client
// update (message 125 to every client, through the engine's client handler, to the texture animation)
// and its chunk buffer.
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_EnvTextureAnimControl.h"

#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_PeriodicClientUpdateList.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_TextureAnimationWriter.h"

namespace
{
using Control = Kelvo_ServerEntity_EnvTextureAnimControl;

// A message from the control is carried through a live network in one process, so a test can read
// the result off the loaded animation's controller.
class Kelvo_EnvTextureAnimControl : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		// The network is restarted with the engine's own client message handler, because the
		// updates must be acted on by the texture animation system for the checks to see them.
		Kelvo_Network::Shutdown();
		Kelvo_Network::Initialise(false, true, ServerHandler, Kelvo_Network::ClientMessageHandler, 2, 2, 1, nullptr);
		Tool_ChunkWriter xFile;
		// The two sequences differ only in their U offset, 0 in the first and 1 in the second, so
		// the offset read back tells which one is showing.
		Tool_TextureAnimationWriter::WriteTXAN(xFile, 0, "sign", {{1, 0x80000000u, {{0, 0, 0}}}, {1, 0x80000000u, {{1, 0, 0}}}});
		m_xLoad.Load(xFile);
	}
	void TearDown() override
	{
		// The animation handler is static, so what a test loaded is dropped here instead of
		// staying for the next one.
		Kelvo_TextureAnimation_System::Reset();
		Kelvo_EntityTest::TearDown();
	}
	static std::vector<u8> Record(u32 uAnim, u32 uSequence, f32 fSpeed)
	{
		return Tool_TextureAnimationWriter::ControlRecord(uAnim, uSequence, fSpeed);
	}
	static std::vector<u8> Message26(u32 uFlags, u32 uSequence, f32 fSpeed)
	{
		u32 uSpeed;
		// The speed's bits are copied, not converted: 1.0f must go into the payload as 0x3F800000,
		// not as the integer 1.
		std::memcpy(&uSpeed, &fSpeed, 4);
		return Words({uFlags, uSequence, uSpeed});
	}

	Test_HierarchyLoad m_xLoad;
};

TEST_F(Kelvo_EnvTextureAnimControl, Message26ReachesEveryClientAsMessage125)
{
	const u32 uSign = Kelvo_GetHashID("sign");
	Control* pxControl = Kelvo_EntityChunkTest_Make<Control>(500, 43, Record(uSign, 0, 1.0f));
	ASSERT_NE(pxControl, nullptr);
	EXPECT_EQ(pxControl->GetClassification(), 43);
	EXPECT_EQ(pxControl->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Burst) << "periodic, not constant, updates";
	Kelvo_TextureAnimationController& rxOwn =
		Kelvo_TextureAnimation_System::s_xHandler.GetAnimation(uSign)->m_xAnimController;
	// A timer other than 0 makes a restart visible: it stays 0.25 if the sequence goes on and
	// falls to 0 if it starts anew.
	rxOwn.m_fTimer = 0.25f;

	// Flag 0x40000000 applies the speed alone, so the 1 in the sequence word must be ignored.
	EXPECT_TRUE(Deliver(*pxControl, 26, Message26(0x40000000u, 1, -0.005f)));
	EXPECT_EQ(pxControl->m_uSequence, 0u) << "only the speed asked for";
	pxControl->MakeClientUpdateMessage();
	// The update has to be made before this call, which brings it to the client handler; the
	// controller shows the new values only afterwards.
	Kelvo_Network::Update();
	EXPECT_EQ(rxOwn.m_fSpeed, -0.01f) << "-0.005 is sent as -1 hundredth";
	EXPECT_EQ(rxOwn.m_fTimer, 0.25f) << "the same sequence keeps the timer";

	// Both flags are set, 0x80000000 for the sequence and 0x40000000 for the speed. 0x101 arrives
	// as 1, and 1.234 as 123 hundredths, which is 1.23. Going from sequence 0 to 1 restarts the
	// timer.
	EXPECT_TRUE(Deliver(*pxControl, 26, Message26(0xC0000000u, 0x101, 1.234f)));
	pxControl->MakeClientUpdateMessage();
	Kelvo_Network::Update();
	EXPECT_EQ(rxOwn.m_uSequence, 1u) << "the sequence's low byte";
	EXPECT_EQ(rxOwn.m_fSpeed, 1.23f);
	EXPECT_EQ(rxOwn.m_fTimer, 0.0f);
	// Frame by frame through the material system's query the animation now shows sequence 1.
	Kelvo_TextureAnimationOutput xOut;
	EXPECT_TRUE(Kelvo_TextureAnimation_System::s_xHandler.GetAnimationState(uSign, nullptr, &xOut));
	EXPECT_EQ(xOut.m_fUOffset, 1.0f);

	// A short payload changes nothing and is handled.
	std::vector<u8> aucShort = Message26(0xC0000000u, 0, 5.0f);
	aucShort.pop_back();
	EXPECT_TRUE(Deliver(*pxControl, 26, aucShort));
	// The entity keeps the speed unrounded; only the value sent is cut to hundredths.
	EXPECT_EQ(pxControl->m_fSpeed, 1.234f);
	EXPECT_FALSE(pxControl->HandleMessage(nullptr));
}

TEST_F(Kelvo_EnvTextureAnimControl, SpeedsChunkBufferAndBadRecords)
{
	// Halves round away from zero, so 0.005 gives 1 and -0.005 gives -1. 327.67 just fits an s16;
	// 400 would be 40000 and is held at 32767, and -400 at -32768.
	const struct
	{
		f32 m_fSpeed;
		s16 m_sSent;
	} axSpeeds[] = {{1.234f, 123}, {-0.005f, -1}, {0.005f, 1}, {327.67f, 32767}, {400.0f, 32767}, {-400.0f, -32768}};
	for (const auto& rxCase : axSpeeds)
		EXPECT_EQ(Control::SpeedInHundredths(rxCase.m_fSpeed), rxCase.m_sSent) << rxCase.m_fSpeed;

	Control* pxControl = Kelvo_EntityChunkTest_Make<Control>(501, 43, Record(7, 3, 2.5f));
	ASSERT_NE(pxControl, nullptr);
	std::vector<char> acBuffer(pxControl->GetChunkBufferSize());
	EXPECT_EQ(acBuffer.size(), Kelvo_Entity_Server::HEAD_SIZE + 16);
	char* pcCursor = acBuffer.data();
	pxControl->FillInChunkBuffer(pcCursor);
	// The cursor is advanced by the fill and must stop exactly at the end: the caller allocates by
	// GetChunkBufferSize, so writing more would overrun the buffer.
	EXPECT_EQ(pcCursor, acBuffer.data() + acBuffer.size());
	Control& xRead = *new Control(502); // left to the entity system
	Kelvo_BE_Cursor xCursor(reinterpret_cast<const u8*>(acBuffer.data()), acBuffer.size());
	xRead.InitialiseFromChunkBuffer(xCursor);
	EXPECT_FALSE(xCursor.Failed());
	EXPECT_EQ(xRead.m_uAnimHash, 7u);
	EXPECT_EQ(xRead.m_uSequence, 3u);
	EXPECT_EQ(xRead.m_fSpeed, 2.5f);
	// Without an animation no update is sent.
	xRead.m_uAnimHash = 0;
	xRead.MakeClientUpdateMessage();
	// A record that runs past its body is refused through the factory.
	std::vector<u8> aucCut = Record(7, 3, 2.5f);
	// Two bytes short, the record cannot be read whole, and the factory must return null instead
	// of a half-read entity.
	aucCut.resize(aucCut.size() - 2);
	EXPECT_EQ(Kelvo_EntityChunkTest_Make<Control>(503, 43, aucCut), nullptr);
}
} // namespace
