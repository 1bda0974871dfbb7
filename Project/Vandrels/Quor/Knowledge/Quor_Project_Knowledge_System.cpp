#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

namespace
{
// A framework sense record: a version word, and the modifier only after a version of 0.
void ReadFrameworkSense(Kelvo_Chunk_Stream& rxStream, f32& rfModifier)
{
	s32 iVersion = -1;
	rxStream >> iVersion;
	if (iVersion == 0)
		rxStream >> rfModifier;
}

// A game sense record: its own version word, then the framework's record.
void ReadGameSense(Kelvo_Chunk_Stream& rxStream, f32& rfModifier)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	ReadFrameworkSense(rxStream, rfModifier);
}
} // namespace

// Older records: a standard version 0 holds the framework records without the game senses' words,
// and a game version 0 follows them with a game record per sense (hearing, touch, vision).
void Quor_Project_Knowledge_System::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	s32 iStandardVersion = 0;
	rxStream >> iVersion >> iStandardVersion;
	if (iStandardVersion == 1)
		for (f32& rfModifier : m_afModifiers)
			ReadGameSense(rxStream, rfModifier);
	else if (iStandardVersion == 0)
		for (f32& rfModifier : m_afModifiers)
			ReadFrameworkSense(rxStream, rfModifier);
	if (iVersion == 0)
	{
		ReadGameSense(rxStream, m_afModifiers[SENSE_HEARING]);
		ReadGameSense(rxStream, m_afModifiers[SENSE_TOUCH]);
		ReadGameSense(rxStream, m_afModifiers[SENSE_VISION]);
	}
}

void Quor_Project_Knowledge_System::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiRecordVersion << kiStandardRecordVersion;
	for (const f32 fModifier : m_afModifiers)
		rxStream << s32(0) << s32(0) << fModifier;
}
