// The level's animation template chunk QRAT: the four kinds with their kind and entry versions, the
// table replaced whole, and bad chunks refused with a load-log line, the table held before kept.
#include <gtest/gtest.h>

#include <vector>

#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_LoopingAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_RigidAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_StaticAnimTemplate.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_AnimTemplateChunkWriter.h"

namespace
{
typedef Quor_Gamescene_AnimTemplate_System System;
typedef Quor_Gamescene_AnimTemplate Template;

std::vector<u8> TemplateFile(const std::vector<Tool_AnimTemplate>& axTemplates, s32 iVersion = 0)
{
	Tool_ChunkWriter xFile;
	Tool_AnimTemplateChunkWriter::Write(xFile, axTemplates, iVersion);
	xFile.Terminator();
	return xFile.Data();
}

// One template of each kind, IDs 10 to 13, with an entry or two each.
std::vector<Tool_AnimTemplate> FourKinds()
{
	Tool_AnimTemplate xStatic{0, 0, 0, 10, "stand"};
	xStatic.m_axEntries.push_back({});
	xStatic.m_axEntries[0].m_fDuration = 0.0f;
	xStatic.m_axEntries[0].m_uFidgetTemplateID = 13;
	Tool_AnimTemplate xLooping{1, 0, 0, 11, "loop"};
	xLooping.m_axEntries.push_back({});
	xLooping.m_axEntries[0].m_uFlags = 0x90000000u; // looped for seconds, no tween
	xLooping.m_axEntries[0].m_fDuration = 2.5f;
	Tool_AnimTemplate xRigid{2, 0, 0, 12, "vault"};
	xRigid.m_axEntries.push_back({});
	xRigid.m_axEntries[0].m_afOrientation[2] = 0.5f;
	xRigid.m_axEntries[0].m_xPosition = Kelvo_Vector_3(1, 2, 3);
	Tool_AnimTemplate xFidget{3, 0, 0, 13, "fidgets"};
	xFidget.m_axEntries.resize(2);
	xFidget.m_axEntries[1].m_fWeight = 3.0f;
	xFidget.m_fMaxFidgetDelay = 8.0f;
	xFidget.m_fMinFidgetDelay = 2.0f;
	xFidget.m_fTotalWeighting = 4.0f;
	return {xStatic, xLooping, xRigid, xFidget};
}

class Quor_ChunkAnimTemplatesTest : public ::testing::Test
{
protected:
	void SetUp() override { System::Reset(); }
	void TearDown() override { System::Reset(); }
	bool Load(const std::vector<u8>& aucFile) const { return m_xDisc.LoadChunkFile("levels/templates.wii", aucFile); }

	Test_Disc m_xDisc;
};
} // namespace

// A chunk written out by hand: one static template "idle" of one entry, every field of it set. The
// writer makes the same bytes; the table holds the template with every field.
TEST_F(Quor_ChunkAnimTemplatesTest, AChunkWrittenByHandFillsTheTable)
{
	const std::vector<u8> aucBody = {
		0, 0, 0, 1,							  // one template
		0, 0, 0, 0,							  // static
		0, 0, 0, 0, 0, 0, 0, 0,				  // kind and template versions 0
		0x12, 0x34, 0x56, 0x78,				  // unique ID
		'i', 'd', 'l', 'e', 0, 0, 0, 0,		  // name, padded to 4
		0, 0, 0, 1,							  // one entry
		0, 0, 0, 0, 0, 0, 0, 0,				  // kind and entry versions 0
		0xCC, 0, 0, 0x01,					  // loop, tween, death type, mirror, a spare bit
		0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22, // animation and its file
		0x33, 0x33, 0x33, 0x33, 0x44, 0x44, 0x44, 0x44, // death animation and its file
		0x3F, 0xC0, 0, 0,					  // duration 1.5
		0, 0, 0, 7,							  // fidget template 7
	};
	Tool_ChunkWriter xHand;
	xHand.Begin("QRAT").Bytes(aucBody.data(), u32(aucBody.size())).End().Terminator();
	Tool_AnimTemplate xIdle{0, 0, 0, 0x12345678u, "idle"};
	Tool_AnimTemplateEntry xEntry;
	xEntry.m_uFlags = 0xCC000001u;
	xEntry.m_uAnimHash = 0x11111111u;
	xEntry.m_uAnimFileHash = 0x22222222u;
	xEntry.m_uDeathAnimHash = 0x33333333u;
	xEntry.m_uDeathAnimFileHash = 0x44444444u;
	xEntry.m_fDuration = 1.5f;
	xEntry.m_uFidgetTemplateID = 7;
	xIdle.m_axEntries = {xEntry};
	EXPECT_EQ(TemplateFile({xIdle}), xHand.Data());

	ASSERT_TRUE(Load(xHand.Data())) << m_xDisc.LoadLog();
	ASSERT_EQ(System::s_uNumberOfAnimTemplates, 1u);
	const Template* pxIdle = System::GetAnimTemplate(0);
	ASSERT_NE(pxIdle, nullptr);
	EXPECT_EQ(pxIdle->m_uTemplateType, u32(Template::TYPE_STATIC));
	EXPECT_EQ(pxIdle->m_uUniqueID, 0x12345678u);
	EXPECT_STREQ(pxIdle->m_xTemplateName.Buffer, "idle");
	const auto* pxEntry = dynamic_cast<const Quor_Gamescene_StaticAnimTemplate_Entry*>(pxIdle->m_pxFirstEntry);
	ASSERT_NE(pxEntry, nullptr);
	EXPECT_EQ(pxEntry->m_pxNextEntry, nullptr);
	EXPECT_TRUE(pxEntry->m_bLoop && pxEntry->m_bTween && pxEntry->m_bDeathType && pxEntry->m_bMirror);
	EXPECT_FALSE(pxEntry->m_bBackwards || pxEntry->m_bLoopTimeInSeconds);
	EXPECT_EQ(pxEntry->GetAnimTemplateFlags(), 0xCC000001u) << "the spare bits kept";
	EXPECT_EQ(pxEntry->m_uAnimHashID, 0x11111111u);
	EXPECT_EQ(pxEntry->m_uAnimFilenameHashID, 0x22222222u);
	EXPECT_EQ(pxEntry->m_uDeathAnimHashID, 0x33333333u);
	EXPECT_EQ(pxEntry->m_uDeathAnimFilenameHashID, 0x44444444u);
	EXPECT_EQ(pxEntry->m_fDuration, 1.5f);
	EXPECT_EQ(pxEntry->GetFidgetBehaviourID(), 0xFFFFFFFFu) << "an entry of a set duration names no fidgets";
	EXPECT_EQ(pxEntry->m_uFidgetBehaviourID, 7u);
}

// Each kind makes its own template and entries with their fields; a kind version other than 0 leaves
// the kind's fields at their defaults and an entry version other than 0 the entry's; a second chunk
// replaces the whole table, and an empty one empties it.
TEST_F(Quor_ChunkAnimTemplatesTest, EachKindReadsItsOwnFieldsByItsVersions)
{
	ASSERT_TRUE(Load(TemplateFile(FourKinds()))) << m_xDisc.LoadLog();
	ASSERT_EQ(System::s_uNumberOfAnimTemplates, 4u);
	EXPECT_EQ(System::GetIndexFromUniqueID(12), 2);
	const auto* pxStatic = static_cast<const Quor_Gamescene_StaticAnimTemplate_Entry*>(System::GetAnimTemplate(0)->m_pxFirstEntry);
	EXPECT_EQ(pxStatic->GetFidgetBehaviourID(), 13u);
	ASSERT_NE(dynamic_cast<const Quor_Gamescene_StaticAnimTemplate*>(System::GetAnimTemplate(0)), nullptr);
	const Template* pxLooping = System::GetAnimTemplate(1);
	ASSERT_NE(dynamic_cast<const Quor_Gamescene_LoopingAnimTemplate*>(pxLooping), nullptr);
	EXPECT_EQ(pxLooping->m_uTemplateType, u32(Template::TYPE_LOOPING));
	const auto* pxLoop = dynamic_cast<const Quor_Gamescene_LoopingAnimTemplate_Entry*>(pxLooping->m_pxFirstEntry);
	ASSERT_NE(pxLoop, nullptr);
	EXPECT_EQ(pxLoop->m_fDuration, 2.5f);
	EXPECT_EQ(pxLooping->GetCurrentEntry(2.4f), pxLoop) << "looped for 2.5 s";
	EXPECT_EQ(pxLooping->GetCurrentEntry(2.6f), nullptr);
	ASSERT_NE(dynamic_cast<const Quor_Gamescene_RigidAnimTemplate*>(System::GetAnimTemplate(2)), nullptr);
	const auto* pxRigid = dynamic_cast<const Quor_Gamescene_RigidAnimTemplate_Entry*>(System::GetAnimTemplate(2)->m_pxFirstEntry);
	ASSERT_NE(pxRigid, nullptr);
	EXPECT_EQ(pxRigid->m_xOrientationOffset.e13, 0.5f);
	EXPECT_EQ(pxRigid->m_xOrientationOffset.e33, 1.0f);
	EXPECT_EQ(pxRigid->m_xPositionOffset, Kelvo_Vector_3(1, 2, 3));
	const auto* pxFidgets = dynamic_cast<const Quor_Gamescene_FidgetAnimTemplate*>(System::GetAnimTemplate(3));
	ASSERT_NE(pxFidgets, nullptr);
	EXPECT_EQ(pxFidgets->m_fMaxFidgetDelay, 8.0f);
	EXPECT_EQ(pxFidgets->m_fMinFidgetDelay, 2.0f);
	EXPECT_EQ(pxFidgets->m_fTotalWeighting, 4.0f);
	const auto* pxSecond = static_cast<const Quor_Gamescene_FidgetAnimTemplate_Entry*>(pxFidgets->m_pxFirstEntry->m_pxNextEntry);
	EXPECT_EQ(pxSecond->m_fFidgetWeight, 3.0f);

	std::vector<Tool_AnimTemplate> axOld = FourKinds();
	axOld[0].m_axEntries[0].m_iKindVersion = 1;
	axOld[0].m_axEntries[0].m_uAnimHash = 99;
	axOld[1].m_axEntries[0].m_iVersion = 1;
	axOld[3].m_iKindVersion = 1;
	ASSERT_TRUE(Load(TemplateFile(axOld))) << m_xDisc.LoadLog();
	pxStatic = static_cast<const Quor_Gamescene_StaticAnimTemplate_Entry*>(System::GetAnimTemplate(0)->m_pxFirstEntry);
	EXPECT_EQ(pxStatic->m_uAnimHashID, 99u) << "the entry's own fields";
	EXPECT_EQ(pxStatic->m_uFidgetBehaviourID, 0xFFFFFFFFu) << "no kind fields";
	pxLoop = static_cast<const Quor_Gamescene_LoopingAnimTemplate_Entry*>(System::GetAnimTemplate(1)->m_pxFirstEntry);
	EXPECT_FALSE(pxLoop->m_bLoop) << "no entry fields";
	EXPECT_TRUE(pxLoop->m_bTween);
	EXPECT_EQ(pxLoop->m_fDuration, 2.5f) << "the kind's fields";
	pxFidgets = static_cast<const Quor_Gamescene_FidgetAnimTemplate*>(System::GetAnimTemplate(3));
	EXPECT_EQ(pxFidgets->m_fMaxFidgetDelay, 30.0f);
	EXPECT_EQ(pxFidgets->m_fTotalWeighting, 0.0f);
	EXPECT_EQ(static_cast<const Quor_Gamescene_FidgetAnimTemplate_Entry*>(pxFidgets->m_pxFirstEntry->m_pxNextEntry)->m_fFidgetWeight, 3.0f);

	ASSERT_TRUE(Load(TemplateFile({}))) << m_xDisc.LoadLog();
	EXPECT_EQ(System::s_uNumberOfAnimTemplates, 0u);
	EXPECT_EQ(System::GetAnimTemplate(0), nullptr);
}

// Bad chunks, each refused with a line in the load log naming the chunk, the table of the chunk
// before kept whole.
TEST_F(Quor_ChunkAnimTemplatesTest, BadChunksAreRefusedAndTheTableKept)
{
	ASSERT_TRUE(Load(TemplateFile(FourKinds()))) << m_xDisc.LoadLog();
	const Template* pxFirst = System::GetAnimTemplate(0);
	// Offsets in a file of one chunk: the file header and the chunk header come first.
	constexpr u32 kuBody = 8 + 16;
	std::vector<Tool_AnimTemplate> axTemplateVersion = FourKinds(), axType = FourKinds(), axEntries = FourKinds();
	axTemplateVersion[2].m_iVersion = 1;
	axType[1].m_uType = 4;
	std::vector<u8> aucNegative = TemplateFile(FourKinds()), aucTooMany = TemplateFile(FourKinds()),
					aucHugeCount = TemplateFile(FourKinds()), aucCut = TemplateFile(FourKinds());
	// The first template's entry count follows its type, versions, ID and name ("stand", 8 bytes).
	constexpr u32 kuFirstEntryCount = kuBody + 4 + 12 + 4 + 8;
	auto Put = [](std::vector<u8>& auc, u32 uAt, u32 u) {
		for (u32 b = 0; b < 4; ++b)
			auc[uAt + b] = u8(u >> (24 - 8 * b));
	};
	Put(aucNegative, kuFirstEntryCount, 0xFFFFFFFFu);
	Put(aucTooMany, kuFirstEntryCount, 1000);
	Put(aucHugeCount, kuBody, 0x40000000u);
	Put(aucCut, kuBody, 5); // a fifth template that is not there
	const struct
	{
		const char* m_szWhat;
		std::vector<u8> m_aucFile;
		const char* m_szLine;
	} axCases[] = {
		{"version 1", TemplateFile(FourKinds(), 1), "version 1 is not 0"},
		{"a template version 1", TemplateFile(axTemplateVersion), "a template version other than 0"},
		{"type 4", TemplateFile(axType), "a template type outside 0 to 3"},
		{"a negative entry count", aucNegative, "an entry count that is negative or runs past the chunk"},
		{"1000 entries", aucTooMany, "an entry count that is negative or runs past the chunk"},
		{"a huge template count", aucHugeCount, "its template count runs past the chunk"},
		{"a fifth template missing", aucCut, "its body is cut short"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		const size_t uLogBefore = m_xDisc.LoadLog().size();
		EXPECT_FALSE(Load(rxCase.m_aucFile));
		const std::string xNewLines = m_xDisc.LoadLog().substr(uLogBefore);
		EXPECT_NE(xNewLines.find("chunk QRAT refused: " + std::string(rxCase.m_szLine)), std::string::npos) << xNewLines;
		ASSERT_EQ(System::s_uNumberOfAnimTemplates, 4u);
		EXPECT_EQ(System::GetAnimTemplate(0), pxFirst);
		EXPECT_EQ(System::GetIndexFromUniqueID(13), 3);
	}
}
