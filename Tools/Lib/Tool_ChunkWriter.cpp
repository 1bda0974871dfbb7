/*
 * Appends values to a chunk stream, either its own or a caller's, with calls that chain. A depth
 * count tells the outermost chunk, which the stream itself opens and closes, from nested ones,
 * which get a zero size that End later patches from a stack of start positions. Each Begin
 * therefore needs its End, innermost first.
 */
#include "Tools/Lib/Tool_ChunkWriter.h"

#include <filesystem>
#include <fstream>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"

template <class T> Tool_ChunkWriter& Tool_ChunkWriter::Put(T xValue)
{
	m_rxStream << xValue;
	return *this;
}

// m_rxStream is bound through m_pxOwnStream, so the header must keep declaring the pointer first:
// members are initialised in that order.
Tool_ChunkWriter::Tool_ChunkWriter()
	: m_pxOwnStream(new Kelvo_Chunk_Memory_Stream(256)), m_rxStream(*m_pxOwnStream), m_uDepth(0)
{
	m_rxStream.Write(8, "Kelvo   ");
}

Tool_ChunkWriter::Tool_ChunkWriter(Kelvo_Chunk_Stream& rxStream) : m_pxOwnStream(nullptr), m_rxStream(rxStream), m_uDepth(0)
{
}

Tool_ChunkWriter::~Tool_ChunkWriter() { delete m_pxOwnStream; }

u32 Tool_ChunkWriter::IDFromName(const char* szName)
{
	// The first character ends in the lowest byte: "ENTI" gives 0x49544E45. Exactly four
	// characters are read, so shorter names need padding with spaces.
	u32 uID = 0;
	for (int i = 3; i >= 0; --i)
		uID = uID << 8 | u8(szName[i]);
	return uID;
}

Tool_ChunkWriter& Tool_ChunkWriter::Begin(const char* szName, s32 iVersion, u32 uFlags)
{
	return BeginID(IDFromName(szName), iVersion, uFlags);
}

// The outermost chunk goes through the stream's own chunk writing; nested ones are sized here.
Tool_ChunkWriter& Tool_ChunkWriter::BeginID(u32 uChunkID, s32 iVersion, u32 uFlags)
{
	if (m_uDepth++ == 0)
	{
		m_rxStream.WriteChunk_Start(uChunkID, iVersion, uFlags);
		return *this;
	}
	// Remembers where the 16-byte header begins; its size word, 4 bytes in, is 0 until End.
	m_auNestedStarts.push_back(Position());
	return U32(uChunkID).U32(0).S32(iVersion).U32(uFlags);
}

Tool_ChunkWriter& Tool_ChunkWriter::End()
{
	// An End with no open chunk does nothing, which keeps the depth from wrapping below zero.
	if (m_uDepth == 0)
		return *this;
	if (--m_uDepth == 0)
	{
		m_rxStream.WriteChunk_End();
		return *this;
	}
	const u32 uStart = m_auNestedStarts.back();
	m_auNestedStarts.pop_back();
	// Counted from the header's start, so a nested chunk holding one U32 gets 16 + 4 = 20.
	PatchU32(uStart + 4, Position() - uStart);
	return *this;
}

Tool_ChunkWriter& Tool_ChunkWriter::U32(u32 uValue) { return Put(uValue); }
Tool_ChunkWriter& Tool_ChunkWriter::S32(s32 iValue) { return Put(iValue); }
Tool_ChunkWriter& Tool_ChunkWriter::F32(f32 fValue) { return Put(fValue); }
Tool_ChunkWriter& Tool_ChunkWriter::U16(u16 usValue) { return Put(usValue); }
Tool_ChunkWriter& Tool_ChunkWriter::S16(s16 sValue) { return Put(sValue); }
Tool_ChunkWriter& Tool_ChunkWriter::U8(u8 ucValue) { return Put(ucValue); }
Tool_ChunkWriter& Tool_ChunkWriter::Char16(char16_t wcValue) { return Put(wcValue); }

Tool_ChunkWriter& Tool_ChunkWriter::Bytes(const void* pData, u32 uBytes)
{
	if (uBytes)
		m_rxStream.Write(uBytes, pData);
	return *this;
}

Tool_ChunkWriter& Tool_ChunkWriter::Fill(u32 uCount, u8 ucByte)
{
	m_rxStream.WritePadding(uCount, ucByte);
	return *this;
}

Tool_ChunkWriter& Tool_ChunkWriter::String(const char* szText)
{
	const Kelvo_String xText(szText);
	m_rxStream << xText;
	return *this;
}

Tool_ChunkWriter& Tool_ChunkWriter::Terminator() { return Fill(16); }
Tool_ChunkWriter& Tool_ChunkWriter::EndID() { return U32(0); }

u32 Tool_ChunkWriter::Position() const { return m_rxStream.GetPosition(); }

// Later appends, the sizes of enclosing chunks and Data count on this write leaving the stream's
// position at the end.
void Tool_ChunkWriter::PatchU32(u32 uPosition, u32 uValue)
{
	u8 aucBytes[4];
	Kelvo_Endian::Store<u32>(aucBytes, uValue);
	m_rxStream.Write(4, aucBytes, uPosition);
}

std::vector<u8> Tool_ChunkWriter::Data() const
{
	if (!m_pxOwnStream)
		return {};
	const u8* pucStart = m_pxOwnStream->GetBuffer();
	return std::vector<u8>(pucStart, pucStart + Position());
}

std::vector<u8> Tool_ChunkWriter::Body() const
{
	const std::vector<u8> aucFile = Data();
	// Over a caller's stream Data is empty, and skipping 8 bytes would run past its end.
	return aucFile.size() < 8 ? std::vector<u8>() : std::vector<u8>(aucFile.begin() + 8, aucFile.end());
}

bool Tool_ChunkWriter::SaveAs(const std::string& xPath) const { return Tool_WriteFile(xPath, Data()); }

bool Tool_WriteFile(const std::string& xPath, const std::vector<u8>& xData)
{
	const std::filesystem::path xFile(xPath);
	std::error_code xError;
	// A bare file name has no folder to make. The error code keeps a failure here from throwing;
	// the file then fails to open and the result is false.
	if (xFile.has_parent_path())
		std::filesystem::create_directories(xFile.parent_path(), xError);
	std::ofstream xOut(xFile, std::ios::binary | std::ios::trunc);
	xOut.write(reinterpret_cast<const char*>(xData.data()), std::streamsize(xData.size()));
	return bool(xOut);
}
