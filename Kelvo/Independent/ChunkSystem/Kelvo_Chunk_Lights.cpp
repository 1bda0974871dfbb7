#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Lights.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Light/Kelvo_Light.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Lights, KELVO_CHUNK_LIGHTS);
KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_LightVisibilities, KELVO_CHUNK_LIGHTVISIBILITIES);

namespace
{
constexpr u32 kuColoursBytes = 28; // entity and ground colours, the hemisphere switch
} // namespace

bool Kelvo_Chunk_Lights::Process(int iFileHandle) const
{
	typedef Kelvo_Lighting_System L;
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "LITE");
	if (!xBody.IsValid())
		return false;
	const s32 iCount = NumberOfLights;
	if (iCount < 0 || xBody.GetSize() < kuColoursBytes ||
		u64(iCount) * Kelvo_Light::kuRecordBytes > xBody.GetSize() - kuColoursBytes)
		return xBody.Refuse("its %d lights do not fit its %u bytes", iCount, xBody.GetSize());

	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	L::AmbientR = AmbientR;
	L::AmbientG = AmbientG;
	L::AmbientB = AmbientB;
	const f32 fEntityR = rxCursor.ReadF32(), fEntityG = rxCursor.ReadF32(), fEntityB = rxCursor.ReadF32();
	L::SetEntityAmbient(fEntityR, fEntityG, fEntityB);
	L::s_fBottomAmbientR = rxCursor.ReadF32();
	L::s_fBottomAmbientG = rxCursor.ReadF32();
	L::s_fBottomAmbientB = rxCursor.ReadF32();
	L::s_bUseHemisphereAmbient = rxCursor.ReadU32() != 0;

	L::AllocateLightStorage(u32(iCount));
	for (s32 i = 0; i < iCount; ++i)
	{
		Kelvo_Light* pxLight = L::AllocateLight();
		if (!pxLight)
			return xBody.Refuse("light %d is past the %u lights that can be held", i, L::LightStorageSize);
		pxLight->Read(rxCursor);
	}
	L::MakeStaticPhotonsList();
	return true;
}
