#pragma once
// The level's interactive music. Music triggers ask for a track (114, by its name hash; 0 stops), for
// a loop of another intensity (115) or for the last track again (116); each request becomes a short
// queue of states to play. The queued states are handed one after another to the music player
// (Kelvo_Music_System), each as a file chosen at random among the state's files, with the fades the
// track gives. A change of intensity waits for the current bar's end when the track gives its tempo,
// so that loops join on the beat, and a track whose loops play longer than its duration without a
// request ends through its outro. Cutscenes pause the music and release its stream.
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_Handler.h"

class Kelvo_Message;

struct Kelvo_MetaMusic_TrackIndex
{
	s32 m_iTrack = -1;
	bool operator==(const Kelvo_MetaMusic_TrackIndex&) const = default;
};

struct Kelvo_MetaMusic_QueueEntry
{
	Kelvo_MetaMusic_TrackIndex m_xTrackIndex;
	Kelvo_MetaMusicState m_eState = KELVO_METAMUSIC_NOSTATE;
	// The entry may cut the music before the end of the current file (at the next bar line).
	bool m_bImmediate = false;
};

class Kelvo_MetaMusic_System
{
public:
	static constexpr u16 MSG_PLAY = 114;
	static constexpr u16 MSG_CHANGE_STATE = 115;
	static constexpr u16 MSG_RESTART = 116;
	static constexpr s32 kiQueueSize = 8;

	static void Initialise();
	// Resumes a music player paused here, stops the music at once, frees the tracks and forgets every
	// request.
	static void Reset();
	static void Shutdown();
	static void Update();
	// 114 to 116; a payload shorter than its message's counts as none.
	static void HandleMessage(const Kelvo_Message* pxMsg);

	static void PlayTrackByIndex(Kelvo_MetaMusic_TrackIndex xTrack, bool bHighPriority);
	// Ends the music: at once, or through the outro of the loop playing or queued.
	static void StopTrack(bool bImmediate);
	// Asks for a loop state (ambient, tension or action); any other state is ignored.
	static void ChangeState(Kelvo_MetaMusicState eState);
	// Pauses nest: the first pauses the music player, and only the last Unpause resumes the music.
	static void Pause(bool bInstant);
	// Stops the music player's track (to free its stream) and counts a pause; the last Unpause starts
	// the interrupted intro or loop again.
	static void PauseAndReleaseSound(bool bInstant);
	static void Unpause();
	static void PlayNextInQueue();
	static f32 GetFadeTime(Kelvo_MetaMusic_TrackIndex xFromTrack, Kelvo_MetaMusicState eFromState,
						   Kelvo_MetaMusic_TrackIndex xToTrack, Kelvo_MetaMusicState eToState, bool bImmediate);

	// The in-game save's entry (the newest queued, else the current), and its restoring: the queue
	// emptied, nothing current, and a saved track and state queued to start at the next update.
	static Kelvo_MetaMusic_QueueEntry GetStateToSave();
	static void RestoreState(Kelvo_MetaMusic_TrackIndex xTrack, Kelvo_MetaMusicState eState);

	// The queued entry k (0 the head), for tests and the save.
	static const Kelvo_MetaMusic_QueueEntry& GetQueueEntry(s32 k) { return s_axQueue[(s_iQueuePosition + k) % kiQueueSize]; }
	static int GetPauseCount() { return s_iPauseCount; }

	// The last message of each of 114 to 116 as it came (the media debug display and tests): how many
	// came, the running number of the last among all three kinds, and its first payload bytes.
	static constexpr u32 kuRequestBytes = 8;
	struct Request
	{
		u32 m_uCount;
		u32 m_uOrder;
		u32 m_uSize;
		u8 m_aucPayload[kuRequestBytes];
	};
	static const Request& GetLastRequest(u16 usMsgID);

	static Kelvo_MetaMusic_Handler s_xHandler;
	static Kelvo_MetaMusic_QueueEntry s_axQueue[kiQueueSize];
	static s32 s_iQueuePosition;
	static s32 s_iQueueLength;
	static Kelvo_MetaMusic_TrackIndex s_xCurrentTrack;
	static Kelvo_MetaMusicState s_eCurrentState;
	static Kelvo_MetaMusic_TrackIndex s_xLastTrackRequested;
	static u32 s_uCurrentFilenameHash;
	static f32 s_fIdleTimer;
	static f32 s_fTransitionPosition;
	static f32 s_fPreviousPosition;
	static s32 s_iPauseCount;
	static bool s_bPausedMusicSystem;

private:
	static void RecordRequest(const Kelvo_Message& rxMsg);
	static void EmptyQueue();
	// Keeps the first uCount entries (no more than there are).
	static void KeepEntries(s32 iCount);
	static void Push(Kelvo_MetaMusic_TrackIndex xTrack, Kelvo_MetaMusicState eState, bool bImmediate);
	static void Forget();

	static Request s_axRequests[3];
	static u32 s_uRequests;
};
