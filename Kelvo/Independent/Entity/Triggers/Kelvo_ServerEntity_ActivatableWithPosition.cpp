/*
 * Reads and writes the place part that sits behind the activatable head, in both the chunk buffer
 * and the save stream. Each method lets the base class handle its head first and then treats the
 * place, so sizes, writers and readers must keep the same order and byte count.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ActivatableWithPosition.h"

#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

Kelvo_ServerEntity_ActivatableWithPosition::Kelvo_ServerEntity_ActivatableWithPosition(u32 uGuid)
	: Kelvo_ServerEntity_Activatable(uGuid)
{
	// The orientation has no initialiser in the class, unlike the position, so each constructor
	// sets it.
	m_xOrientation.Identity();
}

Kelvo_ServerEntity_ActivatableWithPosition::Kelvo_ServerEntity_ActivatableWithPosition(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	// Set before reading, because ReadPlace may return early and would then leave the orientation
	// unset.
	m_xOrientation.Identity();
	ReadPlace(rxCursor);
}

void Kelvo_ServerEntity_ActivatableWithPosition::ReadPlace(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.Skip(4);
	// The remaining 48 bytes are claimed in one go, so data that is too short leaves the old
	// position and orientation whole instead of half replaced.
	Kelvo_BE_Cursor xPlace = rxCursor.Sub(kuPartSize - 4);
	if (xPlace.Failed())
		return;
	// x and y are read into locals because C++ does not fix the order in which arguments are
	// evaluated; only one read may stand inside the call.
	const f32 fX = xPlace.ReadF32();
	const f32 fY = xPlace.ReadF32();
	m_xPosition.Set(fX, fY, xPlace.ReadF32());
	for (f32& rfElement : m_xOrientation.Element[0])
		rfElement = xPlace.ReadF32();
	for (f32& rfElement : m_xOrientation.Element[1])
		rfElement = xPlace.ReadF32();
	for (f32& rfElement : m_xOrientation.Element[2])
		rfElement = xPlace.ReadF32();
}

void Kelvo_ServerEntity_ActivatableWithPosition::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_ServerEntity_Activatable::InitialiseFromChunkBuffer(rxCursor);
	ReadPlace(rxCursor);
}

u32 Kelvo_ServerEntity_ActivatableWithPosition::GetChunkBufferSize()
{
	return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + kuPartSize;
}

void Kelvo_ServerEntity_ActivatableWithPosition::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	// The 4 bytes ReadPlace skips; with 12 for the position and 36 for the orientation they make
	// up kuPartSize.
	Kelvo_Endian::Store<u32>(rpcCursor, 0);
	rpcCursor += 4;
	for (f32 f : {m_xPosition.x, m_xPosition.y, m_xPosition.z})
	{
		Kelvo_Endian::Store<f32>(rpcCursor, f);
		rpcCursor += 4;
	}
	for (const auto& rafRow : m_xOrientation.Element)
		for (f32 f : rafRow)
		{
			Kelvo_Endian::Store<f32>(rpcCursor, f);
			rpcCursor += 4;
		}
}

void Kelvo_ServerEntity_ActivatableWithPosition::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Activatable::WriteToChunkStream(rxStream);
	// The zero must stay an s32, the type that ReadFromChunkStream takes out before the position.
	rxStream << s32(0) << m_xPosition << m_xOrientation;
}

void Kelvo_ServerEntity_ActivatableWithPosition::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_Activatable::ReadFromChunkStream(rxStream);
	s32 iUnused = 0;
	rxStream >> iUnused >> m_xPosition >> m_xOrientation;
}
