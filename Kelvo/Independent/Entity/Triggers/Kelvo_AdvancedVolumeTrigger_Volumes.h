#pragma once
// What the server and client volume triggers hold alike: the list flags and the specific GUID (read
// by the game's occupancy test), the boxes, and the flag word with the trigger's state and settings.
// Each trigger class derives from its side's trigger base and from this.
//
// The part of the chunk data, after the trigger part, big-endian. The current layout (versions 2 to
// 4; 4 written): version, list flags, flag word, specific GUID, box count, the boxes (40 bytes each).
// The old layout (any other version): version, one unturned box (24 bytes), list flags, flag word,
// and the specific GUID in version 1 only (999 otherwise). After reading, version 2 loses the
// trigger-once flag and every version up to 3 the trigger-on-not-occupied flag. The save stream holds
// the current layout, the same bytes as the chunk data.
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;

class Kelvo_AdvancedVolumeTrigger_Volumes
{
public:
	static constexpr u32 kuHasAlreadyTriggered = 0x80000000u;
	static constexpr u32 kuTriggerOnce = 0x40000000u;
	static constexpr u32 kuTriggerOnNotOccupied = 0x20000000u;
	static constexpr s32 kiVersion = 4;
	// The current layout's words before the boxes.
	static constexpr u32 kuHeadSize = 20;

	Kelvo_AdvancedVolumeTrigger_Volumes() = default;
	~Kelvo_AdvancedVolumeTrigger_Volumes() { delete[] m_pxVolumes; }
	Kelvo_AdvancedVolumeTrigger_Volumes(const Kelvo_AdvancedVolumeTrigger_Volumes&) = delete;
	Kelvo_AdvancedVolumeTrigger_Volumes& operator=(const Kelvo_AdvancedVolumeTrigger_Volumes&) = delete;

	// The server's reading: either layout. A negative count, or one whose boxes the data does not
	// hold, fails the cursor.
	void ReadPart(Kelvo_BE_Cursor& rxCursor);
	// The client's reading: always the current layout, and only the trigger-on-not-occupied flag
	// cleared (for versions up to 3).
	void ReadCurrentPart(Kelvo_BE_Cursor& rxCursor);
	u32 GetPartSize() const;
	void FillInPart(char*& rpcCursor) const;
	void WritePart(Kelvo_Chunk_Stream& rxStream) const;
	// The stream form into this trigger; the version is not looked at. A count other than the
	// trigger's own makes a new array of that count; a bad count marks the stream.
	void ReadPart(Kelvo_Chunk_Stream& rxStream);

	// True when any box holds the point, the boxes tried in order.
	bool AnyVolumeContains(const Kelvo_Vector_3& xPoint) const;
	// The firing rules, the occupancy asked of fnOccupied() only when the state needs it: fires (true,
	// now triggered) when waiting and the occupancy differs from the trigger-on-not-occupied setting;
	// untriggers (true, now waiting) when triggered and the occupancy equals it.
	template <class Occupied> bool TestTriggered(Occupied&& fnOccupied)
	{
		if (HasAlreadyTriggered() || fnOccupied() == IsTriggerOnNotOccupied())
			return false;
		SetHasAlreadyTriggered(true);
		return true;
	}
	template <class Occupied> bool TestUnTriggered(Occupied&& fnOccupied)
	{
		if (!HasAlreadyTriggered() || fnOccupied() != IsTriggerOnNotOccupied())
			return false;
		SetHasAlreadyTriggered(false);
		return true;
	}

	bool HasAlreadyTriggered() const { return (m_uFlags & kuHasAlreadyTriggered) != 0; }
	bool IsTriggerOnce() const { return (m_uFlags & kuTriggerOnce) != 0; }
	bool IsTriggerOnNotOccupied() const { return (m_uFlags & kuTriggerOnNotOccupied) != 0; }
	void SetHasAlreadyTriggered(bool bSet) { m_uFlags = bSet ? m_uFlags | kuHasAlreadyTriggered : m_uFlags & ~kuHasAlreadyTriggered; }

	s32 m_iListFlags = 0;
	u32 m_uSpecificGuid = 999;
	s32 m_iNumberOfVolumes = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr; // owned
	u32 m_uFlags = 0;

private:
	void ReadCurrentLayout(Kelvo_BE_Cursor& rxCursor);
	void ReadOldLayout(Kelvo_BE_Cursor& rxCursor, s32 iVersion);
	// A count read from the data: false, with the cursor failed, when negative.
	static bool ReadCount(Kelvo_BE_Cursor& rxCursor, u32& ruCount);
};
