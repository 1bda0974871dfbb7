/*
 * Adds the hip and head angles to a few bones of the tween store, in place. The skin's bone count
 * picks a table of bones and weights and a matching table of the bones that form the chain to the
 * root. Each listed bone is then turned first about the up axis and then about a pitch axis, both
 * brought into the bone's own space through that chain.
 */
#include "Project/Vandrels/Game/Independent/Animation/Vand_Animation_Posable.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"

const Vand_Animation_Posable::PosingData Vand_Animation_Posable::s_axPosingData[] = {
	{4, 0.5f}, {5, 0.5f}, {9, 1.0f}, {16, -1.0f}};
const u8 Vand_Animation_Posable::abVAND_BONES_NEEDTOMULTIPLY[16] = {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
const Vand_Animation_Posable::PosingData Vand_Animation_Posable::s_axTillowPosingData[] = {{4, 1.0f}, {9, -1.0f}};
const u8 Vand_Animation_Posable::abVAND_BONES_TILLOW_NEEDTOMULTIPLY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};

void Vand_Animation_Posable::UpdatePosableBones()
{
	Kelvo_Hierarchy_Tween& rxStore = *GetTweenStore();
	if (!Skin || !rxStore.m_pxPosition)
		return;
	// The smaller count bounds the writes, as the skin and the store may disagree.
	const s32 iBones = std::min(Skin->NumberOfBones, s32(rxStore.GetNumberOfBones()));
	const bool bSmall = Skin->NumberOfBones < 10;
	const PosingData* pxTable = bSmall ? s_axTillowPosingData : s_axPosingData;
	const u8* pbMultiply = bSmall ? abVAND_BONES_TILLOW_NEEDTOMULTIPLY : abVAND_BONES_NEEDTOMULTIPLY;
	// Bones up to this index follow the hip, later ones the head. With 0 in the small skeleton,
	// its bone 4 follows the head.
	const s32 iFirstHeadBone = bSmall ? 0 : 8;
	const Kelvo_Vector_3 xUp(0.0f, 1.0f, 0.0f);
	// Only the weight ends the walk, so no real record may weigh -1.0.
	for (const PosingData* pxRecord = pxTable; pxRecord->fWeight != -1.0f; ++pxRecord)
	{
		const s32 iBone = pxRecord->iBone;
		// A record for a bone the skin lacks (a skeleton of fewer than 5 bones) is skipped.
		if (iBone < 0 || iBone >= iBones)
			continue;
		const bool bBody = iBone <= iFirstHeadBone;
		const Kelvo_Euler_3& rxOrient = bBody ? m_xHipOrient : m_xHeadOrient;
		// The body's pitch axis swings with the hip's yaw: (1, 0, 0) at no yaw, (0, 0, -1) at a
		// quarter turn.
		const Kelvo_Vector_3 xPitchAxis =
			bBody ? Kelvo_Vector_3(std::cos(m_xHipOrient.y), 0.0f, -std::sin(m_xHipOrient.y)) : Kelvo_Vector_3(1.0f, 0.0f, 0.0f);
		const struct
		{
			f32 m_fAngle;
			const Kelvo_Vector_3& m_rxAxis;
		} axTurns[] = {{pxRecord->fWeight * rxOrient.y, xUp}, {pxRecord->fWeight * rxOrient.x, xPitchAxis}};
		Kelvo_Quat& rxBone = rxStore.m_pxPosition[iBone].Quat;
		for (const auto& rxTurn : axTurns)
		{
			if (rxTurn.m_fAngle == 0.0f)
				continue;
			// Rebuilt for each turn because the yaw has just changed this bone. Bone 9 goes back
			// through 8, 5, 4, 1 and 0; the table must list lower bones first, so that 4 and 5 are
			// already posed by then.
			Kelvo_Quat xOri = rxBone.Conjugate();
			for (s32 i = iBone - 1; i >= 0; --i)
				if (pbMultiply[i])
					xOri = xOri * rxStore.m_pxPosition[i].Quat.Conjugate();
			TurnAbout(rxBone, xOri, rxTurn.m_rxAxis, rxTurn.m_fAngle);
		}
	}
}
