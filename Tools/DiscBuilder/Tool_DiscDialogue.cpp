// The dialogue kinds: line templates ("dialogue template", DLLT), lines ("dialogue line", DLLN), events
// ("dialogue event", DLEV) and the dialogue trigger entity that plays an event ("dialogue trigger").
#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Tool_DialogueChunkWriter W_DiscDialogue;
constexpr size_t kuMostItems = 64, kuMostMessages = 64, kuMostTextCharacters = 1024, kuMostMappings = 16;
constexpr u32 kuDialogueTriggerClass = 62;

u32 FieldNameHash(Tool_DiscObject& rxObject, const char* szField)
{
	return Kelvo_GetHashID(Tool_DiscPlainName(rxObject.Field(szField), true).c_str());
}

// A text of plain characters below 128 ("\n" breaks it into subtitle pages).
std::u16string ReadText(const Tool_DiscValue& rxValue)
{
	const std::string xText = rxValue.String();
	if (xText.size() > kuMostTextCharacters)
		rxValue.Fail("expected at most 1024 characters");
	std::u16string x;
	for (char c : xText)
	{
		if (static_cast<unsigned char>(c) >= 128)
			rxValue.Fail("expected plain characters");
		x.push_back(char16_t(c));
	}
	return x;
}
} // namespace

// A template: its name, its mixer channel's name, gain, ranges and switches.
void Tool_WriteDiscDialogueTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscDialogue::Template x;
	x.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), true);
	x.m_xChannel = rxEntry.Has("channel") ? Tool_DiscPlainName(rxEntry.Field("channel"), true) : "";
	x.m_fGain = rxEntry.F32("gain", 1.0f);
	x.m_fInnerRange = rxEntry.F32("inner range", 5.0f);
	x.m_fOuterRange = rxEntry.F32("outer range", 30.0f);
	x.m_bVoiceover = rxEntry.Bool("voice-over", false);
	x.m_bNoSubtitle = rxEntry.Bool("no subtitle", false);
	rxEntry.Finish();
	W_DiscDialogue::WriteTemplate(rxOut, x);
}

// A line: its name, the sample it plays (by the loaded sound's name), its template, speaking
// character, animation, length in seconds and subtitle text.
void Tool_WriteDiscDialogueLine(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscDialogue::Line x;
	x.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), true);
	x.m_uSoundHash = FieldNameHash(rxEntry, "sound");
	x.m_uTemplateHash = rxEntry.Has("template") ? FieldNameHash(rxEntry, "template") : 0;
	x.m_uCharacter = rxEntry.Has("character") ? FieldNameHash(rxEntry, "character") : 0;
	x.m_uAnimation = rxEntry.Has("animation") ? FieldNameHash(rxEntry, "animation") : 0;
	x.m_fLength = rxEntry.F32("length", 0.0f);
	if (rxEntry.Has("text"))
		x.m_xText = ReadText(rxEntry.Field("text"));
	rxEntry.Finish();
	W_DiscDialogue::WriteLine(rxOut, x);
}

// An event: its name, playback rule, probability and priority, its designer messages (each an
// identifier and static messages), the messages sent at its start and end, and its items (each a
// "line" or an "event" by name, with its delay, weight and start and end message identifiers).
void Tool_WriteDiscDialogueEvent(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscDialogue::Event x;
	x.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), true);
	if (rxEntry.Has("playback"))
	{
		const Tool_DiscValue xValue = rxEntry.Field("playback");
		const std::string xChoice = xValue.String();
		const char* aszChoices[] = {"all sequential", "one by one", "random", "cd player"};
		x.m_iPlaybackType = -1;
		for (s32 i = 0; i < 4; ++i)
			if (xChoice == aszChoices[i])
				x.m_iPlaybackType = i;
		if (x.m_iPlaybackType < 0)
			xValue.Fail("expected one of \"all sequential\", \"one by one\", \"random\", \"cd player\"");
	}
	x.m_ucProbability = rxEntry.Has("probability") ? u8(rxEntry.Field("probability").Integer(0, 100)) : 100;
	x.m_cPriority = rxEntry.Has("priority") ? s8(rxEntry.Field("priority").Integer(-128, 127)) : 100;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("messages", 0, kuMostMessages))
	{
		Tool_DiscObject xMessage = rxSource.Object();
		W_DiscDialogue::Message xOut;
		xOut.m_uID = u32(xMessage.Field("id").Integer(1, 0xFFFFFFFFll));
		xOut.m_xName = "message" + std::to_string(xOut.m_uID);
		for (const Tool_DiscValue& rxStatic : xMessage.Array("send", 0, 255))
			xOut.m_axMessages.push_back(Tool_ReadDiscStaticMessage(rxStatic.Object()));
		xMessage.Finish();
		x.m_axMessages.push_back(xOut);
	}
	x.m_uInitialMessage = rxEntry.U32("initial message", 0);
	x.m_uFinalMessage = rxEntry.U32("final message", 0);
	for (const Tool_DiscValue& rxSource : rxEntry.Array("items", 0, kuMostItems))
	{
		Tool_DiscObject xItem = rxSource.Object();
		const bool bEvent = xItem.Has("event");
		W_DiscDialogue::Item xOut;
		xOut.m_xName = Tool_DiscPlainName(xItem.Field(bEvent ? "event" : "line"), true);
		xOut.m_uHash = Kelvo_GetHashID(xOut.m_xName.c_str());
		xOut.m_iType = bEvent ? 1 : 0;
		xOut.m_fDelay = xItem.F32("delay", 0.0f);
		xOut.m_ucWeight = xItem.Has("weight") ? xItem.Field("weight").U8() : 0;
		xOut.m_uStartMessage = xItem.U32("start message", 0);
		xOut.m_uEndMessage = xItem.U32("end message", 0);
		xItem.Finish();
		x.m_axItems.push_back(xOut);
	}
	rxEntry.Finish();
	W_DiscDialogue::WriteEvent(rxOut, x);
}

// A dialogue trigger entity (ENTI, classification 62, no client entity): its GUID, its activatable head,
// the event it plays (by name) and the speakers of its characters (a character's name, the GUID of
// the entity that speaks it).
void Tool_WriteDiscDialogueTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const std::vector<u8> aucHead = Tool_TriggerWriter::ActivatableHead(3, rxEntry.Bool("active", true));
	Tool_MediaEntityWriter::Dialogue x;
	x.m_uEventHash = FieldNameHash(rxEntry, "event");
	for (const Tool_DiscValue& rxSource : rxEntry.Array("speakers", 0, kuMostMappings))
	{
		Tool_DiscObject xSpeaker = rxSource.Object();
		const u32 uCharacter = FieldNameHash(xSpeaker, "character");
		x.m_axMappings.push_back({uCharacter, xSpeaker.U32("guid")});
		xSpeaker.Finish();
	}
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kuDialogueTriggerClass, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({aucHead, Tool_MediaEntityWriter::DialoguePart(x)}));
}
