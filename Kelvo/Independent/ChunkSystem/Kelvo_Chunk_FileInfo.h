#pragma once
// "FNFO": facts about the file itself: whether it has language variants (Flags bit 0) and its
// uncompressed size (for version 1, 4 further bytes). A file with variants loads its variant for the
// current language first: the name with everything after its last '.' replaced by the language's
// two-character code and "BE" (text.klvBE loads text.frBE in French).
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_FileInfo : Kelvo_Chunk_Header
{
	static constexpr u32 FLAG_HAS_LANGUAGE_VARIANTS = 1u << 0;
	static constexpr u32 VARIANT_NAME_BUFFER_SIZE = 256;

	bool Process(int iFileHandle);

	// The variant name of a file for a language code; false when the name has no '.' or the variant
	// would not fit the buffer.
	static bool BuildLanguageVariantName(const char* szName, const char* szCode,
										 char (&acVariant)[VARIANT_NAME_BUFFER_SIZE]);
};
static_assert(sizeof(Kelvo_Chunk_FileInfo) == 16, "the FNFO header is the standard header");
