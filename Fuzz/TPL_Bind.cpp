// Feeds the texture-palette parser arbitrary files, then reads every byte of each image and palette
// it accepted, as far as it says the data runs; the sanitizers catch any offset it let past the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Host/TPL/Host_TPL.h"
#include "Host/TPL/tpl.h"

namespace
{
u32 Touch(const void* pData, u32 uBytes)
{
	const u8* pucData = static_cast<const u8*>(pData);
	u32 uSum = 0;
	for (u32 i = 0; i < uBytes; ++i)
		uSum += pucData[i];
	return uSum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 20)
		return 0;
	// A copy of exactly the input's length, so that a read past its end is caught.
	const std::vector<u8> xFile(pucData, pucData + uSize);
	TPLPalette xPalette;
	if (!TPLBind(&xPalette, xFile.data(), u32(uSize)))
		return 0;
	volatile u32 uSum = 0;
	for (u32 i = 0; i < xPalette.numDescriptors; ++i)
	{
		const TPLDescriptor* pxDescriptor = TPLGet(&xPalette, i);
		if (const TPLHeader* pxImage = pxDescriptor->textureHeader)
			uSum = uSum + Touch(pxImage->data, pxImage->m_uDataAvailable);
		if (const TPLClutHeader* pxPalette = pxDescriptor->CLUTHeader)
			uSum = uSum + Touch(pxPalette->data, u32(pxPalette->numEntries) * 2);
	}
	Host_TPLUnbind(&xPalette);
	return 0;
}
