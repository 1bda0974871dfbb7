/*
 * Gives the level's modules their lists of links to other modules. For a body with links,
 * CheckLinks first walks all the counts, so that ReadLinks can then change modules without meeting
 * a count that overruns the chunk. File indexes pass through the module index conversion, which
 * CheckNumberOfModules must set up before ReadLinks and ClearArray drops at the end.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ModuleLinking.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_ModuleIndex_Conversion.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ModuleLinking, KELVO_CHUNK_MODULELINKING);

namespace
{
// Walks the links once: every count must leave room for its words. The offset of the first bad
// count, or -1.
s64 CheckLinks(Kelvo_BE_Cursor xCursor, s32 iModules)
{
	// The cursor is a copy, so the caller's stays at the start of the body for ReadLinks. A module
	// with 3 links takes 4 + 3 * 4 = 16 bytes.
	for (s32 i = 0; i < iModules; ++i)
	{
		const size_t uOffset = xCursor.Offset();
		const u32 uLinks = xCursor.ReadU32();
		if (xCursor.Failed() || !xCursor.TakeArray(uLinks, 4))
			return s64(uOffset);
	}
	return -1;
}

void ReadLinks(Kelvo_BE_Cursor& rxCursor, s32 iModules)
{
	Kelvo_Module_Handler& rxHandler = Kelvo_Module_System::s_xHandler;
	for (s32 i = 0; i < iModules; ++i)
	{
		const u32 uLinks = rxCursor.ReadU32();
		if (uLinks == 0)
			continue;
		const int iTarget = Kelvo_ModuleIndex_Conversion::ConvertIndex(i);
		if (iTarget < 0 || iTarget >= rxHandler.NumberOfModules)
		{
			// The indexes of a module that has no place in the level must still be passed over, or
			// the next count would be read from among them.
			rxCursor.Skip(size_t(uLinks) * 4);
			continue;
		}
		Kelvo_Module& rxModule = rxHandler.ModuleStorage[iTarget];
		rxModule.ReplaceLinks(s32(uLinks));
		for (u32 l = 0; l < uLinks; ++l)
		{
			const int iLink = Kelvo_ModuleIndex_Conversion::ConvertIndex(rxCursor.ReadS32());
			if (iLink >= 0)
				rxModule.AddLink(iLink);
		}
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
}
} // namespace

bool Kelvo_Chunk_ModuleLinking::Process(int iFileHandle) const
{
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const s32 iModules = NumberOfModules;
	if (Version == kiVersionWithLinks)
	{
		// An invalid body or a negative module count is reported at offset 0, the start of the
		// body.
		const s64 iBad = !xBody.IsValid() ? 0 : iModules < 0 ? 0 : CheckLinks(xCursor, iModules);
		if (iBad >= 0)
		{
			Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), uBodyStart + u32(iBad),
							   "chunk MLIN refused: the links of its %d modules do not fit the chunk", iModules);
			return false;
		}
	}
	Kelvo_Module_Handler& rxHandler = Kelvo_Module_System::s_xHandler;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	rxHandler.PreLoad();
	if (Version == kiVersionWithLinks)
	{
		Kelvo_ModuleIndex_Conversion::CheckNumberOfModules(iModules, rxHandler.NumberOfModules);
		ReadLinks(xCursor, iModules);
	}
	rxHandler.ModuleLinkingLoaded = true;
	Kelvo_ModuleIndex_Conversion::ClearArray();
	Kelvo_ResourceAllocator::PopResource();
	return true;
}
