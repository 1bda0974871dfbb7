/*
 * Reads a chunk of anim templates and hands them to Quor_Gamescene_AnimTemplate_System. Process
 * checks the version, then ProcessBody reads a count and that many typed records; an error text
 * set there becomes the refusal. The system's pointer table is allocated only after every record
 * has been read, so a chunk refused halfway does not replace it.
 */
#include "Project/Quor/ChunkSystem/Quor_Chunk_AnimTemplates.h"

#include <memory>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"

KELVO_REGISTER_CHUNK_READER(Quor_Chunk_AnimTemplates, QUOR_CHUNK_ANIMTEMPLATES);

namespace
{
// The fewest bytes a template's record takes: its type, its kind's and its own version words.
constexpr u32 kuSmallestTemplateRecord = 12;
} // namespace

bool Quor_Chunk_AnimTemplates::ProcessBody(Kelvo_BE_Cursor& rxCursor, const char*& rszError)
{
	typedef Quor_Gamescene_AnimTemplate_System System;
	const u32 uCount = rxCursor.ReadU32();
	if (rxCursor.Failed())
	{
		rszError = "its body is cut short";
		return false;
	}
	// The 64-bit product cannot wrap: a count of 357913942 times 12 is 4294967304, which 32 bits
	// would hold as 8. The check also bounds the reserve below by the chunk's size.
	if (u64(uCount) * kuSmallestTemplateRecord > rxCursor.Remaining())
	{
		rszError = "its template count runs past the chunk";
		return false;
	}
	std::vector<std::unique_ptr<Quor_Gamescene_AnimTemplate>> axTemplates;
	axTemplates.reserve(uCount);
	for (u32 u = 0; u < uCount; ++u)
	{
		const u32 uType = rxCursor.ReadU32();
		if (rxCursor.Failed())
			break;
		// No record size is known for another type, so nothing after it can be read.
		axTemplates.emplace_back(Quor_Gamescene_AnimTemplate::Create(uType));
		if (!axTemplates.back())
		{
			rszError = "a template type outside 0 to 3";
			return false;
		}
		if (!axTemplates.back()->ReadFromChunkStream(rxCursor, rszError))
			return false;
	}
	if (rxCursor.Failed())
	{
		rszError = "its body is cut short";
		return false;
	}
	// Up to here the unique_ptrs free the templates on an early return; release then gives each
	// one up to the system.
	System::AllocateAnimTemplatePointers(uCount);
	for (u32 u = 0; u < uCount; ++u)
		System::SetAnimTemplatePointer(u, axTemplates[u].release());
	return true;
}

bool Quor_Chunk_AnimTemplates::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "QRAT");
	if (!xBody.IsValid())
		return false;
	if (Version != 0)
		return xBody.Refuse("version %d is not 0", s32(Version));
	const char* szError = "";
	if (!ProcessBody(xBody.Cursor(), szError))
		return xBody.Refuse("%s", szError);
	return true;
}
