// Feeds the host's movie library arbitrary movie files, opened by path from the disc: what it accepts is
// played through, every frame decoded into caller-given frame buffers (so that a frame's pixels must
// fit the plane the library said it needs), gone to the first and past the last frame, and its sound
// mixed at a volume above full; the sanitizers catch any pixel or sample it let past the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Host/Bink/bink.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Kelvo_FileAccess::Initialise();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 20)
		return 0;
	Tool_WriteFile(Fuzz_DiscFolder() + "/FMV/fuzz.bik", std::vector<u8>(pucData, pucData + uSize));
	HBINK pxBink = BinkOpen("FMV/fuzz.bik", BINK_OPEN_NO_FRAME_BUFFERS | BINK_OPEN_SOUND_TRACK);
	if (!pxBink)
		return 0;
	BINKFRAMEBUFFERS xBuffers{};
	BinkGetFrameBuffersInfo(pxBink, &xBuffers);
	std::vector<u8> aucPlane(xBuffers.Bytes);
	xBuffers.Buffer = aucPlane.empty() ? nullptr : aucPlane.data();
	BinkRegisterFrameBuffers(pxBink, &xBuffers);
	BinkSetVolume(pxBink, 0, 65536);
	std::vector<s32> aiSums(2 * 256);
	const u32 uFrames = std::min(pxBink->Frames, 64u);
	for (u32 i = 0; i < uFrames; ++i)
	{
		BinkDoFrame(pxBink);
		Host_BinkMix(aiSums.data(), 256);
		BinkNextFrame(pxBink);
	}
	BinkGoto(pxBink, pxBink->Frames + 1, 0);
	BinkDoFrame(pxBink);
	Host_BinkMix(aiSums.data(), 256);
	BinkGoto(pxBink, 0, 0);
	BinkDoFrame(pxBink);
	BinkClose(pxBink);
	return 0;
}
