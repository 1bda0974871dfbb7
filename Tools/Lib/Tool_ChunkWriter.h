#pragma once
// Writes chunk files as the engine reads them, byte for byte, through the engine's own chunk stream:
// the file header "Kelvo   ", chunks whose IDs are stored reversed with their sizes filled in when
// they end, padded strings, and the terminating chunk. Chunks begun inside a chunk nest in it (a
// chunk's size covers its nested chunks). Any further header words of a chunk type are the first
// values written after Begin.
//
//     Tool_ChunkWriter xFile;
//     xFile.Begin("FNFO").U32(1234).End().Terminator();
//     xFile.SaveAs(xDisc + "/misc/info.klvBE");
//
// Over a save block's stream (Kelvo_Chunk_SaveBlock_Stream) it writes a save block's chunks; the
// block holds its own header, and Terminator matches the block's 16-byte terminator.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;
class Kelvo_Chunk_Memory_Stream;

class Tool_ChunkWriter
{
public:
	// A chunk file in memory, starting with its 8-byte header.
	Tool_ChunkWriter();
	// Writes into the caller's stream, adding no file header.
	explicit Tool_ChunkWriter(Kelvo_Chunk_Stream& rxStream);
	~Tool_ChunkWriter();
	Tool_ChunkWriter(const Tool_ChunkWriter&) = delete;
	Tool_ChunkWriter& operator=(const Tool_ChunkWriter&) = delete;

	// Starts a chunk named by its four characters ("ENTI", "FOG ") or by its ID value.
	Tool_ChunkWriter& Begin(const char* szName, s32 iVersion = 0, u32 uFlags = 0);
	Tool_ChunkWriter& BeginID(u32 uChunkID, s32 iVersion = 0, u32 uFlags = 0);
	// Ends the innermost chunk, writing its size (header and nested chunks included).
	Tool_ChunkWriter& End();

	Tool_ChunkWriter& U32(u32 uValue);
	Tool_ChunkWriter& S32(s32 iValue);
	Tool_ChunkWriter& F32(f32 fValue);
	Tool_ChunkWriter& U16(u16 usValue);
	Tool_ChunkWriter& S16(s16 sValue);
	Tool_ChunkWriter& U8(u8 ucValue);
	Tool_ChunkWriter& Char16(char16_t wcValue);
	Tool_ChunkWriter& Bytes(const void* pData, u32 uBytes);
	Tool_ChunkWriter& Fill(u32 uCount, u8 ucByte = 0);
	// A padded string; null writes the null string 00 FF FF 00.
	Tool_ChunkWriter& String(const char* szText);
	// The terminating chunk: a zero header of 16 bytes.
	Tool_ChunkWriter& Terminator();
	// Only the zero ID that ends a file.
	Tool_ChunkWriter& EndID();

	u32 Position() const;
	// Overwrites a big-endian word already written (to spoil a fixture on purpose).
	void PatchU32(u32 uPosition, u32 uValue);
	// The bytes written (a file of its own; empty over a caller's stream).
	std::vector<u8> Data() const;
	// The bytes written after the file's 8-byte header: data that lies inside a chunk or a resource.
	std::vector<u8> Body() const;
	bool SaveAs(const std::string& xPath) const;

	// The chunk ID of a four-character name, its characters stored reversed.
	static u32 IDFromName(const char* szName);

private:
	// Writes one value through the stream's big-endian operator.
	template <class T> Tool_ChunkWriter& Put(T xValue);

	Kelvo_Chunk_Memory_Stream* m_pxOwnStream;
	Kelvo_Chunk_Stream& m_rxStream;
	std::vector<u32> m_auNestedStarts;
	u32 m_uDepth;
};

// Writes bytes to a host file, making its folders; false when that fails.
bool Tool_WriteFile(const std::string& xPath, const std::vector<u8>& xData);
