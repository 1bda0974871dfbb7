#pragma once
// Where a chunk was read from, for the load-log line of a record refused in it: the file's name (a
// save block's chunks name the block) and the offset of the chunk's header there. The entity factory
// hands it to every creator with the chunk data, so that each entity refusal names the place of the
// chunk at fault, whichever class refuses. It keeps its own copy of the name: the loader's name lives
// only while the file is open, and an entity that refuses its data after the load (a start point
// whose character cannot be made) keeps its source until then.
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"

class Kelvo_ChunkSource
{
public:
	// "(unnamed)" at offset 0: a chunk handed over from memory without a file.
	Kelvo_ChunkSource();
	Kelvo_ChunkSource(const char* szName, u32 uOffset);

	const char* GetName() const { return m_acName; }
	u32 GetOffset() const { return m_uOffset; }

	// One refusal line in the load log, in the load log's own form "<file>: <what> at offset <offset>"
	// (the format gives <what>, without a line end).
	template <typename... T> void LogRefusal(const char* szFormat, const T&... rxArgs) const
	{
		char acWhat[kuWhatSize];
		Kelvo_PrintfToBfr(acWhat, szFormat, kuWhatSize, true, rxArgs...);
		const char* szWhat = acWhat;
		const char* szName = m_acName;
		Kelvo_LoadRefusal::Log("%s: %s at offset %u\n", szName, szWhat, m_uOffset);
	}

	// The source of a chunk that came from no file.
	static const Kelvo_ChunkSource& Unnamed();

	// The file layer's longest name and its terminator.
	static constexpr u32 kuNameSize = 256;

private:
	static constexpr u32 kuWhatSize = 256;

	// Read only up to its terminator: made for every entity chunk of a level, the rest is not cleared.
	char m_acName[kuNameSize];
	u32 m_uOffset = 0;
};
