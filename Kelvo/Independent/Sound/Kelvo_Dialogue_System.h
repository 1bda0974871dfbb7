#pragma once
// The static front of dialogue: two playback objects handed out by handle, played on request (the
// game's dialogue manager) or on the client messages 74, 75 (a line) and 128 (a dialogue trigger's
// event with its speakers), advanced once a frame, and the one current subtitle line drawn page by page.
// A playback started without a handle for the caller is released by the system once it has finished;
// one whose handle a caller holds stays until the caller's Stop, through StopAll and Reset.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Dialogue_Event;
class Kelvo_Dialogue_Line;
class Kelvo_Dialogue_PlaybackObject;
class Kelvo_Message;
class Kelvo_Tracking_Handle_List;

class Kelvo_Dialogue_System
{
public:
	static constexpr int kiNumPlaybackObjects = 2;
	static constexpr u16 MSG_PLAY_LINE = 74;
	static constexpr u16 MSG_PLAY_LINE_FROM_SENDER = 75;
	static constexpr u16 MSG_CLEAR_SUBTITLE = 80;
	static constexpr u16 MSG_PLAY_EVENT = 128;
	static constexpr u32 kuPageCharacters = 256;

	static void Initialise();
	// Stops and releases the handle-less playbacks, then the store drops the level's records.
	static void Reset();
	static void Shutdown();
	static void Update();

	// The dialogue event of that name hash in the dialogue store, or null.
	static Kelvo_Dialogue_Event* FindEvent(u32 uHashID);
	// Plays the event spoken by uSpeakerGuid. With piHandle the caller gets the handle (-1 when the event
	// is null, fails its probability roll or no playback is free) and must Stop it.
	static void PlayEvent(Kelvo_Dialogue_Event* pxEvent, u32 uSpeakerGuid, s32* piHandle);
	// Stops and releases a held handle, which becomes -1.
	static void Stop(s32& riHandle);
	static bool IsPlaying(s32 iHandle);
	// Stops every playback in use, keeping the handles.
	static void StopAll();
	static void HandleMessage(const Kelvo_Message* pxMsg);

	static void SetCurrentDialogueLine(Kelvo_Dialogue_Line* pxLine, u32 uSpeakerGuid, f32 fDuration);
	// Drops the line when it is the current one.
	static void RemoveCurrentDialogueLine(const Kelvo_Dialogue_Line* pxLine);
	// Draws the current line's subtitle, or its current page when it holds line breaks.
	static void RenderSubtitles();
	static void TriggerAnimation(u32 uSpeakerGuid, u32 uAnimation);

	static Kelvo_Dialogue_PlaybackObject* GetPlaybackObject(s32 iHandle);
	static const Kelvo_Dialogue_Line* GetCurrentDialogueLine() { return s_pxCurrentDialogueLine; }
	static int GetNumHandlesInUse();

	static Kelvo_Dialogue_PlaybackObject* s_pxPlaybackObjectList;
	static Kelvo_Tracking_Handle_List* s_pxPlaybackObjectHandleList;
	static Kelvo_Dialogue_Line* s_pxCurrentDialogueLine;
	static u32 s_uSpeakerGuid;
	static f32 s_fSubtitleDuration;
	static f32 s_fSubtitleTimer;
	static s32 s_iSubtitleLength;
	static bool s_bSplitSubtitle;

	// Game hooks; this game installs none.
	static void (*s_pfnProjectRenderSubtitles)(const char16_t* wszText);
	static void (*s_pfnProjectTriggerAnimation)(u32 uSpeakerGuid, u32 uAnimation);
	static void (*s_pfnProjectPostSetCurrentDialogueLine)(Kelvo_Dialogue_Line* pxLine, u32 uSpeakerGuid);
	static void (*s_pfnProjectPostRemoveCurrentDialogueLine)(const Kelvo_Dialogue_Line* pxLine);

private:
	// Stops and releases the playbacks in use that nobody holds, last handle first.
	static void ReleaseUnheld();
	static void PlayLine(u32 uLineHash, u32 uSpeakerGuid);
	static void PlayTriggerEvent(const Kelvo_Message& rxMsg);
	static void DrawSubtitle(const char16_t* wszText);
};
