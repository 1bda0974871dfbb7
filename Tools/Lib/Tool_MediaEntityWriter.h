#pragma once
// Writes the chunk data of the engine's media triggers and sound controller as the entity framework
// reads it, each part as it follows the activatable head (and, for the video trigger, the trigger
// part), as bytes to join (Tool_TriggerWriter::Join) into a chunk buffer for
// Tool_EntityChunkWriter::WriteEntity:
// - the dialogue trigger's part (versions 0 and 1; the mapping count as given or counted);
// - the video trigger's part: version 0, the flags and the name (the marker 0x00FFFF00 for none);
// - the music trigger's part (versions 0 to 2) and the meta-music trigger's;
// - the sound controller's part: version 0 and the phonon's GUID.
// Unwritten bytes (padding) are 0.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_MediaEntityWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct Mapping
	{
		u32 m_uCharacterHash;
		u32 m_uCharacterGuid;
	};
	struct Dialogue
	{
		s32 m_iVersion = 1;
		u32 m_uEventHash = 0;
		std::vector<Mapping> m_axMappings;
		// The count word as written: -1 counts the mappings.
		s64 m_iCount = -1;
		u16 m_usMessageBlock = 0xFFFF; // version 1
	};
	static Bytes DialoguePart(const Dialogue& rxDialogue);

	// A null name writes the marker of no name.
	static Bytes VideoPart(u32 uFlags, const char* szName);

	struct Music
	{
		s32 m_iVersion = 2;
		s32 m_iTrack = 1;
		f32 m_fFadeTime = 0.0f;
		u32 m_uFlags = 1;	   // version 1
		f32 m_fVolume = 1.0f;  // version 2
	};
	static Bytes MusicPart(const Music& rxMusic);
	static Bytes MetaMusicPart(u32 uTrackID, u32 uFlags);
	static Bytes SoundControllerPart(u32 uPhononGuid);
};
