/*
 * Loads the level's lights into the static state of Kelvo_Lighting_System. Process checks the
 * count against the body before it changes anything, then sets the ambient colours, allocates
 * storage, reads each light into its slot and finally builds the static photon list.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Lights.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Light/Kelvo_Light.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Lights, KELVO_CHUNK_LIGHTS);
KELVO_REGISTER_CHUNK_READING_NOTHING(Kelvo_Chunk_LightVisibilities, KELVO_CHUNK_LIGHTVISIBILITIES);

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
	// The size is tested first so that the subtraction cannot wrap. The product is taken in 64
	// bits because 40 million records of 108 bytes would overflow 32. Ten lights need 1080 bytes
	// beside the 28 for the colours.
	if (iCount < 0 || xBody.GetSize() < kuColoursBytes ||
		u64(iCount) * Kelvo_Light::kuRecordBytes > xBody.GetSize() - kuColoursBytes)
		return xBody.Refuse("its %d lights do not fit its %u bytes", iCount, xBody.GetSize());

	// The colours and the switch, which the body holds (checked above), taken at once.
	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	// Taking the block also leaves the cursor at the first light record.
	const u8* const pucColours = rxCursor.Take(kuColoursBytes);
	L::AmbientR = AmbientR;
	L::AmbientG = AmbientG;
	L::AmbientB = AmbientB;
	L::SetEntityAmbient(Kelvo_Endian::Load<f32>(pucColours), Kelvo_Endian::Load<f32>(pucColours + 4),
						Kelvo_Endian::Load<f32>(pucColours + 8));
	L::s_fBottomAmbientR = Kelvo_Endian::Load<f32>(pucColours + 12);
	L::s_fBottomAmbientG = Kelvo_Endian::Load<f32>(pucColours + 16);
	L::s_fBottomAmbientB = Kelvo_Endian::Load<f32>(pucColours + 20);
	L::s_bUseHemisphereAmbient = Kelvo_Endian::Load<u32>(pucColours + 24) != 0;

	L::AllocateLightStorage(u32(iCount));
	for (s32 i = 0; i < iCount; ++i)
	{
		Kelvo_Light* pxLight = L::AllocateLight();
		if (!pxLight)
			return xBody.Refuse("light %d is past the %u lights that can be held", i, L::LightStorageSize);
		pxLight->Read(rxCursor);
	}
	// This comes last because the list is made from the lights just read.
	L::MakeStaticPhotonsList();
	return true;
}
