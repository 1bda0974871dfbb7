#pragma once
// One fragment type: the debris a breakable shape turns into. Its entries are pieces (a shape, how
// many, an optional fixed place in the object's space) or, flagged, the destroyed shape that the object
// keeps; an animated type is one animated break-up instead, named by the type's hash.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_Bounding_Box;

struct Kelvo_Fragment
{
	static constexpr u32 kuFixedPlace = 1u << 0;
	static constexpr u32 kuDestroyedShape = 1u << 1;

	u32 m_uShapeHash = 0;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uFlags = 0;
	s32 m_iQuantity = 1;
};

class Kelvo_FragmentType
{
public:
	explicit Kelvo_FragmentType(u32 uFragmentHash) : m_uFragmentHash(uFragmentHash) {}
	~Kelvo_FragmentType();
	Kelvo_FragmentType(const Kelvo_FragmentType&) = delete;
	Kelvo_FragmentType& operator=(const Kelvo_FragmentType&) = delete;

	// Spawns the type's debris for an object at P turned by M: one animated fragment, or per entry and
	// piece a fragment with its place (fixed, random in the box, or near the centre) and velocity
	// (the impact plus a random push of the strength, or outwards from the centre, jittered).
	void GenerateFragments(const Kelvo_Vector_3& P, const Kelvo_Matrix_3x3& M, const Kelvo_Bounding_Box* pxBox,
						   const Kelvo_Vector_3* pxImpact, f32 fStrength) const;

	u32 m_uFragmentHash;
	s32 m_iNumberOfFragments = 0;
	Kelvo_Fragment* m_pxFragments = nullptr;
	bool m_bAnimatedFragment = false;

private:
	void SpawnPiece(const Kelvo_Fragment& rxEntry, const Kelvo_Vector_3& P, const Kelvo_Matrix_3x3& M,
					const Kelvo_Bounding_Box* pxBox, const Kelvo_Vector_3* pxImpact, f32 fStrength) const;
};
