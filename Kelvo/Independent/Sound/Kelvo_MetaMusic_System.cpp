/*
 * Turns play, state and restart requests into entries of a small ring buffer and feeds them one by
 * one to Kelvo_Music_System. HandleMessage leads to PlayTrackByIndex, StopTrack or ChangeState,
 * which rewrite the queue behind whatever is playing. Update works out when the front entry is
 * due, and PlayNextInQueue takes it off, picks a file and makes it current. Pausing stops Update,
 * while requests still edit the queue. The state is all static: Initialise sets the playing state
 * to its start values, and Reset also stops the music, frees the tracks and clears the recorded
 * requests.
 */
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MsgData_Media.h"

typedef Kelvo_MetaMusic_System MMS;
typedef Kelvo_MetaMusic_TrackIndex TrackIndex;
typedef Kelvo_MetaMusic_QueueEntry QueueEntry;

Kelvo_MetaMusic_Handler MMS::s_xHandler;
QueueEntry MMS::s_axQueue[kiQueueSize];
s32 MMS::s_iQueuePosition = 0;
s32 MMS::s_iQueueLength = 0;
TrackIndex MMS::s_xCurrentTrack;
Kelvo_MetaMusicState MMS::s_eCurrentState = KELVO_METAMUSIC_NOSTATE;
TrackIndex MMS::s_xLastTrackRequested;
// Hash of the file last started here. Update compares it with the player's own hash to notice that
// something else has started other music.
u32 MMS::s_uCurrentFilenameHash = 0;
f32 MMS::s_fIdleTimer = 0.0f;
// Position in the current file at which the next entry takes over; negative means not worked out
// yet. It belongs to one file, so starting another or emptying the queue sets it back to -1.
f32 MMS::s_fTransitionPosition = -1.0f;
f32 MMS::s_fPreviousPosition = 0.0f;
s32 MMS::s_iPauseCount = 0;
bool MMS::s_bPausedMusicSystem = false;
MMS::Request MMS::s_axRequests[3] = {};
u32 MMS::s_uRequests = 0;

namespace
{
constexpr TrackIndex kxNoTrack{};
constexpr f32 kfBarLineGrace = 0.05f;
constexpr f32 kfReleaseFadeTime = 0.5f;

const Kelvo_MetaMusic* Track(TrackIndex xTrack) { return MMS::s_xHandler.GetTrack(xTrack.m_iTrack); }

Kelvo_MetaMusicState IntroLoopState(const Kelvo_MetaMusic* pxTrack)
{
	return pxTrack ? pxTrack->m_eIntroLoopState : KELVO_METAMUSIC_AMBIENT;
}

bool HasMusic(const Kelvo_MetaMusic* pxTrack, s32 eState) { return pxTrack && pxTrack->HasMusic(eState); }

// The loop a state belongs to: a transition's target, an outro's loop; the intro's is the track's
// intro loop state.
Kelvo_MetaMusicState LoopState(const Kelvo_MetaMusic* pxTrack, s32 eState)
{
	switch (eState)
	{
	case KELVO_METAMUSIC_INTRO:
		return IntroLoopState(pxTrack);
	case KELVO_METAMUSIC_AMBIENTOUTRO:
	case KELVO_METAMUSIC_AMBIENT:
	case KELVO_METAMUSIC_TENSION_TO_AMBIENT:
	case KELVO_METAMUSIC_ACTION_TO_AMBIENT:
		return KELVO_METAMUSIC_AMBIENT;
	case KELVO_METAMUSIC_TENSIONOUTRO:
	case KELVO_METAMUSIC_AMBIENT_TO_TENSION:
	case KELVO_METAMUSIC_TENSION:
	case KELVO_METAMUSIC_ACTION_TO_TENSION:
		return KELVO_METAMUSIC_TENSION;
	case KELVO_METAMUSIC_ACTIONOUTRO:
	case KELVO_METAMUSIC_AMBIENT_TO_ACTION:
	case KELVO_METAMUSIC_TENSION_TO_ACTION:
	case KELVO_METAMUSIC_ACTION:
		return KELVO_METAMUSIC_ACTION;
	default:
		return KELVO_METAMUSIC_NOSTATE;
	}
}

// The outro of a loop state (none for anything else).
Kelvo_MetaMusicState OutroOf(Kelvo_MetaMusicState eLoop)
{
	switch (eLoop)
	{
	case KELVO_METAMUSIC_AMBIENT:
		return KELVO_METAMUSIC_AMBIENTOUTRO;
	case KELVO_METAMUSIC_TENSION:
		return KELVO_METAMUSIC_TENSIONOUTRO;
	case KELVO_METAMUSIC_ACTION:
		return KELVO_METAMUSIC_ACTIONOUTRO;
	default:
		return KELVO_METAMUSIC_NOSTATE;
	}
}

// The two states must differ: from ambient to ambient would give AMBIENT_TO_ACTION. Any eFrom
// other than ambient or tension is taken as action.
Kelvo_MetaMusicState GetTransitionState(Kelvo_MetaMusicState eFrom, Kelvo_MetaMusicState eTo)
{
	switch (eFrom)
	{
	case KELVO_METAMUSIC_AMBIENT:
		return eTo == KELVO_METAMUSIC_TENSION ? KELVO_METAMUSIC_AMBIENT_TO_TENSION : KELVO_METAMUSIC_AMBIENT_TO_ACTION;
	case KELVO_METAMUSIC_TENSION:
		return eTo == KELVO_METAMUSIC_AMBIENT ? KELVO_METAMUSIC_TENSION_TO_AMBIENT : KELVO_METAMUSIC_TENSION_TO_ACTION;
	default:
		return eTo == KELVO_METAMUSIC_AMBIENT ? KELVO_METAMUSIC_ACTION_TO_AMBIENT : KELVO_METAMUSIC_ACTION_TO_TENSION;
	}
}

const Kelvo_MetaMusic_StateDefinition* Definition(const Kelvo_MetaMusic* pxTrack, s32 eState)
{
	return pxTrack && eState >= 0 && eState < KELVO_METAMUSIC_NUMSTATES ? &pxTrack->m_axStates[eState] : nullptr;
}
f32 FadeIn(const Kelvo_MetaMusic* pxTrack, s32 eState)
{
	const Kelvo_MetaMusic_StateDefinition* pxDef = Definition(pxTrack, eState);
	return pxDef ? pxDef->m_fFadeInTime : 0.0f;
}
f32 FadeOut(const Kelvo_MetaMusic* pxTrack, s32 eState)
{
	const Kelvo_MetaMusic_StateDefinition* pxDef = Definition(pxTrack, eState);
	return pxDef ? pxDef->m_fFadeOutTime : 0.0f;
}

// Seconds of one bar of the loop playing in the state; 0 outside a loop or without a tempo.
f32 BarLength(const Kelvo_MetaMusic* pxTrack, Kelvo_MetaMusicState eState)
{
	if (!pxTrack)
		return 0.0f;
	f32 fBPM = 0.0f, fBeats = 0.0f;
	switch (eState)
	{
	case KELVO_METAMUSIC_AMBIENT:
		fBPM = pxTrack->m_fAmbientBeatsPerMinute;
		fBeats = pxTrack->m_fAmbientLoopBeats;
		break;
	case KELVO_METAMUSIC_TENSION:
		fBPM = pxTrack->m_fTensionBeatsPerMinute;
		fBeats = pxTrack->m_fTensionLoopBeats;
		break;
	case KELVO_METAMUSIC_ACTION:
		fBPM = pxTrack->m_fActionBeatsPerMinute;
		fBeats = pxTrack->m_fActionLoopBeats;
		break;
	default:
		return 0.0f;
	}
	// At 120 beats a minute and 4 beats, 60 / 120 * 4 gives a bar of 2 seconds.
	return fBPM != 0.0f ? 60.0f / fBPM * fBeats : 0.0f;
}

// Entry k of the walk over the current entry (k = -1) and then the queue from its head.
QueueEntry WalkEntry(s32 k)
{
	return k < 0 ? QueueEntry{MMS::s_xCurrentTrack, MMS::s_eCurrentState, false} : MMS::GetQueueEntry(k);
}

f32 RemainingTime()
{
	return Kelvo_Music_System::GetCurrentTrackLength() - Kelvo_Music_System::GetCurrentTrackPosition();
}
} // namespace

void MMS::EmptyQueue()
{
	s_iQueueLength = 0;
	s_fTransitionPosition = -1.0f;
}

void MMS::KeepEntries(s32 iCount)
{
	// Entries are cut from the back only, so the front and the take-over position planned for it
	// stay unless nothing is left.
	s_iQueueLength = std::clamp(iCount, 0, s_iQueueLength);
	if (s_iQueueLength == 0)
		s_fTransitionPosition = -1.0f;
}

void MMS::Push(TrackIndex xTrack, Kelvo_MetaMusicState eState, bool bImmediate)
{
	// A full queue drops the new entry silently. Otherwise the slot wraps round: with position 6
	// and length 3 the entry goes to (6 + 3) % 8 = 1.
	if (s_iQueueLength >= kiQueueSize)
		return;
	s_axQueue[(s_iQueuePosition + s_iQueueLength) % kiQueueSize] = QueueEntry{xTrack, eState, bImmediate};
	++s_iQueueLength;
}

// Clears only what counts as current. The queue, the player and s_xLastTrackRequested stay, and
// the last of these is what lets a restart request work after the music has ended.
void MMS::Forget()
{
	s_xCurrentTrack = kxNoTrack;
	s_eCurrentState = KELVO_METAMUSIC_NOSTATE;
	s_uCurrentFilenameHash = 0;
}

void MMS::Initialise()
{
	s_iQueuePosition = 0;
	EmptyQueue();
	Forget();
	s_xLastTrackRequested = kxNoTrack;
	s_fIdleTimer = 0.0f;
	s_fPreviousPosition = 0.0f;
	s_iPauseCount = 0;
	s_bPausedMusicSystem = false;
}

void MMS::Reset()
{
	// Has to come before Initialise, which clears the flag; after that nothing here would resume
	// the player.
	if (s_bPausedMusicSystem)
		Kelvo_Music_System::Unpause(false);
	StopTrack(true);
	s_xHandler.Free();
	Initialise();
	std::fill(std::begin(s_axRequests), std::end(s_axRequests), Request{});
	s_uRequests = 0;
}

void MMS::Shutdown()
{
	StopTrack(true);
	s_xHandler.Free();
	s_iPauseCount = 0;
	Forget();
}

void MMS::RecordRequest(const Kelvo_Message& rxMsg)
{
	// The message ID is the index, so it must lie between MSG_PLAY and MSG_RESTART; HandleMessage
	// checks that before calling.
	Request& rxRequest = s_axRequests[rxMsg.GetMsgID() - MSG_PLAY];
	++rxRequest.m_uCount;
	rxRequest.m_uOrder = ++s_uRequests;
	rxRequest.m_uSize = rxMsg.GetData() ? std::min(rxMsg.GetDataSize(), kuRequestBytes) : 0;
	std::memset(rxRequest.m_aucPayload, 0, kuRequestBytes);
	if (rxRequest.m_uSize)
		std::memcpy(rxRequest.m_aucPayload, rxMsg.GetData(), rxRequest.m_uSize);
}

const MMS::Request& MMS::GetLastRequest(u16 usMsgID)
{
	static const Request s_xNone = {};
	return usMsgID >= MSG_PLAY && usMsgID <= MSG_RESTART ? s_axRequests[usMsgID - MSG_PLAY] : s_xNone;
}

void MMS::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() < MSG_PLAY || pxMsg->GetMsgID() > MSG_RESTART)
		return;
	// Recorded before the payload's size is checked, so a request that is then ignored still shows
	// up in GetLastRequest.
	RecordRequest(*pxMsg);
	const u32 uSize = pxMsg->GetData() ? pxMsg->GetDataSize() : 0;
	switch (pxMsg->GetMsgID())
	{
	case MSG_PLAY:
	{
		if (uSize < sizeof(Kelvo_MsgData_MetaMusic_Play))
			return;
		Kelvo_MsgData_MetaMusic_Play xPlay;
		// Copying into a local means the payload need not be aligned for the struct.
		std::memcpy(&xPlay, pxMsg->GetData(), sizeof(xPlay));
		const u32 uTrackID = xPlay.m_uTrackID;
		const bool bHighPriority = xPlay.m_ucHighPriority != 0;
		if (uTrackID == 0)
		{
			StopTrack(bHighPriority);
			return;
		}
		for (s32 i = 0; i < s_xHandler.m_iNumberOfMusicTracks; ++i)
		{
			if (s_xHandler.m_pxMusicTracks[i].m_uNameHash == uTrackID)
			{
				PlayTrackByIndex(TrackIndex{i}, bHighPriority);
				return;
			}
		}
		// A hash that matches no track leaves the music and the queue as they are.
		return;
	}
	case MSG_CHANGE_STATE:
		if (uSize >= sizeof(Kelvo_MsgData_MetaMusic_ChangeState))
			ChangeState(Kelvo_MetaMusicState(static_cast<const u8*>(pxMsg->GetData())[0]));
		return;
	default:
		// Restarts only from silence: while a track is current, its outro included, the request
		// does nothing.
		if (uSize >= sizeof(Kelvo_MsgData_MetaMusic_Restart) && s_xCurrentTrack == kxNoTrack &&
			s_xLastTrackRequested != kxNoTrack)
			PlayTrackByIndex(s_xLastTrackRequested, false);
		return;
	}
}

// Three cases: the track is already playing and not in its outro, so it is kept going; it is
// already queued, so the request changes nothing more; or the present music is stopped and the
// track's intro and first loop are queued.
void MMS::PlayTrackByIndex(TrackIndex xTrack, bool bHighPriority)
{
	s_xLastTrackRequested = xTrack;
	const Kelvo_MetaMusic* pxTrack = Track(xTrack);
	if (s_xCurrentTrack != kxNoTrack && xTrack == s_xCurrentTrack && !Kelvo_MetaMusic_IsOutroState(s_eCurrentState))
	{
		// The track plays on: drop what would end it or change to another track.
		for (s32 k = 0; k < s_iQueueLength; ++k)
		{
			const QueueEntry& rxEntry = GetQueueEntry(k);
			if (!(rxEntry.m_xTrackIndex == xTrack) || Kelvo_MetaMusic_IsOutroState(rxEntry.m_eState))
			{
				// Everything from the first unwanted entry on goes, since later entries were
				// queued to follow it.
				KeepEntries(k);
				break;
			}
		}
		// The music must end up in a loop. If the last state left is an intro or a transition, the
		// loop it leads to is added again, as the cut above may have removed it.
		const Kelvo_MetaMusicState eLast = s_iQueueLength ? GetQueueEntry(s_iQueueLength - 1).m_eState : s_eCurrentState;
		if (!Kelvo_MetaMusic_IsLoopState(eLast))
		{
			// Loops and outros cannot reach this point, so the enum's order is enough to tell a
			// transition, which lies past ACTIONOUTRO, from an intro.
			const bool bTransition = eLast > KELVO_METAMUSIC_ACTIONOUTRO;
			Push(xTrack, bTransition ? LoopState(pxTrack, eLast) : IntroLoopState(pxTrack), false);
		}
		s_fIdleTimer = 0.0f;
		return;
	}
	for (s32 k = 0; k < s_iQueueLength; ++k)
		if (GetQueueEntry(k).m_xTrackIndex == xTrack)
			return;
	// The stop must come before the pushes because it cuts the queue. With an ambient loop playing
	// and low priority, the queue becomes AMBIENTOUTRO, INTRO, loop; with high priority only the
	// last two are queued, and the next Update starts them.
	StopTrack(bHighPriority);
	Push(xTrack, KELVO_METAMUSIC_INTRO, false);
	Push(xTrack, IntroLoopState(pxTrack), false);
}

// A gentle stop walks from the current entry through the queue to the first one an outro can
// follow, drops what comes after it and queues the outro there. With nothing current, dropping the
// queue is enough.
void MMS::StopTrack(bool bImmediate)
{
	if (s_xCurrentTrack == kxNoTrack)
	{
		EmptyQueue();
		return;
	}
	if (!bImmediate)
	{
		for (s32 k = -1; k < s_iQueueLength; ++k)
		{
			const QueueEntry xEntry = WalkEntry(k);
			const Kelvo_MetaMusic* pxTrack = Track(xEntry.m_xTrackIndex);
			const Kelvo_MetaMusicState eState = xEntry.m_eState;
			if (Kelvo_MetaMusic_IsLoopState(eState))
			{
				KeepEntries(k + 1);
				Push(xEntry.m_xTrackIndex, OutroOf(eState), true);
				return;
			}
			if (eState == KELVO_METAMUSIC_INTRO || eState > KELVO_METAMUSIC_ACTIONOUTRO)
			{
				const Kelvo_MetaMusicState eOutro = OutroOf(LoopState(pxTrack, eState));
				const bool bOutroImmediate = eState == KELVO_METAMUSIC_INTRO && !HasMusic(pxTrack, IntroLoopState(pxTrack));
				// A playing intro or transition may be too near its end to fade into the outro.
				// With a 2 second fade and 1.5 seconds left, the walk moves on, and the outro
				// follows the next suitable entry instead.
				if (k < 0 && Kelvo_Music_System::GetCurrentTrackHash() != 0 && !Kelvo_Music_System::IsCurrentTrackLooping())
				{
					const TrackIndex xTo = HasMusic(pxTrack, eOutro) ? xEntry.m_xTrackIndex : kxNoTrack;
					if (GetFadeTime(s_xCurrentTrack, s_eCurrentState, xTo, eOutro, bOutroImmediate) > RemainingTime())
						continue;
				}
				KeepEntries(k + 1);
				Push(xEntry.m_xTrackIndex, eOutro, bOutroImmediate);
				return;
			}
			// An outro is already on its way, so it is kept and only what was to follow it is
			// dropped.
			KeepEntries(k + 1);
			return;
		}
	}
	// Reached for an immediate stop, or when the walk found no place for an outro. In the second
	// case PlayNextInQueue meets an empty queue and fades the player out.
	EmptyQueue();
	if (bImmediate)
	{
		Kelvo_Music_System::Stop(0.0f);
		Forget();
	}
	else
		PlayNextInQueue();
}

// Reroutes the music to another loop of the same track. With ambient playing and action asked for,
// the queue becomes AMBIENT_TO_ACTION, which may cut in at a bar line, then ACTION, which waits
// for the transition to end.
void MMS::ChangeState(Kelvo_MetaMusicState eState)
{
	if (!Kelvo_MetaMusic_IsLoopState(eState))
		return;
	s_fIdleTimer = 0.0f;
	// The newest entry shows where the music is heading. If that is an outro or silence, the
	// request is ignored rather than reviving the track.
	const QueueEntry xNewest = s_iQueueLength ? GetQueueEntry(s_iQueueLength - 1) : WalkEntry(-1);
	const Kelvo_MetaMusic* pxTrack = Track(xNewest.m_xTrackIndex);
	if (!pxTrack || Kelvo_MetaMusic_IsOutroState(xNewest.m_eState) || xNewest.m_eState == KELVO_METAMUSIC_NOSTATE)
		return;
	Kelvo_MetaMusicState eDesired = eState;
	// A track without music for the wanted loop falls back to tension; if tension is what is
	// missing, the request is dropped.
	if (!pxTrack->HasMusic(eState))
	{
		if (eState == KELVO_METAMUSIC_TENSION || !pxTrack->HasMusic(KELVO_METAMUSIC_TENSION))
			return;
		eDesired = KELVO_METAMUSIC_TENSION;
	}
	for (s32 k = -1; k < s_iQueueLength; ++k)
	{
		const QueueEntry xEntry = WalkEntry(k);
		if (!(xEntry.m_xTrackIndex == xNewest.m_xTrackIndex) || Kelvo_MetaMusic_IsOutroState(xEntry.m_eState) ||
			xEntry.m_eState == KELVO_METAMUSIC_NOSTATE)
			continue;
		// The first entry of this track that can lead on is kept, and older plans behind it are
		// replaced. If it is already the wanted loop, cancelling those plans is all that is
		// needed.
		KeepEntries(k + 1);
		if (xEntry.m_eState == eDesired)
			return;
		const Kelvo_MetaMusicState eFrom = LoopState(pxTrack, xEntry.m_eState);
		// A loop may be left at a bar line, while an intro or a transition plays to its end.
		const bool bImmediate = Kelvo_MetaMusic_IsLoopState(xEntry.m_eState);
		if (eFrom != eDesired)
		{
			Push(xEntry.m_xTrackIndex, GetTransitionState(eFrom, eDesired), bImmediate);
			Push(xEntry.m_xTrackIndex, eDesired, false);
		}
		else
			Push(xEntry.m_xTrackIndex, eDesired, bImmediate);
		return;
	}
}

void MMS::PlayNextInQueue()
{
	// Read before entries are taken off, so that the front entry's flag still sets the fade when
	// that entry has no music and a later one is played.
	const bool bImmediate = s_iQueueLength ? GetQueueEntry(0).m_bImmediate : true;
	while (s_iQueueLength)
	{
		const QueueEntry xEntry = GetQueueEntry(0);
		s_iQueuePosition = (s_iQueuePosition + 1) % kiQueueSize;
		--s_iQueueLength;
		const Kelvo_MetaMusic* pxTrack = Track(xEntry.m_xTrackIndex);
		if (!HasMusic(pxTrack, xEntry.m_eState))
			continue;
		const Kelvo_MetaMusic_StateDefinition& rxDef = pxTrack->m_axStates[xEntry.m_eState];
		// The file count is the divisor and must not be 0. With first index 10, 3 files and a
		// random 7, 7 % 3 = 1 picks file 11.
		const u32 uPick = Kelvo_Random::s_xSharedGenerator.Next() % u32(rxDef.m_iNumberOfFiles);
		const Kelvo_MetaMusic_File& rxFile = pxTrack->m_pxFiles[rxDef.m_iFirstIndex + s32(uPick)];
		if (rxFile.m_xFilename.IsEmpty())
			continue;

		// Needs the outgoing track and state, so it comes before they are overwritten. A file that
		// does not loop cannot fade for longer than it has left, hence the limit.
		f32 fFade = GetFadeTime(s_xCurrentTrack, s_eCurrentState, xEntry.m_xTrackIndex, xEntry.m_eState, bImmediate);
		if (Kelvo_Music_System::GetCurrentTrackHash() != 0 && !Kelvo_Music_System::IsCurrentTrackLooping())
			fFade = std::max(std::min(fFade, RemainingTime()), 0.0f);
		s_xCurrentTrack = xEntry.m_xTrackIndex;
		s_eCurrentState = xEntry.m_eState;
		s_fTransitionPosition = -1.0f;
		s_uCurrentFilenameHash = Kelvo_GetHashID(rxFile.m_xFilename.Buffer);
		const bool bLoopState = Kelvo_MetaMusic_IsLoopState(xEntry.m_eState);
		// When a new file is wanted after each pass, the player must not loop this one. The state
		// queues itself again for another pick, but only if nothing else waits, so that a planned
		// change is not held up.
		const bool bLoop = bLoopState && !(pxTrack->ChooseNewFileAfterEachLoop() && rxDef.m_iNumberOfFiles > 1);
		Kelvo_Music_System::Play(rxFile.m_xFilename.Buffer, pxTrack->m_fVolume * rxFile.m_fVolume, bLoop, fFade);
		if (bLoopState && !bLoop && s_iQueueLength == 0)
			Push(xEntry.m_xTrackIndex, xEntry.m_eState, false);
		return;
	}
	Kelvo_Music_System::Stop(GetFadeTime(s_xCurrentTrack, s_eCurrentState, kxNoTrack, KELVO_METAMUSIC_NOSTATE, bImmediate));
	Forget();
	s_fIdleTimer = 0.0f;
	s_fTransitionPosition = -1.0f;
}

// Between tracks the old track's outro fade-out counts, unless there is no old track or the new
// one cuts in, when the new intro's fade-in does. Within a track, leaving a loop uses the fade-in
// of what comes next, and leaving any other state uses its own fade-out unless the change is
// immediate.
f32 MMS::GetFadeTime(TrackIndex xFromTrack, Kelvo_MetaMusicState eFromState, TrackIndex xToTrack,
					 Kelvo_MetaMusicState eToState, bool bImmediate)
{
	const Kelvo_MetaMusic* pxFrom = Track(xFromTrack);
	const Kelvo_MetaMusic* pxTo = Track(xToTrack);
	if (!pxFrom && !pxTo)
		return 0.0f;
	const Kelvo_MetaMusicState eFromOutro = OutroOf(LoopState(pxFrom, eFromState));
	if (!(xFromTrack == xToTrack))
	{
		if (!pxFrom || (pxTo && bImmediate))
			return FadeIn(pxTo, KELVO_METAMUSIC_INTRO);
		return FadeOut(pxFrom, eFromOutro);
	}
	if (Kelvo_MetaMusic_IsLoopState(eFromState))
	{
		if (eFromState == eToState)
			return FadeIn(pxFrom, eFromState);
		// Going straight from loop to loop borrows the fade-in of the transition between them.
		if (Kelvo_MetaMusic_IsLoopState(eToState))
			return FadeIn(pxFrom, GetTransitionState(eFromState, eToState));
		return FadeIn(pxFrom, eToState);
	}
	return bImmediate ? FadeIn(pxFrom, eToState) : FadeOut(pxFrom, eFromState);
}

void MMS::Update()
{
	if (s_iPauseCount > 0)
		return;
	const Kelvo_MetaMusic* pxStartTrack = Track(s_xCurrentTrack);
	const u32 uPlaying = Kelvo_Music_System::GetCurrentTrackHash();
	// A player hash of 0 means nothing is playing, which is no sign of other music; the queue
	// handles that case below.
	if (s_uCurrentFilenameHash != 0 && uPlaying != 0 && uPlaying != s_uCurrentFilenameHash)
	{
		// Other music has taken the player.
		Forget();
		EmptyQueue();
		return;
	}
	if (s_iQueueLength)
	{
		if (s_xCurrentTrack == kxNoTrack || uPlaying == 0)
			PlayNextInQueue();
		else if (!Kelvo_Music_System::IsCurrentTrackFading())
		{
			const f32 fPosition = Kelvo_Music_System::GetCurrentTrackPosition();
			if (s_fTransitionPosition < 0.0f)
			{
				// PlayNextInQueue will skip entries without music, so the fade is worked out for
				// the first one that has some, but with the front entry's flag, as it does there.
				QueueEntry xNext{kxNoTrack, KELVO_METAMUSIC_NOSTATE, false};
				for (s32 k = 0; k < s_iQueueLength; ++k)
				{
					if (HasMusic(Track(GetQueueEntry(k).m_xTrackIndex), GetQueueEntry(k).m_eState))
					{
						xNext = GetQueueEntry(k);
						break;
					}
				}
				const bool bImmediate = GetQueueEntry(0).m_bImmediate;
				const f32 fFade = GetFadeTime(s_xCurrentTrack, s_eCurrentState, xNext.m_xTrackIndex, xNext.m_eState, bImmediate);
				const f32 fLength = Kelvo_Music_System::GetCurrentTrackLength();
				if (bImmediate)
				{
					const f32 fBar = BarLength(Track(s_xCurrentTrack), s_eCurrentState);
					f32 fAt = fPosition;
					if (fBar != 0.0f)
					{
						// Rounds down to the last bar line, then moves to the next one unless that
						// line passed within the grace. With 2 second bars, position 5.3 gives 6,
						// while 4.03 stays at 4 and changes at once.
						fAt = fBar * std::trunc(fPosition / fBar);
						if (fAt + kfBarLineGrace < fPosition)
							fAt += fBar;
						// The next bar line may lie past the end of a file that does not loop, so
						// the change comes early enough to leave room for the fade.
						if (!Kelvo_Music_System::IsCurrentTrackLooping() && fLength > 0.0f)
							fAt = std::min(fAt, fLength - fFade);
					}
					s_fTransitionPosition = fAt;
				}
				else if (fLength > 0.0f)
					s_fTransitionPosition = fLength - fFade;
				// Without this, the last position of an earlier file could look like a jump back
				// and start the next entry too soon.
				s_fPreviousPosition = fPosition;
			}
			// A position lower than last time means the file has looped, so its end was passed
			// between two updates.
			if ((s_fTransitionPosition >= 0.0f && fPosition >= s_fTransitionPosition) || fPosition < s_fPreviousPosition)
				PlayNextInQueue();
			s_fPreviousPosition = fPosition;
		}
	}
	else if (Track(s_xCurrentTrack) && !Kelvo_Music_System::IsCurrentTrackFading() &&
			 !Kelvo_Music_System::IsCurrentTrackLooping())
	{
		if (uPlaying != 0)
		{
			const f32 fRemaining = RemainingTime();
			const Kelvo_MetaMusic* pxTrack = Track(s_xCurrentTrack);
			// Nothing follows this file, so its last seconds become the fade: with a 3 second
			// outro fade-out, the stop starts once 3 seconds or less are left.
			if (fRemaining <= FadeOut(pxTrack, OutroOf(LoopState(pxTrack, s_eCurrentState))))
			{
				Kelvo_Music_System::Stop(std::max(fRemaining, 0.0f));
				Forget();
			}
		}
		else
			Forget();
	}
	if (pxStartTrack && Kelvo_MetaMusic_IsLoopState(s_eCurrentState))
	{
		s_fIdleTimer += Kelvo_Timers::s_fGameTime;
		// A duration of 0 sets no limit. Play requests for the current track and accepted loop
		// states put the timer back to 0, so only a track left alone runs out.
		if (pxStartTrack->m_fDuration != 0.0f && s_fIdleTimer > pxStartTrack->m_fDuration)
		{
			StopTrack(false);
			s_fIdleTimer = 0.0f;
		}
	}
	else
		s_fIdleTimer = 0.0f;
}

void MMS::Pause(bool bInstant)
{
	if (s_iPauseCount == 0)
	{
		Kelvo_Music_System::Pause(bInstant);
		s_bPausedMusicSystem = true;
	}
	++s_iPauseCount;
}

// Keeps the current entry and the queue, which Unpause needs to start again. Clearing the flag is
// what sends the last Unpause down that path instead of just resuming the player.
void MMS::PauseAndReleaseSound(bool bInstant)
{
	const bool bWasPaused = s_bPausedMusicSystem;
	if (bWasPaused)
		Kelvo_Music_System::Unpause(false);
	Kelvo_Music_System::Stop(bInstant || bWasPaused ? 0.0f : kfReleaseFadeTime);
	s_bPausedMusicSystem = false;
	++s_iPauseCount;
}

void MMS::Unpause()
{
	if (s_iPauseCount == 0)
		return;
	if (--s_iPauseCount > 0)
		return;
	if (s_bPausedMusicSystem)
		Kelvo_Music_System::Unpause(false);
	else
	{
		// The music was released: start the interrupted intro or loop again from a new file.
		s32 iFound = -2;
		for (s32 k = -1; k < s_iQueueLength; ++k)
		{
			const QueueEntry xEntry = WalkEntry(k);
			if ((xEntry.m_eState == KELVO_METAMUSIC_INTRO || Kelvo_MetaMusic_IsLoopState(xEntry.m_eState)) &&
				HasMusic(Track(xEntry.m_xTrackIndex), xEntry.m_eState))
			{
				iFound = k;
				break;
			}
		}
		if (iFound == -1)
		{
			if (s_iQueueLength < kiQueueSize)
			{
				// Puts the current entry back in front by moving the head one slot back; adding
				// kiQueueSize first avoids a negative slot, so position 0 becomes 7.
				s_iQueuePosition = (s_iQueuePosition + kiQueueSize - 1) % kiQueueSize;
				s_axQueue[s_iQueuePosition] = QueueEntry{s_xCurrentTrack, s_eCurrentState, true};
				++s_iQueueLength;
			}
		}
		else if (iFound >= 0)
		{
			// Skips the outros, transitions and entries without music ahead of the one found.
			s_iQueuePosition = (s_iQueuePosition + iFound) % kiQueueSize;
			s_iQueueLength -= iFound;
		}
		else
			EmptyQueue();
		// With no current track, GetFadeTime treats the start as coming from silence and uses the
		// intro's fade-in.
		s_xCurrentTrack = kxNoTrack;
		s_eCurrentState = KELVO_METAMUSIC_NOSTATE;
		PlayNextInQueue();
	}
	s_bPausedMusicSystem = false;
}

QueueEntry MMS::GetStateToSave()
{
	return s_iQueueLength ? GetQueueEntry(s_iQueueLength - 1) : WalkEntry(-1);
}

// Only edits state and leaves the player alone. As nothing is current afterwards, the next Update
// that is not paused starts the entry without waiting for a bar line.
void MMS::RestoreState(TrackIndex xTrack, Kelvo_MetaMusicState eState)
{
	EmptyQueue();
	s_xCurrentTrack = kxNoTrack;
	s_eCurrentState = KELVO_METAMUSIC_NOSTATE;
	if (xTrack.m_iTrack != -1 && eState != KELVO_METAMUSIC_NOSTATE)
		Push(xTrack, eState, true);
}
