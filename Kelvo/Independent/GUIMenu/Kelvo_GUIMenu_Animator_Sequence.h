#pragma once
// An animator sequence: a key-framed track of one menu property (its modify type), shared by every
// animator that plays it. Sequences are read from the layout files' UIAN chunks into the sequence
// store (Kelvo_GUIMenu_Animator_Storage) under the hash of their name, and freed only by the store.
//
// Key times are fractions of the duration (0 to 1, ascending); key values are 32-bit words, one to
// four per key by data kind, held as read (floats by their bits). A record whose counts would run
// past its chunk, or whose sequence could not play (no key, a duration of 0 or less), is refused with
// a line in the load log.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;

enum KELVO_GUIMENU_ANIMATOR_DATA_TYPE : u32
{
	KELVO_GUIMENU_ANIMATOR_DATA_TYPE_INVALID = 0,
	KELVO_GUIMENU_ANIMATOR_DATA_TYPE_FLOAT = 1,
	KELVO_GUIMENU_ANIMATOR_DATA_TYPE_INT = 2,
	KELVO_GUIMENU_ANIMATOR_DATA_TYPE_VECTOR2 = 3,
	KELVO_GUIMENU_ANIMATOR_DATA_TYPE_UVSET = 4,
};

class Kelvo_GUIMenu_Animator_Sequence
{
public:
	static constexpr u32 FLAG_LOOP = 0x80000000u;
	static constexpr u32 FLAG_INTERPOLATE = 0x40000000u;
	static constexpr u32 FLAG_LOOP_BACK_AND_FORTH = 0x20000000u;

	// Hashes the name and enters the new sequence in the store, unless the store holds the hash (the
	// UIAN reader makes sure it does not) or is being walked.
	explicit Kelvo_GUIMenu_Animator_Sequence(const char* szName);
	~Kelvo_GUIMenu_Animator_Sequence();
	Kelvo_GUIMenu_Animator_Sequence(const Kelvo_GUIMenu_Animator_Sequence&) = delete;
	Kelvo_GUIMenu_Animator_Sequence& operator=(const Kelvo_GUIMenu_Animator_Sequence&) = delete;

	// The record after the entry's name. False (with a load-log line for bad data) for a version other
	// than 0, a record cut short, counts beyond the chunk, no key or a duration of 0 or less.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Reads past one such record, keeping nothing; false as the reader for a bad version or counts.
	static bool SkipChunkData(Kelvo_Chunk_Stream& rxStream);

	// The 32-bit words of one key value of the data kind (0 for an unknown kind).
	static u32 GetKeyWords(u32 eDataType);

	bool IsLoop() const { return (m_uFlags & FLAG_LOOP) != 0; }
	bool IsInterpolate() const { return (m_uFlags & FLAG_INTERPOLATE) != 0; }
	bool IsLoopBackAndForth() const { return (m_uFlags & FLAG_LOOP_BACK_AND_FORTH) != 0; }

	u32 m_uStateFlags = 0;
	u32 m_uModifyType = 0;
	u32 m_eDataType = KELVO_GUIMENU_ANIMATOR_DATA_TYPE_INVALID;
	u32 m_uNumberOfFrames = 0;
	f32* m_pfFrameTimes = nullptr;
	u32* m_pFrameData = nullptr; // m_uNumberOfFrames x GetKeyWords words, zero-filled before reading
	f32 m_fDuration = 0.0f;
	u32 m_uFlags = 0;
	u32 m_uHashID;

private:
	struct Header
	{
		u32 m_uVersion, m_uStateFlags, m_uModifyType, m_eDataType, m_uNumberOfFrames;
	};
	// The fixed words before the keys, with the keys' bytes checked against the stream's data.
	static bool ReadHeader(Kelvo_Chunk_Stream& rxStream, Header& rxHeader);
};
