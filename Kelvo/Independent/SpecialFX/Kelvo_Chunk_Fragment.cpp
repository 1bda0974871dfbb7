/*
 * Turns a chunk into one fragment type with its array of entries. The hash and count are read and
 * checked first, then the type is registered with the fragment system, and only then are the
 * entries allocated, read and attached to it.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Chunk_Fragment.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Fragment, KELVO_CHUNK_FRAGMENT);

bool Kelvo_Chunk_Fragment::Process(int iFileHandle) const
{
	Kelvo_Chunk_File_Stream xStream = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, sizeof(*this));
	// Kept so that every log line points at the start of the body, however far the stream has
	// moved.
	const u32 uStart = xStream.GetPosition();
	u32 uHash = 0;
	s32 iCount = 0;
	// With these two read, the bytes left belong to the entries alone: 5 entries need 120.
	xStream >> uHash >> iCount;
	// Checked before the type is made, so that a refused chunk leaves no type behind.
	if (xStream.HasReadFailed() || iCount < 0 || u64(iCount) * kuEntryBytes > xStream.GetBytesLeft())
	{
		// The conditional on the size keeps the logged figure from wrapping when the chunk claims
		// less than its header.
		Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), uStart,
						   "chunk FRAG refused: type 0x%08X has %d entries, which do not fit its %u bytes", uHash, iCount,
						   Size > sizeof(*this) ? u32(Size) - u32(sizeof(*this)) : 0u);
		return false;
	}
	Kelvo_FragmentType* pxType = nullptr;
	if (!Kelvo_Fragment_System::NewFragmentType(uHash, pxType))
	{
		// A known hash is refused quietly; anything else says why the type could not be made.
		const char* szFile = Kelvo_FileAccess::GetFilename(iFileHandle);
		// A failed call that still sets the pointer means the hash was already known.
		if (pxType)
			return false;
		if (!Kelvo_Fragment_System::s_pxFragmentTree)
			Kelvo_LogLoadFault(szFile, uStart, "chunk FRAG refused: type 0x%08X: the fragment system is not initialised", uHash);
		else if (Kelvo_Fragment_System::s_iNumberOfFragmentTypes >= Kelvo_Fragment_System::kiMaxFragmentTypes)
			Kelvo_LogLoadFault(szFile, uStart, "chunk FRAG refused: type 0x%08X is past the %d types a level can hold", uHash,
							   Kelvo_Fragment_System::kiMaxFragmentTypes);
		else
			Kelvo_LogLoadFault(szFile, uStart, "chunk FRAG refused: type 0x%08X: no memory for it", uHash);
		return false;
	}
	// Set before the early return, so that a type without entries carries its flag too.
	pxType->m_bAnimatedFragment = (Flags & kuFlagAnimated) != 0;
	if (iCount == 0)
		return true;
	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_FRAGMENT);
	Kelvo_Fragment* pxEntries = new (std::nothrow) Kelvo_Fragment[size_t(iCount)];
	if (!pxEntries)
		return false;
	for (s32 i = 0; i < iCount; ++i)
	{
		Kelvo_Fragment& rxEntry = pxEntries[i];
		// The reads follow the file layout: 4 bytes of hash, 12 of position, 4 of flags and 4 of
		// quantity make the 24 of an entry.
		xStream >> rxEntry.m_uShapeHash >> rxEntry.m_xPosition.x >> rxEntry.m_xPosition.y >> rxEntry.m_xPosition.z;
		xStream >> rxEntry.m_uFlags >> rxEntry.m_iQuantity;
	}
	// The type receives the count and the array only once the entries are filled, and keeps the
	// array from here on.
	pxType->m_iNumberOfFragments = iCount;
	pxType->m_pxFragments = pxEntries;
	return true;
}
