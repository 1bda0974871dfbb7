#pragma once
// A graphics resource's data read whole from a level file (as temporary memory) for a mesh loader that
// checks it through a bounded cursor before anything is kept, with the file's name and the offset of
// the data to name it in the load log.
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GX_ResourceBytes
{
public:
	// Reads uDataSize bytes at the file's position; szWhat names the resource in a refusal.
	Kelvo_GX_ResourceBytes(int iFileHandle, u32 uDataSize, const char* szWhat);

	bool IsValid() const { return m_bValid; }
	const u8* Data() const { return m_pucData.get(); }
	u32 Size() const { return m_uSize; }
	const char* Source() const { return m_szSource; }
	u32 Offset() const { return m_uOffset; }

private:
	std::unique_ptr<u8[]> m_pucData;
	u32 m_uSize;
	const char* m_szSource;
	u32 m_uOffset;
	bool m_bValid = false;
};
