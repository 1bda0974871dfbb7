#pragma once
// What a fixture writer wrote after its chunk file's 8-byte header, with a bounded cursor over it:
// for the readers of data that lies inside chunks (trees, collision meshes, chunk bodies).
#include <functional>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

class Test_Written
{
public:
	static constexpr size_t kuFileHeader = 8;

	explicit Test_Written(const Tool_ChunkWriter& rxWriter) : m_aucFile(rxWriter.Data()) {}

	const u8* Data() const { return m_aucFile.data() + kuFileHeader; }
	size_t Size() const { return m_aucFile.size() - kuFileHeader; }
	std::vector<u8> Bytes() const { return std::vector<u8>(Data(), Data() + Size()); }
	// A cursor over the bytes, less the last uCut of them.
	Kelvo_BE_Cursor Cursor(size_t uCut = 0) const { return Kelvo_BE_Cursor(Data(), Size() - uCut); }

private:
	std::vector<u8> m_aucFile;
};

// Overwrite big-endian values in written bytes, to spoil a fixture on purpose.
inline void Test_PutU32(std::vector<u8>& raucData, size_t uAt, u32 u)
{
	for (int i = 0; i < 4; ++i)
		raucData[uAt + i] = u8(u >> (24 - 8 * i));
}
inline void Test_PutU16(std::vector<u8>& raucData, size_t uAt, u16 us)
{
	raucData[uAt] = u8(us >> 8);
	raucData[uAt + 1] = u8(us);
}

// One case of a table of spoiled fixtures: its name, how the good bytes are spoiled and what the
// refusal's line in the load log says.
struct Test_SpoiledBytes
{
	const char* m_szCase;
	std::function<void(std::vector<u8>&)> m_fnSpoil;
	const char* m_szLogged;
};
