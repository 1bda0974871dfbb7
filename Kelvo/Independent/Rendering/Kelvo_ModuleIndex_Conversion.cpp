/*
 * Translates module indexes read from a file, once CheckNumberOfModules has accepted the file's
 * module count.
 */
#include "Kelvo/Independent/Rendering/Kelvo_ModuleIndex_Conversion.h"

int Kelvo_ModuleIndex_Conversion::NumberOfModules = 0;
int* Kelvo_ModuleIndex_Conversion::ConversionArray = nullptr;
bool Kelvo_ModuleIndex_Conversion::ConversionValid = false;

void Kelvo_ModuleIndex_Conversion::ClearArray()
{
	NumberOfModules = 0;
	delete[] ConversionArray;
	ConversionArray = nullptr;
	ConversionValid = false;
}

void Kelvo_ModuleIndex_Conversion::CheckNumberOfModules(int iFileCount, int iLevelCount)
{
	// Without a table, a file count of 12 is valid for a level of 12; for a level of 13 it is not,
	// and ConvertIndex then gives -1 for every index.
	ConversionValid = iFileCount == (NumberOfModules != 0 ? NumberOfModules : iLevelCount);
}

int Kelvo_ModuleIndex_Conversion::ConvertIndex(int iIndex)
{
	if (!ConversionValid)
		return -1;
	if (iIndex >= kiFirstUnconverted || NumberOfModules == 0 || !ConversionArray || iIndex < 0 ||
		iIndex >= NumberOfModules)
		return iIndex;
	return ConversionArray[iIndex];
}
