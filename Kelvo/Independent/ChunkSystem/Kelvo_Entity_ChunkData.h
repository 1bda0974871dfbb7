#pragma once
// What an entity creator reads from an ENTI chunk: the chunk's GUID and classification and its chunk
// buffer, through a bounded cursor and, for classes that read a stream, a chunk-buffer stream over the
// same cursor. A read past the end fails one or the other; the factory then refuses the entity and
// deletes the one the creator made, which it records here. The chunk's source (file and offset)
// names it in the refusal's load-log line.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_Entity;

class Kelvo_Entity_ChunkData
{
public:
	// The source must outlive the data.
	Kelvo_Entity_ChunkData(u32 uGuid, u16 usClassification, const u8* pucBuffer, u32 uSize,
						   const Kelvo_ChunkSource& rxSource = Kelvo_ChunkSource::Unnamed())
		: m_uGuid(uGuid), m_usClassification(usClassification), m_xCursor(pucBuffer, uSize), m_xStream(m_xCursor),
		  m_rxSource(rxSource)
	{
	}
	Kelvo_Entity_ChunkData(const Kelvo_Entity_ChunkData&) = delete;
	Kelvo_Entity_ChunkData& operator=(const Kelvo_Entity_ChunkData&) = delete;

	u32 GetGuid() const { return m_uGuid; }
	u16 GetClassification() const { return m_usClassification; }
	const Kelvo_ChunkSource& GetSource() const { return m_rxSource; }
	Kelvo_BE_Cursor& Cursor() { return m_xCursor; }
	Kelvo_Chunk_Stream& Stream() { return m_xStream; }
	// A read went past the chunk buffer's end.
	bool Failed() const { return m_xCursor.Failed() || m_xStream.HasReadFailed(); }

	Kelvo_Entity* GetCreated() const { return m_pxCreated; }
	void SetCreated(Kelvo_Entity* pxEntity) { m_pxCreated = pxEntity; }

private:
	u32 m_uGuid;
	u16 m_usClassification;
	Kelvo_BE_Cursor m_xCursor;
	Kelvo_Chunk_ChunkBuffer_Stream m_xStream;
	const Kelvo_ChunkSource& m_rxSource;
	Kelvo_Entity* m_pxCreated = nullptr;
};
