/*
 * Gives page elements their size, the step from world position to screen rectangle, and shared
 * helpers for colours and record reading. A derived kind reads its record by calling the base
 * reader first, then its own fields, then usually FinishRecord, which goes on to the children. A
 * false answer from a step ends the read.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"

#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"

namespace
{
s32 RoundHalfAway(f32 fValue) { return s32(fValue > 0.0f ? fValue + 0.5f : fValue - 0.5f); }
// Half intensity gives 0.5 * 255 = 127.5, rounded to 128 (0x80). The mask keeps the low byte and
// does not clamp, so components belong in 0 to 1.
u32 Byte(f32 fComponent) { return u32(RoundHalfAway(fComponent * 255.0f)) & 0xFFu; }
} // namespace

void Kelvo_GUIMenu_Element_Base::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	const Kelvo_Vector_3 xPos = GetWorldPos();
	Render(uStateMask, xPos.x, xPos.y, xPos.x + m_xDims.width, xPos.y + m_xDims.height);
}

void Kelvo_GUIMenu_Element_Base::Render(u32, f32, f32, f32, f32) {}

void Kelvo_GUIMenu_Element_Base::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Root::Copy(pxSource);
	// A source that is a menu object but not an element leaves the size unchanged.
	if (const auto* pxElement = dynamic_cast<const Kelvo_GUIMenu_Element_Base*>(pxSource))
		m_xDims = pxElement->m_xDims;
}

bool Kelvo_GUIMenu_Element_Base::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													  u32 uVersion)
{
	if (!Kelvo_GUIMenu_Root::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	const u32 uElementVersion = ReadVersionNumber(rxStream);
	if (CheckVersionNumber(uElementVersion, KELVO_GUIMENU_TYPE_ELEMENT_BASE))
		rxStream >> m_xDims.width >> m_xDims.height;
	if (rxStream.HasReadFailed())
	{
		LogRecordFault(rxStream, "element base part cut short");
		return false;
	}
	return true;
}

u32 Kelvo_GUIMenu_Element_Base::Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	// Without children the answer stays 0.
	u32 uAnswer = 0;
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		uAnswer = m_ppxContainerParts[i]->Whisper(pxMsg);
		if (uAnswer == 1)
			break;
	}
	return uAnswer;
}

u32 Kelvo_GUIMenu_Element_Base::PackColour(const Kelvo_RGBA& rxColour)
{
	return Byte(rxColour.m_fA) << 24 | Byte(rxColour.m_fR) << 16 | Byte(rxColour.m_fG) << 8 | Byte(rxColour.m_fB);
}

u32 Kelvo_GUIMenu_Element_Base::MultiplyAlpha(u32 uColour, f32 fValue)
{
	// 0x80FFFFFF times 0.5 gives alpha 128 * 0.5 = 64, so 0x40FFFFFF.
	const u32 uAlpha = u32(RoundHalfAway(fValue * f32(uColour >> 24))) & 0xFFu;
	return uAlpha << 24 | (uColour & 0x00FFFFFFu);
}

bool Kelvo_GUIMenu_Element_Base::ReadRecordString(Kelvo_Chunk_Stream& rxStream, char* szBuffer, u32 uBytes,
												  const char* szField)
{
	if (rxStream.ReadString(szBuffer, uBytes))
		return true;
	// The caller is left with an empty string rather than unterminated bytes.
	szBuffer[0] = 0;
	Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
					   "menu element \"%s\" of type %u: its %s has no end in the chunk, the rest of the chunk skipped",
					   NameOrEmpty(), m_uType, szField);
	return false;
}

bool Kelvo_GUIMenu_Element_Base::FinishRecord(Kelvo_Chunk_Stream& rxStream, const char* szKind)
{
	// Failures of the fields read before are caught here in one check, so children are not parsed
	// from a stream that has already run out.
	if (rxStream.HasReadFailed())
	{
		char acReason[64];
		std::snprintf(acReason, sizeof(acReason), "%s record cut short", szKind);
		LogRecordFault(rxStream, acReason);
		return false;
	}
	return ReadAllChildObjects(rxStream, this);
}

void Kelvo_GUIMenu_Element_Base::LogRecordFault(Kelvo_Chunk_Stream& rxStream, const char* szReason) const
{
	Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
					   "menu element \"%s\" of type %u: %s, the rest of the chunk skipped", NameOrEmpty(), m_uType,
					   szReason);
}
