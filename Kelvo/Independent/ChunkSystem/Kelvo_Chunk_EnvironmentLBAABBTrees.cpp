/*
 * Replaces the module handler's bounding tree from a chunk body. The file form of Process buffers
 * the body and passes its cursor to the stream form, which reads the tree and then the conversion
 * array into new objects and gives both to the handler only if no check failed. Between
 * PushResource and PopResource a refusal sets szRefusal and runs on to the common exit, so that
 * the pop is not missed.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_EnvironmentLBAABBTrees.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_EnvironmentLBAABBTrees, KELVO_CHUNK_ENVIRONMENT_LBAABBTREES);

bool Kelvo_Chunk_EnvironmentLBAABBTrees::Process(int iFileHandle) const
{
	// Taken before the body is buffered, so that it marks the first byte after the header; logged
	// offsets count from here.
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const char* szSource = Kelvo_FileAccess::GetFilename(iFileHandle);
	if (Version > 0)
	{
		Kelvo_LogLoadFault(szSource, uBodyStart, "chunk LBAB refused: version %d is newer than this program reads",
						   s32(Version));
		return false;
	}
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	if (!xBody.IsValid())
	{
		Kelvo_LogLoadFault(szSource, uBodyStart, "chunk LBAB refused: its body runs past the file");
		return false;
	}
	return Process(xCursor, szSource, uBodyStart);
}

bool Kelvo_Chunk_EnvironmentLBAABBTrees::Process(Kelvo_BE_Cursor& rxBody, const char* szSource, u32 uBodyStart) const
{
	if (Version > 0)
		return false;
	Kelvo_Module_Handler& rxHandler = Kelvo_Module_System::s_xHandler;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	Kelvo_LBAABB_Tree* pxTree = new Kelvo_LBAABB_Tree;
	u32* puConversion = nullptr;
	const char* szRefusal = nullptr;
	u32 uConversionCount = 0;
	if (!pxTree->ReadTreeAndNodesFromChunkStream(rxBody))
		szRefusal = "its tree's node count or nodes do not fit the chunk";
	else
	{
		// One entry more than the tree has nodes: 6 nodes need 7 words, 28 bytes.
		const u64 uCount = u64(pxTree->m_uNumberOfNodes) + 1;
		if (uCount * 4 > rxBody.Remaining())
			szRefusal = "its conversion array runs past the chunk";
		else
		{
			uConversionCount = u32(uCount);
			puConversion = new u32[uConversionCount];
			for (u32 i = 0; i < uConversionCount; ++i)
			{
				puConversion[i] = rxBody.ReadU32();
				// With 12 modules, index 11 passes and 12 is refused. The loop runs on after a bad
				// entry, so the offset logged below is the end of the array.
				if (rxHandler.ModuleStorageAllocated && puConversion[i] >= u32(rxHandler.NumberOfModules))
					szRefusal = "its conversion array names a module past the module list";
			}
		}
	}
	// On a refusal both objects are still owned here, and the array may be null, which delete[]
	// accepts. Otherwise the handler takes them over.
	if (szRefusal)
	{
		Kelvo_LogLoadFault(szSource, uBodyStart + u32(rxBody.Offset()), "chunk LBAB refused: %s", szRefusal);
		delete pxTree;
		delete[] puConversion;
	}
	else
		rxHandler.ReplaceModuleTree(pxTree, puConversion, uConversionCount);
	Kelvo_ResourceAllocator::PopResource();
	return szRefusal == nullptr;
}
