/*
 * Keeps one sound record per shape hash and plays the destroyed sound as a one-off 3D sound with a
 * random pitch. A shape with no record, or with sound 0, stays silent.
 */
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_Handler.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

namespace
{
constexpr f32 kfLowestPitch = 0.9f;
constexpr f32 kfPitchSpread = 0.20000005f;
// Passed as both radii, this asks for the sample's own default ranges.
constexpr f32 kfOwnRange = -1.0f;
} // namespace

void Kelvo_ShapeSound_Handler::AddShapeSounds(const Kelvo_ShapeSounds& rxRecord)
{
	if (m_xShapeSoundTree.IsTraversalInProgress() || m_xShapeSoundTree.GetDataByHash(rxRecord.m_uShapeHash, false))
		return;
	m_xShapeSoundTree.Add(rxRecord.m_uShapeHash, rxRecord);
}

void Kelvo_ShapeSound_Handler::PlayDestroyedSound(u32 uShapeHash, const Kelvo_Vector_3& xPosition)
{
	const Kelvo_ShapeSounds* pxRecord = m_xShapeSoundTree.GetDataByHash(uShapeHash, true);
	if (!pxRecord || pxRecord->m_iDestroyedSound == 0)
		return;
	// The request object must exist by now, as the pointer is used without a test.
	Kelvo_Sound_Requests& rxPlayer = *Kelvo_Sound_Requests::s_pxRequests;
	s32 iHandle = rxPlayer.Create3dSound(u32(pxRecord->m_iDestroyedSound), xPosition, kfOwnRange, kfOwnRange);
	if (iHandle == -1)
		return;
	// A draw of 0.5 gives a pitch of about 1.0. It is set before the sound starts, so no part
	// plays at another pitch.
	rxPlayer.SetSoundPitch(iHandle, kfLowestPitch + kfPitchSpread * Kelvo_Random::s_xSharedGenerator.NextUnit());
	rxPlayer.PlaySound(iHandle, false);
	rxPlayer.FinishedWithSoundHandle(iHandle);
}
