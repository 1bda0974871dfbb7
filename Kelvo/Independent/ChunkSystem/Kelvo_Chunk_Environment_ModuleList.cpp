/*
 * Builds the current environment and its modules from a chunk body in two stages. ModuleListBody
 * first parses the whole body into records of its own; Process then tests the state of the module
 * handler, creates the environment, has the module storage allocated and moves each record across.
 * A refusal while parsing or in the handler tests comes before either is changed. Last, a module
 * tree read earlier is checked against the module count now known.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Environment_ModuleList.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Environment_ModuleList, KELVO_CHUNK_ENVIRONMENT_MODULELIST);

namespace
{
// One module record as read, before it is handed over.
struct ModuleRecord
{
	// The mesh belongs to the list until Process hands it to the module storage and clears this
	// pointer.
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Environment_Module m_xEnvModule;
	Kelvo_CollisionMesh* m_pxMesh = nullptr;
};

// The body read whole; Refuse names what failed and where.
class ModuleListBody
{
public:
	ModuleListBody(int iFileHandle, u32 uBodyStart) : m_iFileHandle(iFileHandle), m_uBodyStart(uBodyStart) {}
	~ModuleListBody()
	{
		// The count is set only after the array exists, so a list refused before that has nothing
		// to walk here. Meshes already handed over are null and deleting them does nothing.
		for (s32 i = 0; i < m_iCount; ++i)
			delete m_pxRecords[i].m_pxMesh;
		delete[] m_pxRecords;
	}

	bool Parse(Kelvo_BE_Cursor& rxCursor, s32 iCount);
	// Returns false so that a caller can return the call itself. The offset counts from the start
	// of the body; iModule is -1 where no single module is concerned, and a refusal over a count
	// passes a count in its place.
	bool Refuse(size_t uOffset, const char* szWhat, s32 iModule) const
	{
		Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), m_uBodyStart + u32(uOffset),
						   "chunk EMOD refused: %s (module %d)", szWhat, iModule);
		return false;
	}

	Kelvo_String m_xName;
	ModuleRecord* m_pxRecords = nullptr;
	s32 m_iCount = 0;

private:
	bool ParseModule(Kelvo_BE_Cursor& rxCursor, s32 i);

	int m_iFileHandle;
	u32 m_uBodyStart;
};

bool ModuleListBody::Parse(Kelvo_BE_Cursor& rxCursor, s32 iCount)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	if (!xStream.ReadString(&m_xName))
		return Refuse(rxCursor.Offset(), "the environment's name has no terminator", -1);
	// Comes before the allocation, so a false count cannot ask for more records than the body has
	// bytes for. The sign is tested first, because -1 turned into a u64 would be a huge number.
	if (iCount < 0 || u64(iCount) * Kelvo_Chunk_Environment_ModuleList::kuMinModuleBytes > rxCursor.Remaining())
		return Refuse(rxCursor.Offset(), "its module count does not fit the chunk", iCount);
	m_pxRecords = new ModuleRecord[iCount ? iCount : 1];
	m_iCount = iCount;
	for (s32 i = 0; i < iCount; ++i)
	{
		if (!ParseModule(rxCursor, i))
			return false;
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
	return true;
}

bool ModuleListBody::ParseModule(Kelvo_BE_Cursor& rxCursor, s32 i)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	// The module's name is read past and not kept.
	if (!xStream.ReadString(nullptr))
		return Refuse(rxCursor.Offset(), "a module name has no terminator", i);
	ModuleRecord& rxRecord = m_pxRecords[i];
	// Kept so that a refusal names the start of the record and not the place where the cursor gave
	// out.
	const size_t uRecordOffset = rxCursor.Offset();
	rxRecord.m_xPosition.x = rxCursor.ReadF32();
	rxRecord.m_xPosition.y = rxCursor.ReadF32();
	rxRecord.m_xPosition.z = rxCursor.ReadF32();
	rxRecord.m_xEnvModule.m_uRegion = rxCursor.ReadU32();
	rxRecord.m_xEnvModule.m_uReqdRegions = rxCursor.ReadU32();
	rxRecord.m_xEnvModule.m_uModuleFlags = rxCursor.ReadU32();
	const s32 iCollisionSize = rxCursor.ReadS32();
	// One test covers the seven reads above, 28 bytes in all; nothing read is used before it.
	if (rxCursor.Failed())
		return Refuse(uRecordOffset, "a module record runs past the chunk", i);
	// A size of 0 or less means a module without a collision mesh; its pointer stays null.
	if (iCollisionSize <= 0)
		return true;
	const size_t uCollisionOffset = rxCursor.Offset();
	// The mesh reader gets a cursor over its own bytes alone, so it cannot run into the next
	// module's record, which starts after iCollisionSize bytes however many of them the mesh uses.
	Kelvo_BE_Cursor xCollision = rxCursor.Sub(u32(iCollisionSize));
	if (rxCursor.Failed())
		return Refuse(uCollisionOffset, "its collision data runs past the chunk", i);
	// Stored in the record before it is read, so that the list's destructor frees it when the read
	// fails.
	rxRecord.m_pxMesh = new Kelvo_CollisionMesh;
	if (!rxRecord.m_pxMesh->ReadFromChunkStream(xCollision))
		return Refuse(uCollisionOffset, "its collision mesh is bad", i);
	return true;
}

// A tree read before the module count was known is checked now.
void DropModuleTreeNamingNoModule(int iFileHandle, u32 uOffset)
{
	Kelvo_Module_Handler& rxHandler = Kelvo_Module_System::s_xHandler;
	// A negative answer means that no entry is bad.
	const s64 iBad = rxHandler.FindBadConversionEntry();
	if (iBad < 0)
		return;
	// Logged before the tree is replaced, as the message reads the array that the replacement
	// takes away.
	Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), uOffset,
					   "module tree dropped: its leaf %u names module %u of %d", u32(iBad),
					   rxHandler.m_puModuleTreeLBAABBConversionArray[iBad], rxHandler.NumberOfModules);
	rxHandler.ReplaceModuleTree(nullptr, nullptr, 0);
}
} // namespace

bool Kelvo_Chunk_Environment_ModuleList::Process(int iFileHandle) const
{
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	ModuleListBody xList(iFileHandle, uBodyStart);
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	const bool bParsed = xBody.IsValid() ? xList.Parse(xCursor, NumberOfModules)
										 : xList.Refuse(0, "its body runs past the file", -1);
	// Popped before the result is looked at, so a refused body leaves no resource pushed.
	Kelvo_ResourceAllocator::PopResource();
	if (!bParsed)
		return false;
	Kelvo_Module_Handler& rxHandler = Kelvo_Module_System::s_xHandler;
	if (rxHandler.ModuleLinkingLoaded || rxHandler.m_bInitialised)
		return xList.Refuse(0, "the level's module links were read before it", -1);
	// Storage made for 40 modules refuses a list of 38, and the log line then shows 40 as its
	// module number.
	if (rxHandler.ModuleStorageAllocated && rxHandler.NumberOfModules != xList.m_iCount)
		return xList.Refuse(0, "its module count is not the one the level's modules were made for",
							rxHandler.NumberOfModules);
	Kelvo_Environment* pxEnvironment = Kelvo_Environment_System::CreateEnvironment(xList.m_xName.Buffer);
	if (!pxEnvironment)
		return xList.Refuse(0, "no environment could be made", -1);

	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	Kelvo_Environment_System::s_pxCurrentEnvironment = pxEnvironment;
	pxEnvironment->Valid = true;
	// An empty list still gets an array of one, while the count handed on stays 0.
	Kelvo_Environment_Module* pxModules = new Kelvo_Environment_Module[xList.m_iCount ? xList.m_iCount : 1];
	pxEnvironment->ReplaceModules(pxModules, xList.m_iCount);
	// Has to come before the loop, which writes into ModuleStorage by index.
	rxHandler.AllocateModuleStorage(*pxEnvironment);
	for (s32 i = 0; i < xList.m_iCount; ++i)
	{
		ModuleRecord& rxRecord = xList.m_pxRecords[i];
		pxModules[i] = rxRecord.m_xEnvModule;
		rxHandler.ModuleStorage[i].Position = rxRecord.m_xPosition;
		rxHandler.ModuleStorage[i].ReplaceCollisionMesh(rxRecord.m_pxMesh);
		// Without this the list's destructor would delete a mesh that the module storage now
		// holds.
		rxRecord.m_pxMesh = nullptr;
	}
	Kelvo_ResourceAllocator::PopResource();
	// Runs last, since only now is there a module count to hold the tree's entries against. A bad
	// tree is dropped, but the module list stands.
	DropModuleTreeNamingNoModule(iFileHandle, uBodyStart);
	return true;
}
