/*
 * Sets the level's sun, horizon glare and glow from one chunk. All values are read into locals and
 * checked once at the end, and the weather and glow systems are touched only after that. Older
 * versions start with a block of records that is stepped over, which needs its own check because
 * its length depends on a count in the file.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_WeatherSystem.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Glow_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Weather_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_WeatherSystem, KELVO_CHUNK_WEATHERSYSTEM);

bool Kelvo_Chunk_WeatherSystem::Process(int iFileHandle) const
{
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const char* szFile = Kelvo_FileAccess::GetFilename(iFileHandle);
	if (!xBody.IsValid())
	{
		Kelvo_LogLoadFault(szFile, uBodyStart, "chunk WTHR refused: its body of %u bytes could not be read", xBody.GetSize());
		return false;
	}
	if (Version <= kiLastVersionWithOldBlock)
	{
		// The minimum size is tested before the subtraction, which is unsigned and would wrap for
		// a body under 24 + 44 = 68 bytes. A body of 140 bytes allows (140 - 68) / 36 = 2 records.
		const u32 uOldRecords = xCursor.ReadU32();
		// The count comes from the file: it must leave the old records and the settings inside the body.
		if (xCursor.Failed() || xBody.GetSize() < kuOldBlockBytes + kuBodyBytes ||
			uOldRecords > (xBody.GetSize() - kuOldBlockBytes - kuBodyBytes) / kuOldRecordBytes)
		{
			Kelvo_LogLoadFault(szFile, uBodyStart, "chunk WTHR refused: %u old records of 36 bytes do not fit in its body of %u bytes",
							   uOldRecords, xBody.GetSize());
			return false;
		}
		// The count's 4 bytes are already read. With 2 records this skips 20 + 72 = 92 bytes,
		// which ends at byte 96 and leaves 44 of 140 for the settings.
		xCursor.Skip(kuOldBlockBytes - 4 + size_t(uOldRecords) * kuOldRecordBytes);
	}
	const u32 uSunFlags = xCursor.ReadU32();
	f32 afSun[6];
	for (f32& rfValue : afSun)
		rfValue = xCursor.ReadF32();
	const u32 uGlowTint = xCursor.ReadU32();
	const f32 fGlowLevel = xCursor.ReadF32();
	const f32 fGlareDown = xCursor.ReadF32();
	const f32 fGlareUp = xCursor.ReadF32();
	// One test covers the eleven words above, 44 bytes in all, and must stay ahead of the reset.
	if (xCursor.Failed())
	{
		Kelvo_LogLoadFault(szFile, uBodyStart, "chunk WTHR refused: its body of %u bytes is shorter than its version needs", xBody.GetSize());
		return false;
	}

	// The reset comes first, or it would undo the values set below.
	Kelvo_Weather_System::Reset();
	Kelvo_Weather_System::s_uSunFlags = uSunFlags;
	Kelvo_Weather_System::s_xSunPos = Kelvo_Vector_3(afSun[0], afSun[1], afSun[2]);
	Kelvo_Weather_System::s_fSunColourR = afSun[3];
	Kelvo_Weather_System::s_fSunColourG = afSun[4];
	Kelvo_Weather_System::s_fSunColourB = afSun[5];
	Kelvo_Weather_System::s_fHorizonGlareSizeDown = fGlareDown;
	Kelvo_Weather_System::s_fHorizonGlareSizeUp = fGlareUp;
	// Red is taken from bits 16 to 23, green from 8 to 15, blue from 0 to 7: 0x00FF8000 gives 1.0,
	// about 0.502 and 0.
	Kelvo_Glow_System::SetGlowTint(f32((uGlowTint >> 16) & 0xFF) / 255.0f, f32((uGlowTint >> 8) & 0xFF) / 255.0f, f32(uGlowTint & 0xFF) / 255.0f);
	Kelvo_Glow_System::SetGlowLevel(fGlowLevel);
	return true;
}
