#pragma once
// Plays one item at a time of one dialogue event (or a single line) for a playback object: waits the
// item's delay, starts the line's sample placed at its speaker and its subtitle, sends the item's
// messages, walks a sequential event's list and, for a sub-event, takes a further controller and
// waits for it. Controllers come from a fixed pool of 8 and never from the heap.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Dialogue_Event;
class Kelvo_Dialogue_Line;
class Kelvo_Dialogue_PlaybackObject;

class Kelvo_Dialogue_Controller
{
public:
	static constexpr int kiPoolSize = 8;

	// A fresh controller from the pool, or null when all 8 are in use.
	static Kelvo_Dialogue_Controller* Take();
	// Stops the controller (and its sub-controllers) and gives it back to the pool; null is ignored.
	static void Release(Kelvo_Dialogue_Controller* pxController);
	static int GetNumInUse();

	// Starts item iIndex of the event; a negative index leaves the controller as it is.
	void Play(s32 iIndex, Kelvo_Dialogue_Event& rxEvent, Kelvo_Dialogue_PlaybackObject& rxOwner);
	// Once a frame; true while it still has something to play.
	bool Update();
	// Ends the controller and its sub-controllers at once, sending no message.
	void StopPlaying();
	// Creates and sets up the line's sample; starts it and the subtitle unless a delay runs first.
	void CreateSound(Kelvo_Dialogue_Line& rxLine);

	Kelvo_Dialogue_Event* m_pxEvent = nullptr;
	Kelvo_Dialogue_PlaybackObject* m_pxOwner = nullptr;
	Kelvo_Dialogue_Line* m_pxDialogueLine = nullptr;
	u32 m_uCurrentSpeaker = 999;
	bool m_bActive = false;
	f32 m_fRemainingDelayTime = 0.0f;
	u32 m_uCurrentItem = 0;
	u32 m_uEndMessageID = 0;
	s32 m_iSoundSystemHandle = -1;
	Kelvo_Dialogue_Controller* m_pxNextController = nullptr;
	f32 m_fSubtitleTimer = 0.0f;
	f32 m_fVolumeScale = 1.0f;

private:
	// The sample's volume (and, for a line at a speaker, its position; bRadius also sets its ranges).
	void ApplySoundSettings(bool bRadius);
	void StartLine();
	// The item's sample, subtitle and animation end.
	void EndItem();
};
