/*
 * Turns play requests, from direct calls or messages, into playbacks: a free handle is taken, the
 * object at that index is started, and m_bNoExternalHandle records whether the system or the
 * caller gives the handle back. Update drives the objects in use and recycles finished ones that
 * nobody holds. Beside this runs the subtitle state, one current line with its timer, which
 * SetCurrentDialogueLine fills and RenderSubtitles advances and draws. Initialise must come before
 * the first playback; until then play requests find no handle list and are dropped.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_CharacterMapping.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

// A handle is an index into this array, so array and handle list are made with the same size and
// freed together.
Kelvo_Dialogue_PlaybackObject* Kelvo_Dialogue_System::s_pxPlaybackObjectList = nullptr;
Kelvo_Tracking_Handle_List* Kelvo_Dialogue_System::s_pxPlaybackObjectHandleList = nullptr;
Kelvo_Dialogue_Line* Kelvo_Dialogue_System::s_pxCurrentDialogueLine = nullptr;
u32 Kelvo_Dialogue_System::s_uSpeakerGuid = 999;
f32 Kelvo_Dialogue_System::s_fSubtitleDuration = 0.0f;
f32 Kelvo_Dialogue_System::s_fSubtitleTimer = 0.0f;
s32 Kelvo_Dialogue_System::s_iSubtitleLength = 0;
bool Kelvo_Dialogue_System::s_bSplitSubtitle = false;
void (*Kelvo_Dialogue_System::s_pfnProjectRenderSubtitles)(const char16_t*) = nullptr;
void (*Kelvo_Dialogue_System::s_pfnProjectTriggerAnimation)(u32, u32) = nullptr;
void (*Kelvo_Dialogue_System::s_pfnProjectPostSetCurrentDialogueLine)(Kelvo_Dialogue_Line*, u32) = nullptr;
void (*Kelvo_Dialogue_System::s_pfnProjectPostRemoveCurrentDialogueLine)(const Kelvo_Dialogue_Line*) = nullptr;

namespace
{
constexpr u32 kuNoGuid = Kelvo_Dialogue_PlaybackObject::kuNoGuid;
// A trigger payload holds the event hash at byte 0, the mapping count at 4 and the message block
// at 8; from 12 on come the mappings, each a character hash and a GUID of four bytes.
constexpr u32 kuTriggerHeaderSize = 12;
constexpr u32 kuMappingSize = 8;
constexpr char16_t kwcLineBreak = 10;
// The band at the top of the screen, in fractions of it; centred lines, the text never a format.
constexpr f32 kfSubtitleLineSpacing = 0.75f;
constexpr f32 kfSubtitleScale = 0.9f;
constexpr u32 kuSubtitleColour = 0xFFFFFFFF;
constexpr u32 kuSubtitleFormat = 197;
} // namespace

void Kelvo_Dialogue_System::Initialise()
{
	if (s_pxPlaybackObjectList)
		return;
	s_pxPlaybackObjectList = new Kelvo_Dialogue_PlaybackObject[kiNumPlaybackObjects];
	s_pxPlaybackObjectHandleList = new Kelvo_Tracking_Handle_List(kiNumPlaybackObjects);
}

void Kelvo_Dialogue_System::ReleaseUnheld()
{
	if (!s_pxPlaybackObjectHandleList)
		return;
	// Counting down keeps the indices still to be visited valid when a release shortens the in-use
	// list.
	for (int i = s_pxPlaybackObjectHandleList->GetNumberInUse() - 1; i >= 0; --i)
	{
		const int iHandle = s_pxPlaybackObjectHandleList->GetInUse(i);
		if (!s_pxPlaybackObjectList[iHandle].m_bNoExternalHandle)
			continue;
		s_pxPlaybackObjectList[iHandle].Stop();
		s_pxPlaybackObjectHandleList->ReleaseHandle(iHandle);
	}
}

void Kelvo_Dialogue_System::Reset()
{
	// Playbacks go first, since they were started on events and lines that the store is about to
	// delete.
	ReleaseUnheld();
	Kelvo_Dialogue_Storage::Reset();
}

void Kelvo_Dialogue_System::Shutdown()
{
	ReleaseUnheld();
	// Each object's destructor calls Stop, so playbacks with a held handle end here too, before
	// the records go.
	delete[] s_pxPlaybackObjectList;
	delete s_pxPlaybackObjectHandleList;
	s_pxPlaybackObjectList = nullptr;
	s_pxPlaybackObjectHandleList = nullptr;
	Kelvo_Dialogue_Storage::Shutdown();
}

void Kelvo_Dialogue_System::Update()
{
	if (!s_pxPlaybackObjectHandleList)
		return;
	for (int i = s_pxPlaybackObjectHandleList->GetNumberInUse() - 1; i >= 0; --i)
	{
		const int iHandle = s_pxPlaybackObjectHandleList->GetInUse(i);
		Kelvo_Dialogue_PlaybackObject& rxObject = s_pxPlaybackObjectList[iHandle];
		// Update has to run first for held playbacks as well. A finished one that is held keeps
		// its handle, and m_bNoExternalHandle can still be read because Stop leaves it alone.
		if (rxObject.Update() || !rxObject.m_bNoExternalHandle)
			continue;
		rxObject.Stop();
		s_pxPlaybackObjectHandleList->ReleaseHandle(iHandle);
	}
}

Kelvo_Dialogue_Event* Kelvo_Dialogue_System::FindEvent(u32 uHashID) { return Kelvo_Dialogue_Storage::s_xHandler.FindEvent(uHashID); }

void Kelvo_Dialogue_System::PlayEvent(Kelvo_Dialogue_Event* pxEvent, u32 uSpeakerGuid, s32* piHandle)
{
	if (piHandle)
		*piHandle = -1;
	// The roll stands last, so a null event is never read and a failed roll takes no handle.
	if (!pxEvent || !s_pxPlaybackObjectHandleList || !Kelvo_Dialogue_RollProbability(pxEvent->m_ucPlayProbability))
		return;
	const int iHandle = s_pxPlaybackObjectHandleList->GetHandle();
	if (piHandle)
		*piHandle = iHandle;
	if (iHandle < 0)
		return;
	Kelvo_Dialogue_PlaybackObject& rxObject = s_pxPlaybackObjectList[iHandle];
	rxObject.Play(*pxEvent, nullptr, uSpeakerGuid, Kelvo_Dialogue_PlaybackObject::kusNoMessageBlock, kuNoGuid, 0);
	// Written at every start, as the object still carries the flag of its previous use.
	rxObject.m_bNoExternalHandle = piHandle == nullptr;
}

void Kelvo_Dialogue_System::Stop(s32& riHandle)
{
	if (riHandle == -1 || !s_pxPlaybackObjectHandleList)
		return;
	// Any other value, such as 5 with two objects, releases nothing and just becomes -1.
	if (riHandle >= 0 && riHandle < kiNumPlaybackObjects)
	{
		s_pxPlaybackObjectList[riHandle].Stop();
		s_pxPlaybackObjectHandleList->ReleaseHandle(riHandle);
	}
	riHandle = -1;
}

bool Kelvo_Dialogue_System::IsPlaying(s32 iHandle)
{
	const Kelvo_Dialogue_PlaybackObject* pxObject = GetPlaybackObject(iHandle);
	return pxObject && pxObject->m_bPlaying;
}

void Kelvo_Dialogue_System::StopAll()
{
	if (!s_pxPlaybackObjectHandleList)
		return;
	// Unheld playbacks keep their handles only until the next Update, which finds them finished
	// and releases them.
	for (int i = s_pxPlaybackObjectHandleList->GetNumberInUse() - 1; i >= 0; --i)
		s_pxPlaybackObjectList[s_pxPlaybackObjectHandleList->GetInUse(i)].Stop();
}

Kelvo_Dialogue_PlaybackObject* Kelvo_Dialogue_System::GetPlaybackObject(s32 iHandle)
{
	// Checks the range only: a handle that is not in use still yields its idle object.
	if (!s_pxPlaybackObjectList || iHandle < 0 || iHandle >= kiNumPlaybackObjects)
		return nullptr;
	return &s_pxPlaybackObjectList[iHandle];
}

int Kelvo_Dialogue_System::GetNumHandlesInUse()
{
	return s_pxPlaybackObjectHandleList ? s_pxPlaybackObjectHandleList->GetNumberInUse() : 0;
}

// A payload shorter than its line hash names no line.
void Kelvo_Dialogue_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return;
	const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
	const u32 uSize = pucData ? pxMsg->GetDataSize() : 0;
	switch (pxMsg->GetMsgID())
	{
	case MSG_PLAY_LINE:
		if (uSize >= 4)
			PlayLine(Kelvo_Endian::Load<u32>(pucData), kuNoGuid);
		break;
	case MSG_PLAY_LINE_FROM_SENDER:
		if (uSize >= 4)
			PlayLine(Kelvo_Endian::Load<u32>(pucData), pxMsg->GetFromGuid());
		break;
	case MSG_CLEAR_SUBTITLE:
		// Hides the text only: the playback goes on, the speaker GUID stays and no hook is called.
		s_pxCurrentDialogueLine = nullptr;
		break;
	case MSG_PLAY_EVENT:
		PlayTriggerEvent(*pxMsg);
		break;
	default:
		break;
	}
}

void Kelvo_Dialogue_System::PlayLine(u32 uLineHash, u32 uSpeakerGuid)
{
	Kelvo_Dialogue_Line* pxLine = Kelvo_Dialogue_Storage::s_xHandler.FindLine(uLineHash);
	if (!pxLine || !s_pxPlaybackObjectHandleList)
		return;
	const int iHandle = s_pxPlaybackObjectHandleList->GetHandle();
	if (iHandle < 0)
		return;
	// The instance GUID is still 999 from the last Stop, so a single line sends no finished
	// message.
	s_pxPlaybackObjectList[iHandle].Play(*pxLine, uSpeakerGuid);
	s_pxPlaybackObjectList[iHandle].m_bNoExternalHandle = true;
}

// The mapping count is believed only when its records fit the payload; otherwise the message is dropped.
void Kelvo_Dialogue_System::PlayTriggerEvent(const Kelvo_Message& rxMsg)
{
	const u8* pucData = static_cast<const u8*>(rxMsg.GetData());
	const u32 uSize = pucData ? rxMsg.GetDataSize() : 0;
	if (uSize < kuTriggerHeaderSize)
		return;
	const u32 uCount = Kelvo_Endian::Load<u32>(pucData + 4);
	// Multiplied in 64 bits, since a count of 0x20000000 times 8 would wrap to 0 in 32 and pass.
	// With 28 bytes, 16 are left for mappings: a count of 2 fits, 3 needs 24 and is dropped.
	if (u64(uCount) * kuMappingSize > uSize - kuTriggerHeaderSize)
		return;
	Kelvo_Dialogue_Event* pxEvent = FindEvent(Kelvo_Endian::Load<u32>(pucData));
	if (!pxEvent || !s_pxPlaybackObjectHandleList)
		return;
	Kelvo_Dialogue_CharacterMappingList xMappings;
	if (!xMappings.m_xMappings.Allocate(uCount))
		return;
	for (u32 i = 0; i < uCount; ++i)
	{
		const u8* pucMapping = pucData + kuTriggerHeaderSize + kuMappingSize * i;
		xMappings.m_xMappings[i].m_uCharacterHashID = Kelvo_Endian::Load<u32>(pucMapping);
		xMappings.m_xMappings[i].m_uCharacterGuid = Kelvo_Endian::Load<u32>(pucMapping + 4);
	}
	if (!Kelvo_Dialogue_RollProbability(pxEvent->m_ucPlayProbability))
		return;
	const int iHandle = s_pxPlaybackObjectHandleList->GetHandle();
	if (iHandle < 0)
		return;
	const u16 usBlock = Kelvo_Endian::Load<u16>(pucData + 8);
	// No common speaker is given, as the mappings name one per character. The sender becomes the
	// instance, so it is the one told when the event ends. Play copies the list, which may
	// therefore be a local.
	s_pxPlaybackObjectList[iHandle].Play(*pxEvent, &xMappings, kuNoGuid, usBlock, rxMsg.GetFromGuid(), 0);
	s_pxPlaybackObjectList[iHandle].m_bNoExternalHandle = true;
}

void Kelvo_Dialogue_System::SetCurrentDialogueLine(Kelvo_Dialogue_Line* pxLine, u32 uSpeakerGuid, f32 fDuration)
{
	s_pxCurrentDialogueLine = pxLine;
	s_uSpeakerGuid = uSpeakerGuid;
	s_fSubtitleDuration = fDuration;
	s_fSubtitleTimer = 0.0f;
	s_iSubtitleLength = 0;
	s_bSplitSubtitle = false;
	if (pxLine && pxLine->m_wszText)
	{
		// Counts the characters, breaks included, and notes whether there is a break: "Hi", a
		// break and "you" give 6 and a split subtitle.
		for (const char16_t* pwc = pxLine->m_wszText; *pwc; ++pwc, ++s_iSubtitleLength)
			s_bSplitSubtitle = s_bSplitSubtitle || *pwc == kwcLineBreak;
	}
	if (s_pfnProjectPostSetCurrentDialogueLine)
		s_pfnProjectPostSetCurrentDialogueLine(pxLine, uSpeakerGuid);
}

void Kelvo_Dialogue_System::RemoveCurrentDialogueLine(const Kelvo_Dialogue_Line* pxLine)
{
	// A line that ends after another has replaced it must not clear the newer subtitle.
	if (!pxLine || pxLine != s_pxCurrentDialogueLine)
		return;
	s_pxCurrentDialogueLine = nullptr;
	s_uSpeakerGuid = kuNoGuid;
	// When a line's destructor leads here its text is not yet freed, so the hook can still read
	// it.
	if (s_pfnProjectPostRemoveCurrentDialogueLine)
		s_pfnProjectPostRemoveCurrentDialogueLine(pxLine);
}

void Kelvo_Dialogue_System::TriggerAnimation(u32 uSpeakerGuid, u32 uAnimation)
{
	if (s_pfnProjectTriggerAnimation)
		s_pfnProjectTriggerAnimation(uSpeakerGuid, uAnimation);
}

void Kelvo_Dialogue_System::DrawSubtitle(const char16_t* wszText)
{
	// An installed hook replaces the built-in drawing entirely.
	if (s_pfnProjectRenderSubtitles)
	{
		s_pfnProjectRenderSubtitles(wszText);
		return;
	}
	Kelvo_Bounding_Rectangle xRect;
	xRect.MinX = 0.06f;
	xRect.MinY = 0.0f;
	xRect.MaxX = 0.94f;
	xRect.MaxY = 0.125f;
	Kelvo_Font_System::SetFont(0);
	Kelvo_Font_System::Print(xRect, 0.0f, 0.0f, kfSubtitleLineSpacing, kfSubtitleScale, kuSubtitleColour,
							 kuSubtitleFormat, wszText);
}

// A text with line breaks shows one of its lines at a time: the one in which the elapsed share of the
// duration, as a share of the characters, falls. A break itself belongs to the line after it.
void Kelvo_Dialogue_System::RenderSubtitles()
{
	const Kelvo_Dialogue_Line* pxLine = s_pxCurrentDialogueLine;
	if (!pxLine || s_iSubtitleLength == 0 || !pxLine->m_wszText)
		return;
	// The timer advances here and not in Update, so a second call in one frame would make the
	// pages run too fast.
	s_fSubtitleTimer += Kelvo_Timers::s_fGameTime;
	// Running out only stops the drawing; the line stays current until it is removed or replaced.
	// As the timer starts at 0, this also keeps a zero duration from reaching the division below.
	if (s_fSubtitleTimer >= s_fSubtitleDuration)
		return;
	const char16_t* wszText = pxLine->m_wszText;
	if (!s_bSplitSubtitle)
	{
		DrawSubtitle(wszText);
		return;
	}
	// The elapsed time as a character index: 1 second of 4 in a text of 40 characters gives 10.
	const s32 iShare = s32(std::lround(s_fSubtitleTimer * f32(s_iSubtitleLength) / s_fSubtitleDuration));
	// Rounding can reach the end before the time is up: 3.96 of 4 seconds gives 39.6, so 40, which
	// is past the last character.
	if (iShare >= s_iSubtitleLength)
		return;
	// Walks back to the break before the index, or to the start of the text. In "Hi", break,
	// "you", index 4 goes back to the break at 2, and the next loop moves on to 3, so "you" is
	// shown.
	s32 iStart = iShare;
	for (s32 iSteps = 0; iSteps < iShare && iStart > 0 && wszText[iStart] != kwcLineBreak; ++iSteps)
		--iStart;
	// Skips a whole run of breaks; the closing zero is no break, so the loop ends there at the
	// latest.
	while (wszText[iStart] == kwcLineBreak)
		++iStart;
	char16_t awcPage[kuPageCharacters + 1];
	u32 uCount = 0;
	// Stops at the next break, at the end of the text or at 256 characters, cutting a longer page;
	// the extra element holds the zero.
	while (uCount < kuPageCharacters && wszText[iStart + s32(uCount)] && wszText[iStart + s32(uCount)] != kwcLineBreak)
	{
		awcPage[uCount] = wszText[iStart + s32(uCount)];
		++uCount;
	}
	awcPage[uCount] = 0;
	DrawSubtitle(awcPage);
}
