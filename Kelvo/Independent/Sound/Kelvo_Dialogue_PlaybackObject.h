#pragma once
// Plays one dialogue event, or one single line, from start to end: a controller from the pool of 8
// plays the top level and takes further ones for nested sub-events. When the whole event has played,
// the entity that started it (its instance GUID) gets message 124, where this machine runs the server.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Dialogue_Controller;
class Kelvo_Dialogue_Event;
class Kelvo_Dialogue_Line;
struct Kelvo_Dialogue_CharacterMappingList;

class Kelvo_Dialogue_PlaybackObject
{
public:
	static constexpr u32 kuNoGuid = 999;
	static constexpr u16 kusNoMessageBlock = 0xFFFF;
	static constexpr u16 MSG_EVENT_FINISHED = 124;

	Kelvo_Dialogue_PlaybackObject() = default;
	~Kelvo_Dialogue_PlaybackObject() { Stop(); }
	Kelvo_Dialogue_PlaybackObject(const Kelvo_Dialogue_PlaybackObject&) = delete;
	Kelvo_Dialogue_PlaybackObject& operator=(const Kelvo_Dialogue_PlaybackObject&) = delete;

	// Starts the event; the mappings (may be null) are copied. With the controller pool used up nothing
	// plays and the playback finishes at its next update.
	void Play(Kelvo_Dialogue_Event& rxEvent, const Kelvo_Dialogue_CharacterMappingList* pxMappings, u32 uSpeakerGuid,
			  u16 usMessageBlock, u32 uInstanceGuid, u32 uInstanceHandlerID);
	// Starts a single line: no designer messages, no animation.
	void Play(Kelvo_Dialogue_Line& rxLine, u32 uSpeakerGuid);
	// Once a frame; false once finished (having told the starter and reset the object).
	bool Update();
	// Ends at once, without the finished message; m_bNoExternalHandle stays.
	void Stop();

	// The speaker of a character's lines: its mapping's GUID, none (999) when it has no mapping, or
	// without a mapping list the playback's speaker.
	u32 FindSpeaker(u32 uCharacterHashID) const;

	bool m_bNoExternalHandle = false;
	bool m_bPlaying = false;
	Kelvo_Dialogue_Controller* m_pxFirstController = nullptr;
	Kelvo_Dialogue_CharacterMappingList* m_pxCharacterMapping = nullptr;
	u32 m_uSpeakerGuid = kuNoGuid;
	u16 m_usMessageBlockFromInstance = kusNoMessageBlock;
	u32 m_uInstanceGuid = kuNoGuid;
	u32 m_uInstanceHandlerID = 0; // kept for the starter; nothing reads it
};
