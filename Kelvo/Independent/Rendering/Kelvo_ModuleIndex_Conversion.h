#pragma once
// The conversion of module indexes stored in a file to the level's indexes, for the module links and
// the module reverb. Nothing fills the table, so the conversion is the identity whenever it is valid,
// and it is valid when the file's module count is the level's.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ModuleIndex_Conversion
{
public:
	// Indexes from here on are passed through unconverted.
	static constexpr int kiFirstUnconverted = 0x10000;

	// No table and not valid.
	static void ClearArray();
	// Valid when the file's count is the table's (when it has one) or else the level's.
	static void CheckNumberOfModules(int iFileCount, int iLevelCount);
	// -1 while not valid; the index itself from 0x10000 on or with an empty table; else its entry.
	static int ConvertIndex(int iIndex);

	static int NumberOfModules;
	static int* ConversionArray;
	static bool ConversionValid;
};
