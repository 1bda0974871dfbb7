#pragma once
// PNG files as the tests read them back.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

// The pixels of an 8-bit RGB PNG, packed, with its size; empty when the file cannot be read or is
// of another kind.
std::vector<u8> Test_ReadPNG(const std::string& xPath, u32& ruWidth, u32& ruHeight);
