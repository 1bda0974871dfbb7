// Module reverb: "MRVB" read through the module index conversion into the level's table, the reverb at a
// place (the module's own type, else the default), the sound system taking the last listener's type
// other than none each frame, and bad counts refused with a load-log line before anything changes.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Sound.h"
#include "Tests/Support/Test_WorldChunks.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ModuleReverbChunkWriter.h"

namespace
{
// Places in the test world's rooms A and B, its yard C, and outside every module.
const Kelvo_Vector_3 kxInA(5, -2, 5), kxInB(15, -2, 5), kxInYard(-5, -2, 30), kxOutside(500, -2, 0);

class Kelvo_ModuleReverbTest : public ::testing::Test
{
protected:
	void SetUp() override { Reset(); }
	void TearDown() override { Reset(); }
	static void Reset()
	{
		Kelvo_ModuleReverb_System::Reset();
		Kelvo_Environment_System::Reset();
		Kelvo_Module_System::Reset();
	}
	// The test world's first three modules, then the chunk written by pfnReverb.
	bool LoadLevel(void (*pfnReverb)(Tool_ChunkWriter&))
	{
		std::vector<Tool_ModuleListChunkWriter::Module> axModules = Test_WorldChunks::Rooms();
		axModules.resize(3);
		Tool_ChunkWriter xFile;
		Tool_ModuleListChunkWriter::Write(xFile, "world", axModules);
		Tool_ModuleTreeChunkWriter::Write(xFile, Test_WorldChunks::Leaves(axModules));
		Tool_ModuleLinkingChunkWriter::Write(xFile, {{1, 2}, {0}, {0}});
		pfnReverb(xFile);
		xFile.EndID();
		return m_xSound.Disc().LoadChunkFile("envs/reverb.wii", xFile.Data());
	}
	static s32 TypeAt(const Kelvo_Vector_3& xPlace) { return Kelvo_ModuleReverb_System::GetReverbSettings(&xPlace)->m_iReverbType; }

	Test_SoundSystem m_xSound;
};
} // namespace

// Three modules of types 1, -1 and 3 with default 2; a file of another module count gives the default
// everywhere; a count of 0 sets only the default.
TEST_F(Kelvo_ModuleReverbTest, EachPlaceHearsItsModulesTypeOrTheDefault)
{
	ASSERT_TRUE(LoadLevel([](Tool_ChunkWriter& rx) { Tool_ModuleReverbChunkWriter::Write(rx, 2, {1, -1, 3}); }));
	EXPECT_EQ(TypeAt(kxInA), 1);
	EXPECT_EQ(TypeAt(kxInB), 2) << "a module without a type of its own";
	EXPECT_EQ(TypeAt(kxInYard), 3);
	EXPECT_EQ(TypeAt(kxOutside), 2);
	EXPECT_EQ(Kelvo_ModuleReverb_System::GetReverbSettings(nullptr), nullptr);

	Kelvo_ModuleReverb_System::Reset();
	EXPECT_EQ(TypeAt(kxInA), 0) << "reset: no table, type none";

	Reset();
	ASSERT_TRUE(LoadLevel([](Tool_ChunkWriter& rx) { Tool_ModuleReverbChunkWriter::Write(rx, 2, {1, 4}); }));
	EXPECT_EQ(TypeAt(kxInA), 2) << "two types for three modules: none is taken";

	Reset();
	ASSERT_TRUE(LoadLevel([](Tool_ChunkWriter& rx) { Tool_ModuleReverbChunkWriter::Write(rx, 4, {}); }));
	for (const Kelvo_Vector_3& xPlace : {kxInA, kxInB, kxOutside})
		EXPECT_EQ(TypeAt(xPlace), 4);
}

// Listeners in modules of types 1 and 0 (none): the sound system takes 1, whichever camera is last;
// with no camera the type is none.
TEST_F(Kelvo_ModuleReverbTest, TheLastListenerWithATypeOtherThanNoneWins)
{
	ASSERT_TRUE(LoadLevel([](Tool_ChunkWriter& rx) { Tool_ModuleReverbChunkWriter::Write(rx, 0, {1, 0, 0}); }));
	Test_PlaceCamera(0, kxInA, 0.0f, 0);
	Test_PlaceCamera(1, kxInB, 0.0f, 0);
	Kelvo_Sound_System::Update();
	EXPECT_EQ(Kelvo_Sound_System::s_eCurrentReverbType, REVERB_SMALL_ROOM);
	Test_PlaceCamera(0, kxInB, 0.0f, 0);
	Test_PlaceCamera(1, kxInA, 0.0f, 0);
	Kelvo_Sound_System::Update();
	EXPECT_EQ(Kelvo_Sound_System::s_eCurrentReverbType, REVERB_SMALL_ROOM);
	Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	Kelvo_Sound_System::Update();
	EXPECT_EQ(Kelvo_Sound_System::s_eCurrentReverbType, REVERB_NONE);
}

TEST_F(Kelvo_ModuleReverbTest, BadCountsAreRefusedWithALoadLogLine)
{
	const struct
	{
		const char* m_szWhat;
		s32 m_iCount;
		std::vector<s32> m_aiTypes;
	} axCases[] = {
		{"a count past the chunk", 4, {1, 1, 1}},
		{"a negative count", -1, {1, 1, 1}},
		{"a count whose bytes would wrap", 0x40000001, {1, 1, 1}},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		Reset();
		static s32 s_iCount;
		static const std::vector<s32>* s_paiTypes;
		s_iCount = rxCase.m_iCount;
		s_paiTypes = &rxCase.m_aiTypes;
		EXPECT_FALSE(LoadLevel([](Tool_ChunkWriter& rx) { Tool_ModuleReverbChunkWriter::WriteWithCount(rx, s_iCount, 5, *s_paiTypes); }));
		EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("envs\\reverb.wii: chunk MRVB refused", {"do not fit its 12 bytes"}))
			<< m_xSound.Disc().LoadLog();
		EXPECT_EQ(TypeAt(kxInA), 0) << "nothing changed";
		EXPECT_EQ(TypeAt(kxOutside), 0);
	}
}
