// Halda's particle outlines: three strands of hair and her necklace, or the hairband of the skin that
// wears one, made at her first client update and switched with her activation.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

// Each strand's points lie on its local y axis, with x and z at 0. MakeOutlines passes the row
// count beside the array, so rows and kuNumHair1Points have to change together.
const Kelvo_Vector_3 Vand_ClientEntity_Halda::axHALDA_HAIR1_PFX_POSITIONS[kuNumHair1Points] = {
	{0.0f, -0.237978f, 0.0f},
	{0.0f, -0.135324f, 0.0f},
};
const Kelvo_Vector_3 Vand_ClientEntity_Halda::axHALDA_HAIR2_PFX_POSITIONS[kuNumHair2Points] = {
	{0.0f, -0.0554470f, 0.0f},
	{0.0f, -0.158579f, 0.0f},
	{0.0f, -0.264975f, 0.0f},
};
const Kelvo_Vector_3 Vand_ClientEntity_Halda::axHALDA_HAIR3_PFX_POSITIONS[kuNumHair3Points] = {
	{0.0f, -0.0810792f, 0.0f},
};
// Six points at negative x come first, then their near mirror images at positive x: -0.0958976 in
// the first row pairs with 0.0958999 in the third.
const Kelvo_Vector_3 Vand_ClientEntity_Halda::axHALDA_NECKLACE_PFX_POSITIONS[kuNumNecklacePoints] = {
	{-0.0958976f, -0.260974f, -0.0521636f}, {-0.0670665f, -0.242969f, -0.0845886f}, {-0.0252851f, -0.226716f, -0.102009f},
	{-0.100458f, -0.278509f, -0.000952700f}, {-0.0751371f, -0.284486f, 0.0505968f}, {-0.0260721f, -0.274959f, 0.0789197f},
	{0.0958999f, -0.260974f, -0.0521636f},	 {0.0670700f, -0.242969f, -0.0845886f},	 {0.0262850f, -0.226716f, -0.102009f},
	{0.100460f, -0.278509f, -0.000952700f},	 {0.0727254f, -0.284486f, 0.0505968f},	 {0.0260700f, -0.274959f, 0.0789197f},
};
// All points share one height, y -0.173414, and form a ring of radius about 0.152 around the y
// axis. They are not listed in order around the ring.
const Kelvo_Vector_3 Vand_ClientEntity_Halda::axHALDA_HAIRBAND_PFX_POSITIONS[kuNumHairbandPoints] = {
	{0.0f, -0.173414f, 0.152207f},		   {-0.0712561f, -0.173414f, 0.134638f}, {-0.127947f, -0.173414f, 0.0833406f},
	{-0.152496f, -0.173414f, 0.0145021f},  {-0.142113f, -0.173414f, -0.0585450f}, {-0.0993864f, -0.173414f, -0.117790f},
	{-0.0351415f, -0.173414f, -0.150292f}, {0.121309f, -0.173414f, 0.0904446f},	  {0.0657328f, -0.173414f, 0.136217f},
	{0.150036f, -0.173414f, 0.0232855f},   {0.0386225f, -0.173414f, -0.149711f},  {0.105165f, -0.173414f, -0.112061f},
	{0.144182f, -0.173414f, -0.0502632f},
};

void Vand_ClientEntity_Halda::MakeOutlines()
{
	// Without a model nothing is hung and the stored effect IDs stay as they were.
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	// The multiplication moves the line ID above the low byte: line ID 3 gives 768 plus
	// kuOutlineLowByte. Hair and neckpiece share this one value.
	const u32 uOutline = Vand_SpecialFX::GetLineID(pxModel) * 256u + kuOutlineLowByte;
	const auto Hang = [&](const Kelvo_Vector_3* pxPoints, u32 uNumPoints, u32 uTemplate, u32 uMarker, int iAttachID) {
		return Vand_AnimationAttachment_PFX::HangParticleObject(*pxModel, pxPoints, uNumPoints, uTemplate, uMarker, uOutline, iAttachID);
	};
	m_iHaldaHair1PFXID = Hang(axHALDA_HAIR1_PFX_POSITIONS, kuNumHair1Points, kuHairTemplate, kuHair1Marker, 0);
	m_iHaldaHair2PFXID = Hang(axHALDA_HAIR2_PFX_POSITIONS, kuNumHair2Points, kuHairTemplate, kuHair2Marker, 0);
	m_iHaldaHair3PFXID = Hang(axHALDA_HAIR3_PFX_POSITIONS, kuNumHair3Points, kuHairTemplate, kuHair3Marker, 0);
	// The first hair ID stands for all three, since SetOutlinesActive tests it alone. If the
	// second or third strand failed, it becomes -1 too, so a failed ID is never cast to u32 and
	// switched.
	if (m_iHaldaHair2PFXID == -1 || m_iHaldaHair3PFXID == -1)
		m_iHaldaHair1PFXID = -1;
	const Kelvo_Hierarchy_Skin* pxSkin = pxModel->GetSkin();
	// A model with no skin gets the necklace. Either piece leaves its ID in the same field, so
	// SetOutlinesActive need not know which one she wears.
	if (pxSkin && pxSkin->m_uNameHashID == kuHairbandSkin)
		m_iHaldaNecklacePFXID = Hang(axHALDA_HAIRBAND_PFX_POSITIONS, kuNumHairbandPoints, kuNecklaceTemplate, kuHair1Marker, kiNecklaceAttachID);
	else
		m_iHaldaNecklacePFXID = Hang(axHALDA_NECKLACE_PFX_POSITIONS, kuNumNecklacePoints, kuNecklaceTemplate, kuNecklaceMarker, kiNecklaceAttachID);
}

void Vand_ClientEntity_Halda::SetOutlinesActive(bool bActive)
{
	// Hair and neckpiece are tested apart, so one still switches when the other could not be made.
	if (m_iHaldaHair1PFXID != -1)
		for (s32 iEffect : {m_iHaldaHair1PFXID, m_iHaldaHair2PFXID, m_iHaldaHair3PFXID})
			Vand_PFX_Effect::SetActive(u32(iEffect), bActive);
	if (m_iHaldaNecklacePFXID != -1)
		Vand_PFX_Effect::SetActive(u32(m_iHaldaNecklacePFXID), bActive);
}
