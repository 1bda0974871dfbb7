#pragma once
// Names for hashes known only by their value (markers that game code looks up by hash): the prefix
// followed by the seven characters, each from '_' (0x5F) to '}' (0x7D), that give the name the hash.
// Seven such characters reach every 32-bit value, since 31^7 exceeds 2^32, and none of them is folded
// by the hash.
#include <string>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_NameForHash
{
public:
	static std::string Make(const std::string& xPrefix, u32 uHash);
};
