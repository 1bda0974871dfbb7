/*
 * Loads a file's language variant, when it has one, through a nested LoadKelvoFile, and only then
 * reads the chunk's own body and passes the uncompressed size to the loading system.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_FileInfo.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_FileInfo, KELVO_CHUNK_FILEINFO);

namespace
{
void LoadLanguageVariant(int iFileHandle)
{
	const char* szName = Kelvo_FileAccess::GetFilename(iFileHandle);
	char acVariant[Kelvo_Chunk_FileInfo::VARIANT_NAME_BUFFER_SIZE];
	// A closed file or a name without a dot is passed over here, so that it does not reach the log
	// line below, which speaks of length.
	if (!szName || !std::strrchr(szName, '.'))
		return;
	if (!Kelvo_Chunk_FileInfo::BuildLanguageVariantName(szName, Kelvo_LocalisedText::GetTwoCharCodeForCurLang(),
														acVariant))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FNFO: the language variant's name is too long");
		return;
	}
	// A variant's name builds to itself (text.frBE gives text.frBE), so this test keeps a variant
	// that carries the flag too from loading itself again and again.
	if (std::strcmp(acVariant, szName) != 0)
		LoadKelvoFile(acVariant);
}
} // namespace

bool Kelvo_Chunk_FileInfo::BuildLanguageVariantName(const char* szName, const char* szCode,
													 char (&acVariant)[VARIANT_NAME_BUFFER_SIZE])
{
	const char* szDot = szName && szCode ? std::strrchr(szName, '.') : nullptr;
	if (!szDot)
		return false;
	// The stem includes the dot: text.klvBE has a stem of 5, and with "fr" and "BE" the variant
	// takes 9 characters. The test below also leaves room for the terminator, so 255 characters
	// are the most that pass.
	const size_t uStem = size_t(szDot - szName) + 1;
	if (uStem + std::strlen(szCode) + 2 >= VARIANT_NAME_BUFFER_SIZE)
		return false;
	std::memcpy(acVariant, szName, uStem);
	std::strcpy(acVariant + uStem, szCode);
	std::strcat(acVariant, "BE");
	return true;
}

bool Kelvo_Chunk_FileInfo::Process(int iFileHandle)
{
	if (Flags & FLAG_HAS_LANGUAGE_VARIANTS)
		LoadLanguageVariant(iFileHandle);
	Kelvo_Chunk_File_Stream xBody = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, sizeof(*this));
	u32 uUncompressedSize = 0;
	xBody >> uUncompressedSize;
	if (xBody.HasReadFailed())
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FNFO: its body is cut short");
		return false;
	}
	// Only a file at recursion level 0 sets the size, and a size of 0 leaves the one in force.
	if (Kelvo_ChunkLoading_System::GetRecursionLevel() == 0 && uUncompressedSize != 0)
		Kelvo_ChunkLoading_System::SetFileSize(uUncompressedSize);
	if (Version == 1)
		xBody.SkipPadding(4);
	return true;
}
