#pragma once
// The fragment types of the level (from FRAG chunks), found by fragment hash through a hash tree
// whose slots index a table of 100, and the spawner of their debris when a breakable object dies.
// Types live until the next reset; the spawned pieces belong to the entity side. A level defining
// more than 100 types has the extra chunks refused with a line in the load log.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FragmentType.h"

class Kelvo_HashTree;
class Kelvo_Shape_Instance;

class Kelvo_Fragment_System
{
public:
	static constexpr s32 kiMaxFragmentTypes = 100;

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// The type of the hash: the one known (false), or a new one without entries (true). Null when the
	// system is not initialised (no tree), the table is full or no memory can be had.
	static bool NewFragmentType(u32 uFragmentHash, Kelvo_FragmentType*& rpxType);
	static Kelvo_FragmentType* GetFragmentType(u32 uFragmentHash);
	// The shape of the type's first destroyed-shape entry, else 0.
	static u32 GetDestroyedShapeHash(u32 uFragmentHash);
	// The debris of the instance's shape, by the fragment type its shape names: the instance's place,
	// the box of its line-of-sight mesh (when it has one), the impact (or none) and the strength.
	static void GenerateFragments(const Kelvo_Shape_Instance& rxInstance, const Kelvo_Vector_3* pxImpact, f32 fStrength);

	// How the pieces and animated fragments are made: the entity side's hooks, replaced by tests that
	// record what is spawned.
	typedef void (*PieceSpawner)(u32 uShapeHash, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
								 const Kelvo_Vector_3& xVelocity);
	typedef void (*AnimatedSpawner)(u32 uSkinHash, u32 uAnimHash, const Kelvo_Vector_3& xPosition,
									const Kelvo_Matrix_3x3& xOrientation);
	static PieceSpawner s_pfnSpawnPiece;
	static AnimatedSpawner s_pfnSpawnAnimated;
	static void SpawnEntityFragment(u32 uShapeHash, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
									const Kelvo_Vector_3& xVelocity);
	static void SpawnAnimatedFragment(u32 uSkinHash, u32 uAnimHash, const Kelvo_Vector_3& xPosition,
									  const Kelvo_Matrix_3x3& xOrientation);

	static Kelvo_FragmentType* s_apxFragmentTypes[kiMaxFragmentTypes];
	static s32 s_iNumberOfFragmentTypes;
	static Kelvo_HashTree* s_pxFragmentTree;

private:
	static void FreeTypes();
};
