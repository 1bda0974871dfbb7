#pragma once
// What the seven hierarchy chunk readers (skins and their levels of detail, marker points, section
// boxes, sounds, plain and compressed animations) share. Each reads its chunk's body whole, as its
// temporary block (resource tag KELVO_RESOURCE_TEMPORARY), and parses it through a bounded cursor
// into host records: every count, size and index is checked against the bytes left and against the
// record before anything is allocated, and a record is entered in the animation store only once all
// of it was read. A refused chunk gets one load-log line naming the file, the chunk, the name it
// carries and the file offset at which reading stopped, and leaves nothing behind.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

class Kelvo_Quat;
class Kelvo_Vector_3;
class Kelvo_Matrix_3x3;
class Kelvo_Bounding_Box;
class Kelvo_Hierarchy_Anim;
class Kelvo_Hierarchy_Skin;

// A resource tag pushed for the life of the object.
class Kelvo_Chunk_Hierarchy_ResourceTag
{
public:
	explicit Kelvo_Chunk_Hierarchy_ResourceTag(KELVO_RESOURCE_TYPE eType) { Kelvo_ResourceAllocator::PushResource(eType); }
	~Kelvo_Chunk_Hierarchy_ResourceTag() { Kelvo_ResourceAllocator::PopResource(); }
	Kelvo_Chunk_Hierarchy_ResourceTag(const Kelvo_Chunk_Hierarchy_ResourceTag&) = delete;
	Kelvo_Chunk_Hierarchy_ResourceTag& operator=(const Kelvo_Chunk_Hierarchy_ResourceTag&) = delete;
};

class Kelvo_Chunk_Hierarchy
{
public:
	// Padded strings are at most this long, terminator included.
	static constexpr u32 kuStringSize = 512;

	// Reads the body of the chunk (szTag, header uHeaderLength bytes) whose header was just read.
	Kelvo_Chunk_Hierarchy(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength, const char* szTag);
	Kelvo_Chunk_Hierarchy(const Kelvo_Chunk_Hierarchy&) = delete;
	Kelvo_Chunk_Hierarchy& operator=(const Kelvo_Chunk_Hierarchy&) = delete;

	// False when the body could not be read whole; the refusal is logged.
	bool IsValid() const;
	Kelvo_BE_Cursor& Cursor() { return m_xCursor; }

	// The name that begins the body, read into acBuffer (null for the null string); false, the chunk
	// refused, when the body could not be read or ends inside it.
	bool ReadName(char (&acBuffer)[kuStringSize], const char*& rszName);
	// The loaded skin of the name; null, the chunk refused, when there is none.
	Kelvo_Hierarchy_Skin* FindSkin(const char* szName) const;
	// A new animation record's name, hash, bone count, duration and flags: 0x2 delta, 0x10 movement
	// bone, and the shared-delta flags, whose bits differ between the two animation chunks.
	static void BeginAnim(Kelvo_Hierarchy_Anim& rxAnim, const char* szName, s32 iBones, f32 fDuration, u32 uFlags,
						  u32 uSharedPosFlag, u32 uSharedOrientFlag);

	// A padded string read into acBuffer, at most 511 characters kept; null for the null string, and
	// null with the cursor failed when the body ends inside it.
	const char* ReadString(char (&acBuffer)[kuStringSize]);
	// Steps over uCount padded strings.
	void SkipStrings(u32 uCount);
	void ReadVector(Kelvo_Vector_3& rxOut);
	void ReadQuat(Kelvo_Quat& rxOut);
	void ReadMatrix(Kelvo_Matrix_3x3& rxOut);
	void ReadBox(Kelvo_Bounding_Box& rxOut);

	// The parts both animation chunks carry, each into the record: bone lengths (one per skeleton
	// bone, then the movement-scale bone), uCount flag intervals, the box, the loop point (clamped to
	// 0 .. 1, not a number giving 0) and the sound triggers with their count. False when the body
	// cannot hold what a count asks for; a read cut short fails the cursor.
	bool ReadBoneLengths(Kelvo_Hierarchy_Anim& rxAnim);
	bool ReadFlagIntervals(Kelvo_Hierarchy_Anim& rxAnim, u32 uCount);
	void ReadAnimBox(Kelvo_Hierarchy_Anim& rxAnim);
	void ReadLoopPoint(Kelvo_Hierarchy_Anim& rxAnim);
	bool ReadSoundTriggers(Kelvo_Hierarchy_Anim& rxAnim);

	// Whether uCount records of at least uBytes each can still lie in the body (64-bit arithmetic).
	bool Holds(u64 uCount, u64 uBytes) const { return uCount * uBytes <= m_xCursor.Remaining(); }

	// One load-log line: "<file>: chunk <tag> "<name>" refused: <what> at offset <offset>", the offset
	// being the file position where the cursor stands. Always false, for the reader to return.
	bool Refuse(const char* szName, const char* szFormat, ...) const __attribute__((format(printf, 3, 4)));
	// "its body is cut short" when the cursor failed; otherwise true.
	bool CheckWhole(const char* szName) const;

private:
	Kelvo_Chunk_Hierarchy_ResourceTag m_xTemporaryTag;
	Kelvo_Chunk_BodyBuffer m_xBody;
	Kelvo_BE_Cursor m_xCursor;
	int m_iFileHandle;
	u32 m_uBodyOffset;
	const char* m_szTag;
};
