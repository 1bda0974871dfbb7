/*
 * Turns a fragment type into spawned debris. GenerateFragments either starts one animated break-up
 * or calls SpawnPiece once for each copy of each entry, and SpawnPiece chooses a place and a
 * velocity. Both spawn through the function pointers in Kelvo_Fragment_System. The random numbers
 * come from one shared generator, so adding or reordering draws changes the results that follow.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_FragmentType.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"

namespace
{
f32 U() { return Kelvo_Random::s_xSharedGenerator.NextUnit(); }

// Three draws, one a component, in order.
Kelvo_Vector_3 Draws(f32 fLow, f32 fSpan)
{
	// Separate declarators fix the order of the draws; as arguments of one call, their order would
	// be unspecified.
	const f32 x = fLow + fSpan * U(), y = fLow + fSpan * U();
	return Kelvo_Vector_3(x, y, fLow + fSpan * U());
}
} // namespace

Kelvo_FragmentType::~Kelvo_FragmentType()
{
	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_FRAGMENT);
	delete[] m_pxFragments;
}

void Kelvo_FragmentType::GenerateFragments(const Kelvo_Vector_3& P, const Kelvo_Matrix_3x3& M, const Kelvo_Bounding_Box* pxBox,
										   const Kelvo_Vector_3* pxImpact, f32 fStrength) const
{
	if (m_bAnimatedFragment)
	{
		Kelvo_Fragment_System::s_pfnSpawnAnimated(m_uFragmentHash, m_uFragmentHash, P, M);
		return;
	}
	for (s32 i = 0; m_pxFragments && i < m_iNumberOfFragments; ++i)
	{
		const Kelvo_Fragment& rxEntry = m_pxFragments[i];
		if (rxEntry.m_uFlags & Kelvo_Fragment::kuDestroyedShape)
			continue;
		for (s32 n = 0; n < rxEntry.m_iQuantity; ++n)
			SpawnPiece(rxEntry, P, M, pxBox, pxImpact, fStrength);
	}
}

void Kelvo_FragmentType::SpawnPiece(const Kelvo_Fragment& rxEntry, const Kelvo_Vector_3& P, const Kelvo_Matrix_3x3& M,
									const Kelvo_Bounding_Box* pxBox, const Kelvo_Vector_3* pxImpact, f32 fStrength) const
{
	Kelvo_Vector_3 L = rxEntry.m_xPosition;
	if (!(rxEntry.m_uFlags & Kelvo_Fragment::kuFixedPlace))
	{
		if (pxBox)
		{
			// Each axis is the minimum plus a random share of the extent: from 2 to 6, a draw of
			// 0.25 gives 3.
			const f32 x = pxBox->MinX + U() * (pxBox->MaxX - pxBox->MinX), y = pxBox->MinY + U() * (pxBox->MaxY - pxBox->MinY);
			L = Kelvo_Vector_3(x, y, pxBox->MinZ + U() * (pxBox->MaxZ - pxBox->MinZ));
		}
		else
			L = Draws(-0.2f, 0.4f);
	}
	Kelvo_Vector_3 V;
	if (pxImpact)
	{
		Kelvo_Vector_3 R;
		// Draws again until the length is between 0.1 and 1. Dropping the cube's corners keeps the
		// directions even, and dropping tiny vectors keeps the normalising sound.
		do
			R = Draws(-1.0f, 2.0f);
		while (R.MagnitudeSquared() < 0.01f || R.MagnitudeSquared() > 1.0f);
		R.Normalise();
		V = *pxImpact + R * fStrength;
	}
	else
	{
		// Without an impact the piece flies away from the object's centre. One exactly at the
		// centre has no such direction and gets a fixed one along negative y.
		Kelvo_Vector_3 D = L;
		if (D.Normalise() == 0.0f)
			D = Kelvo_Vector_3(0.0f, -1.0f, 0.0f);
		D += Draws(-0.3f, 0.6f);
		D = D * (2.0f * fStrength);
		// This velocity was built in the object's space and has to be turned by M, whereas the
		// impact velocity above is used unturned.
		V = D * M;
	}
	Kelvo_Fragment_System::s_pfnSpawnPiece(rxEntry.m_uShapeHash, P + L * M, M, V);
}
