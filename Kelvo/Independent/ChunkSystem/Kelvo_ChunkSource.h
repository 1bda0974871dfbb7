#pragma once
// Where a chunk was read from, for the load-log line of a record refused in it: the file's name (a
// save block's chunks name the block) and the offset of the chunk's header there. The entity factory
// hands it to every creator with the chunk data, so that each entity refusal names the place of the
// chunk at fault, whichever class refuses. It keeps its own copy of the name: the loader's name lives
// only while the file is open, and an entity that refuses its data after the load (a start point
// whose character cannot be made) keeps its source until then. The entity reader's source, made for
// every entity chunk of a level and asked for only by a refusal or a kept copy, borrows the open
// file's name instead (Borrowing); every copy of a source keeps its own name.
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"

class Kelvo_ChunkSource
{
public:
	// "(unnamed)" at offset 0: a chunk handed over from memory without a file.
	Kelvo_ChunkSource();
	Kelvo_ChunkSource(const char* szName, u32 uOffset);
	// A source that names szName without copying it: for a reader's call, while the file is open.
	static Kelvo_ChunkSource Borrowing(const char* szName, u32 uOffset) { return Kelvo_ChunkSource(szName, uOffset, true); }
	Kelvo_ChunkSource(const Kelvo_ChunkSource& rxOther);
	Kelvo_ChunkSource& operator=(const Kelvo_ChunkSource& rxOther);

	const char* GetName() const { return m_szName; }
	u32 GetOffset() const { return m_uOffset; }

	// One refusal line in the load log, in the load log's own form "<file>: <what> at offset <offset>"
	// (the format gives <what>, without a line end).
	template <typename... T> void LogRefusal(const char* szFormat, const T&... rxArgs) const
	{
		char acWhat[kuWhatSize];
		Kelvo_PrintfToBfr(acWhat, szFormat, kuWhatSize, true, rxArgs...);
		const char* szWhat = acWhat;
		const char* szName = m_szName;
		Kelvo_LoadRefusal::Log("%s: %s at offset %u\n", szName, szWhat, m_uOffset);
	}

	// The source of a chunk that came from no file.
	static const Kelvo_ChunkSource& Unnamed();

	// The file layer's longest name and its terminator.
	static constexpr u32 kuNameSize = 256;

private:
	static constexpr u32 kuWhatSize = 256;
	static constexpr char s_acUnnamed[] = "(unnamed)";

	// Inline, as the entity reader makes one for every entity chunk.
	Kelvo_ChunkSource(const char* szName, u32 uOffset, bool)
		: m_szName(szName ? szName : s_acUnnamed), m_uOffset(uOffset)
	{
	}
	// The name copied up to its terminator (the rest of the buffer is not cleared), at most
	// kuNameSize - 1 characters; the stand-in for none.
	void CopyName(const char* szName);

	const char* m_szName; // m_acName, or a borrowed name
	u32 m_uOffset = 0;
	char m_acName[kuNameSize];
};
