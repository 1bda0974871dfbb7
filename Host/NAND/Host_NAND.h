#pragma once
// Ours: closing a file opened for writing without keeping what was written (the temporary file is
// dropped and the file stays as it was). A writer whose write failed part-way uses it, so that a
// failed save never replaces a good one with part of itself.
#include "Host/NAND/nand.h"

s32 Host_NANDAbandon(NANDFileInfo* pxInfo);
