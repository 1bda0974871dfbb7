/*
 * Reads and writes the two nested record layouts the senses share: the game layout is the
 * framework one with a version word in front, so each game call ends in its framework counterpart.
 */
#include "Project/Quor/Senses/Quor_Sense.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

void Quor_Sense::ReadFrameworkRecord(Kelvo_Chunk_Stream& rxStream, f32& rfModifier)
{
	s32 iVersion = -1;
	rxStream >> iVersion;
	if (rxStream.HasReadFailed() || iVersion != 0)
		return;
	// A failed read shows only after the extraction, hence the local.
	f32 fModifier = 0.0f;
	rxStream >> fModifier;
	if (!rxStream.HasReadFailed())
		rfModifier = fModifier;
}

void Quor_Sense::WriteFrameworkRecord(Kelvo_Chunk_Stream& rxStream, f32 fModifier) { rxStream << s32(0) << fModifier; }

void Quor_Sense::ReadGameRecord(Kelvo_Chunk_Stream& rxStream, f32& rfModifier)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	ReadFrameworkRecord(rxStream, rfModifier);
}

void Quor_Sense::WriteGameRecord(Kelvo_Chunk_Stream& rxStream, f32 fModifier)
{
	rxStream << s32(0);
	WriteFrameworkRecord(rxStream, fModifier);
}
