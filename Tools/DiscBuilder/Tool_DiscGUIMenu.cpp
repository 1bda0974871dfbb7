// The menus' kinds: "menu audio" (the UIAU chunk: the cues' sound events by name), "animator
// sequences" (the UIAN chunk: named key-framed tracks for the menu pages) and "menu page" (the UIMP
// chunk: a page, identified by the hash of its name).
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
// The key kinds by name, with their words a key.
const struct
{
	const char* m_szName;
	u32 m_uDataType;
	size_t m_uWords;
} s_axKeyKinds[] = {{"float", 1, 1}, {"vector2", 3, 2}, {"uv set", 4, 4}};

constexpr u32 kuFlagLoop = 0x80000000u, kuFlagInterpolate = 0x40000000u, kuFlagBackAndForth = 0x20000000u;

Tool_GUIMenuWriter::Sequence ReadSequence(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xEntry = rxSource.Object();
	Tool_GUIMenuWriter::Sequence xSequence;
	xSequence.m_xName = Tool_DiscPlainName(xEntry.Field("name"), false);
	xSequence.m_uStateFlags = xEntry.U32("states", 2);
	xSequence.m_uModifyType = u32(xEntry.Field("modify type").Integer(0, 18));
	const Tool_DiscValue xKind = xEntry.Field("data");
	const std::string xKindName = xKind.String();
	size_t uWords = 0;
	for (const auto& rxKind : s_axKeyKinds)
		if (xKindName == rxKind.m_szName)
		{
			xSequence.m_uDataType = rxKind.m_uDataType;
			uWords = rxKind.m_uWords;
		}
	if (uWords == 0)
		xKind.Fail("expected \"float\", \"vector2\" or \"uv set\"");
	f32 fLastTime = 0.0f;
	for (const Tool_DiscValue& rxKey : xEntry.Array("keys", 1, 256))
	{
		Tool_DiscObject xKey = rxKey.Object();
		const Tool_DiscValue xAt = xKey.Field("at");
		const f32 fTime = xAt.F32();
		if (!(fTime >= fLastTime && fTime <= 1.0f))
			xAt.Fail("expected key times ascending from 0 to 1");
		fLastTime = fTime;
		xSequence.m_afTimes.push_back(fTime);
		for (const Tool_DiscValue& rxWord : xKey.Array("value", uWords, uWords))
			xSequence.m_afValues.push_back(rxWord.F32());
		xKey.Finish();
	}
	const Tool_DiscValue xDuration = xEntry.Field("duration");
	xSequence.m_fDuration = xDuration.F32();
	if (!(xSequence.m_fDuration > 0.0f))
		xDuration.Fail("expected a duration above 0");
	xSequence.m_uFlags = (xEntry.Bool("loop", false) ? kuFlagLoop : 0) | (xEntry.Bool("interpolate", false) ? kuFlagInterpolate : 0) |
						 (xEntry.Bool("back and forth", false) ? kuFlagBackAndForth : 0);
	xEntry.Finish();
	return xSequence;
}
Tool_GUIMenuWriter::Command ReadCommand(Tool_DiscObject& rxPage, const char* szField)
{
	Tool_GUIMenuWriter::Command xCommand{0, "", "", 0};
	if (!rxPage.Has(szField))
		return xCommand;
	Tool_DiscObject xSource = rxPage.Field(szField).Object();
	xCommand.m_xName = xSource.String("command");
	xCommand.m_xArgs = xSource.Has("args") ? xSource.String("args") : "";
	xSource.Finish();
	return xCommand;
}

void ReadBasePart(Tool_DiscObject& rxPage, Tool_GUIMenuWriter::BasePart& rxBase)
{
	rxBase.m_xName = Tool_DiscPlainName(rxPage.Field("name"), false);
	rxBase.m_uHashID = Kelvo_GetHashID(rxBase.m_xName.c_str());
	if (rxPage.Has("position"))
	{
		const Kelvo_Vector_3 xPosition = rxPage.Vector3("position");
		rxBase.m_afPosition[0] = xPosition.x;
		rxBase.m_afPosition[1] = xPosition.y;
		rxBase.m_afPosition[2] = xPosition.z;
	}
	if (rxPage.Has("colour"))
	{
		const std::vector<Tool_DiscValue> axColour = rxPage.Array("colour", 4, 4);
		for (size_t i = 0; i < axColour.size(); ++i)
			rxBase.m_afColour[i] = f32(axColour[i].U8()) / 255.0f;
	}
	rxBase.m_uFlags = rxPage.U32("flags", 0);
	if (rxPage.Has("translucency"))
		rxBase.m_uTranslucency = u32(rxPage.Field("translucency").Integer(0, 13));
	for (const Tool_DiscValue& rxSource : rxPage.Array("shown while", 0, 64))
	{
		Tool_DiscObject xCondition = rxSource.Object();
		rxBase.m_axConditions.push_back(Tool_GUIMenuWriter::Condition{
			xCondition.String("variable"), xCondition.String("value"), u32(xCondition.Field("condition").Integer(0, 5))});
		xCondition.Finish();
	}
	for (const Tool_DiscValue& rxSource : rxPage.Array("animators", 0, 64))
	{
		Tool_DiscObject xAnimator = rxSource.Object();
		rxBase.m_axAnimators.push_back(
			Tool_GUIMenuWriter::Animator{Tool_DiscPlainName(xAnimator.Field("sequence"), false), xAnimator.F32("speed", 1.0f), 0});
		xAnimator.Finish();
	}
}
} // namespace

void Tool_WriteDiscMenuPage(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	Tool_GUIMenuWriter::Object xPage;
	ReadBasePart(rxEntry, xPage.m_xBase);
	if (rxEntry.Has("size"))
	{
		const std::vector<Tool_DiscValue> axSize = rxEntry.Array("size", 2, 2);
		xPage.m_fWidth = axSize[0].F32();
		xPage.m_fHeight = axSize[1].F32();
	}
	xPage.m_uPageFlags = rxEntry.U32("page flags", 7);
	xPage.m_xOnInit = ReadCommand(rxEntry, "on init");
	xPage.m_xOnDeInit = ReadCommand(rxEntry, "on de-init");
	rxEntry.Finish();
	Tool_GUIMenuWriter::WriteMenuPage(rxOut, xPage);
}

void Tool_WriteDiscMenuAudio(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<u32> auHashes;
	for (const Tool_DiscValue& rxCue : rxEntry.Array("cues", 0, 5))
	{
		const std::string xName = rxCue.String();
		auHashes.push_back(xName.empty() ? 0 : Kelvo_GetHashID(Tool_DiscPlainName(rxCue, true).c_str()));
	}
	rxEntry.Finish();
	Tool_GUIMenuWriter::WriteAudio(rxOut, auHashes);
}

void Tool_WriteDiscAnimatorSequences(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_GUIMenuWriter::Sequence> axSequences;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("sequences", 0, 1024))
		axSequences.push_back(ReadSequence(rxSource));
	rxEntry.Finish();
	Tool_GUIMenuWriter::WriteSequences(rxOut, axSequences);
}
